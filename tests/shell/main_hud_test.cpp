/*
 * Builds the whole main screen in a window of a chosen size and checks its tabs, their layout, the
 * opening tab, rotation and the look against stored references. Tests call start() first, which
 * hands the scene to the director and runs one frame; afterwards they tap, step the director and
 * read the HUD layer. The last tests work on scroll views directly, checking how positions are
 * remembered by tag and how rows are measured.
 */
#include <gtest/gtest.h>

#include "issue/jc_number.h"
#include "kit/standard_dialog.h"
#include "kit/zub_scroll_view.h"
#include "library/zub_files_site.h"
#include "platform/base/clock.h"
#include "platform/ui/core/scene_dump.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/tab_control.h"
#include "shell/main_scene.h"
#include "shell/zub_main_hud_layer.h"
#include "support/golden.h"
#include "support/main_screen_fixture.h"

namespace {

class MainHudTest : public MainScreenTest {
  protected:
    // The window and button sizes are set before the scene is built, because the layout is
    // computed from them. The ASSERT lines return only from this method, not from the test that
    // called it.
    void start(Size window) {
        director->setWinSizeInPixels(window);
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
        auto s = mainScene();
        ASSERT_NE(s, nullptr);
        for (const auto& c : s->getChildren()) {
            // Once found, the first HUD layer is kept; later children do not replace it.
            hud = hud ? hud : dynamic_cast<ZUBMainHudLayer*>(c.get());
        }
        ASSERT_NE(hud, nullptr);
        // Taken before the move below, which leaves s empty. The director owns the scene from then
        // on, so main and hud are plain observers.
        main = s.get();
        director->runWithScene(std::move(s));
        director->step(0);
    }
    ZUBMainHudLayer* hud = nullptr;
    Scene* main = nullptr;
};

TEST_F(MainHudTest, FourTabsDockedAtTheBottomOpenOnTheLocalIssues) {
    start(Size(1080, 1920));
    auto* gradient = dynamic_cast<LayerGradient*>(main->getChildren().front().get());
    ASSERT_NE(gradient, nullptr);
    // A square of 1920 + 64, larger than the longer window side, so its size suits both
    // orientations.
    EXPECT_EQ(gradient->getContentSize(), Size(1984, 1984));
    EXPECT_EQ(gradient->getLocalZOrder(), -1);

    TabControl* tabs = hud->getTabControl();
    ASSERT_EQ(tabs->getTabCount(), 4);
    const char* titles[] = {"Страницы", "Номера", "На сайте", "Настройки"};
    for (int i = 0; i < 4; ++i) {
        TabHeader* h = tabs->getTabHeader(i);
        EXPECT_EQ(h->getTitleText(), titles[i]);
        // A quarter of the width each, 1080 / 4 = 270, and one button size high.
        EXPECT_EQ(h->getBoundingBox(), Rect(270.f * i, 0, 270, 64)) << i;
        ZUBScrollView* view = hud->getTabView(i);
        ASSERT_NE(view, nullptr) << i;
        EXPECT_EQ(view->getTag(), 2000 + i);
        // The page tab fills its area to the edges; the other views keep 4 pixels free on each
        // side, which gives 1072 x 1848.
        float m = i == 0 ? 0 : 4;
        EXPECT_EQ(view->getPosition(), Vec2(m, m));
        EXPECT_EQ(view->getContentSize(), Size(1080 - 2 * m, 1920 - 64 - 2 * m));
        EXPECT_FLOAT_EQ(view->getItemsMargin(), m);
    }
    EXPECT_EQ(tabs->getSelectedTabIndex(), 1);
    // A tap on "Настройки" shows the options.
    tap(Vec2(900, 30));
    // The fourth header spans x from 810 to 1080, so the tap at 900 hits it.
    EXPECT_EQ(tabs->getSelectedTabIndex(), 3);
    EXPECT_TRUE(tabs->getTabContainer(3)->isVisible());
    // The back key ends the app.
    director->keyReleased(KeyCode::Back);
    EXPECT_TRUE(director->isEnding());
}

TEST_F(MainHudTest, OpensOnThePagesWhenAnIssueIsOpen) {
    JCNumber& number = issue();
    number.pages.emplace_back();
    // The current page is set before start(), since the opening tab is already decided when the
    // first frame has run.
    number.curPage = &number.pages.front();
    start(Size(480, 800));
    EXPECT_EQ(hud->getTabControl()->getSelectedTabIndex(), 0);
}

// The main screen as a person sees it, against its references in tests/golden/.
TEST_F(MainHudTest, MainScreenMatchesItsReferences) {
    start(Size(540, 960));
    // The dump pins the node tree and the picture below pins the pixels, so a failure of just one
    // of them tells where to look.
    EXPECT_TRUE(test_support::matchesGolden("main_screen_540x960", dumpScene(*director)));
    CairoRenderer renderer(540, 960);
    renderer.renderFrame(*director);
    EXPECT_TRUE(test_support::matchesGoldenPng("main_screen_540x960", renderer));
}

// The options tab and, over the main screen, the dialog of an issue's actions, as a person sees
// them at 540 x 960.
TEST_F(MainHudTest, OptionsAndTheDialogMatchTheirReferences) {
    start(Size(540, 960));
    tap(Vec2(472, 30));  // "Настройки"
    ASSERT_EQ(hud->getTabControl()->getSelectedTabIndex(), 3);
    director->step(0);
    EXPECT_TRUE(test_support::matchesGoldenScreen("options_540x960", *director));

    // The results of the dialog are not needed here, so the handler does nothing.
    struct Master : StandardDialogMaster {
        void catchDialogResult(int, int) override {}
    } master;
    // The list of buttons ends with a null pointer; no count is passed.
    const char* const buttons[] = {"Открыть", "Удалить решение", "Удалить номер", "Отмена",
                                   nullptr};
    master.dialog.showDialog(&master, 2, "Действия с номером", buttons, JCOptions::instance());
    director->step(0);
    EXPECT_TRUE(test_support::matchesGoldenScreen("dialog_540x960", *director));
    // The dialog holds the address of a local object, so it is closed and a frame is run before
    // master goes out of scope.
    master.closeStandardDialog();
    director->step(0);
}

// The site tab at 540 x 960 with the catalog's series, one unfolded to its issues (the list
// filled as a fresh catalog fills it, so that showing the tab asks the site for nothing).
TEST_F(MainHudTest, SiteTabUnfoldedMatchesItsReference) {
    start(Size(540, 960));
    auto* site = dynamic_cast<ZUBFilesSite*>(hud->getTabView(2));
    ASSERT_NE(site, nullptr);
    ZUBFilesListItem& root = site->getRoot();
    root.appendLeaf("Бесплатный пробный номер", "01.09.07", {33, 306, 2777});
    for (uint64_t k = 0; k < 4; ++k) {
        // Four issues with one title, dated 01.01.12 to 01.04.12 and numbered 3000 to 3003, which
        // end up as one series.
        root.appendLeaf("Японские кроссворды", "01.0" + std::to_string(k + 1) + ".12",
                        {1, 5, 3000 + k});
    }
    root.appendLeaf("Тематический сборник", "10.01.12", {2, 7, 3100});
    root.appendLeaf("Тематический сборник", "10.02.12", {2, 7, 3101});
    site->optimizeTree();
    site->lastListTime = PlatformClock::seconds();
    tap(Vec2(337, 30));  // "На сайте"
    ASSERT_EQ(hud->getTabControl()->getSelectedTabIndex(), 2);
    for (ZUBFilesListItem& series : root.children) {
        // Only the series of four is unfolded; the other repeated title has two issues.
        if (series.children.size() == 4) {
            series.toggle();
        }
    }
    // Toggling changes the tree only, so the rows are brought up to date before the frame is
    // drawn.
    site->updateTree();
    director->step(0);
    EXPECT_EQ(site->getLabel(), nullptr);
    EXPECT_TRUE(test_support::matchesGoldenScreen("site_unfolded_540x960", *director));
}

TEST_F(MainHudTest, RotationRebuildsTheTabsOnce) {
    start(Size(1080, 1920));
    TabControl* before = hud->getTabControl();
    director->setWinSizeInPixels(Size(1920, 1080));
    director->step(0);
    TabControl* after = hud->getTabControl();
    EXPECT_NE(after, before);
    EXPECT_EQ(hud->winSize, Size(1920, 1080));
    EXPECT_EQ(hud->getContentSize(), Size(1920, 1080));
    // 1920 / 4 = 480, so the fourth header starts at 3 x 480 = 1440.
    EXPECT_EQ(after->getTabHeader(3)->getBoundingBox(), Rect(1440, 0, 480, 64));
    EXPECT_EQ(hud->getTabView(2)->getContentSize(), Size(1912, 1080 - 64 - 8));
    // Further frames with an unchanged size must keep the same tab control.
    director->step(0);
    director->step(0);
    EXPECT_EQ(hud->getTabControl(), after);
}

// A list with `rows` rows of 40 pixels.
class RowsView : public ZUBScrollView {
  public:
    int rows = 0;
    int built = 0;
    void createControls() override {
        ++built;
        // Clearing first keeps a second build from doubling the rows.
        removeAllItems();
        for (int i = 0; i < rows; ++i) {
            auto w = Widget::create();
            w->setContentSize(Size(100, 30));
            // Padding of 5 above and below a widget of 30 gives the row of 40.
            addControl(std::move(w), 5, 0);
        }
    }
};

TEST_F(MainHudTest, ScrollPositionsLiveByTagAcrossRebuilds) {
    // The reference is kept while a hundred more tags are added: growth of the storage must
    // neither move nor reset an entry.
    float& fresh = ZUBScrollView::scrollPositions().at(987654);
    EXPECT_FLOAT_EQ(fresh, 0);
    fresh = 12;
    for (int t = 0; t < 100; ++t) {
        ZUBScrollView::scrollPositions().at(900000 + t);  // many more tags later on
    }
    EXPECT_FLOAT_EQ(ZUBScrollView::scrollPositions().at(987654), 12);
    EXPECT_FLOAT_EQ(fresh, 12);

    // The tag is set before update(), and the scene owns the view; the returned pointer is for use
    // only while the view stays in the scene.
    auto make = [this](int tag) {
        auto v = std::make_unique<RowsView>();
        v->rows = 20;
        v->setContentSize(Size(200, 200));
        v->setTag(tag);
        v->update();
        return scene->addChild(std::move(v));
    };
    RowsView* first = make(4242);
    EXPECT_EQ(first->built, 1);
    // Twenty rows of 40 make 800 pixels in a view of 200, so there is room to scroll. The position
    // is stored before the view is removed, as the next one with this tag reads it.
    first->jumpToPercentVertical(40);
    first->storeScrollPosition();
    first->removeFromParent();
    RowsView* second = make(4242);
    second->restoreScrollPosition();
    EXPECT_NEAR(second->getScrolledPercentVertical(), 40, 1e-3);
    RowsView* other = make(4243);
    // Moved away from the top first, so that 0 afterwards is the work of the restore.
    other->jumpToPercentVertical(70);
    other->restoreScrollPosition();  // a tag never stored goes to the top
    EXPECT_FLOAT_EQ(other->getScrolledPercentVertical(), 0);
}

TEST_F(MainHudTest, AddControlIndentsRowsByDepth) {
    RowsView view;
    auto w = Widget::create();
    w->setContentSize(Size(100, 30));
    Widget* plain = w.get();
    view.addControl(std::move(w), 5, 2);  // row height 40
    auto box = Layout::create();
    box->setContentSize(Size(60, 20));
    Widget* layout = box.get();
    view.addControl(std::move(box), 2, 1);  // row height 24
    ASSERT_EQ(view.getItems().size(), 2u);
    // The indent is depth times row height: 2 x 40 = 80, plus the widget's 100, makes 180.
    EXPECT_EQ(view.getItems()[0]->getContentSize(), Size(180, 40));
    // The plain widget is placed by its centre: 80 + 100 / 2 across and half the row height up.
    EXPECT_EQ(plain->getPosition(), Vec2(80 + 50, 20));
    EXPECT_EQ(view.getItems()[1]->getContentSize(), Size(84, 24));
    // One step of 24 plus half of 60 across; unlike the plain widget, a layout sits at height 0.
    EXPECT_EQ(layout->getPosition(), Vec2(24 + 30, 0));
}

}  // namespace
