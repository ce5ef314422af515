/*
 * Builds the four tabs for the current window and theme, and compares both in update to rebuild
 * them when either changes. createTabs makes everything from scratch, so pointers to the old views
 * are dead after it, and a tab index or scroll position that is to survive must be read
 * beforehand. Views are found again by tag, not stored. winSize and dark_ record what the present
 * tabs were built for.
 */
#include "shell/zub_main_hud_layer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "contest/zub_pages.h"
#include "game/open_game.h"
#include "issue/jc_number.h"
#include "kit/screen_theme.h"
#include "kit/standard_buttons.h"
#include "library/zub_files_local.h"
#include "library/zub_files_site.h"
#include "platform/ui/core/director.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "shell/main_scene.h"
#include "shell/zub_options.h"

namespace {
const char* const kTitles[4] = {"Страницы", "Номера", "На сайте", "Настройки"};
}

// All three are kept by reference and must outlive the layer, since each rebuild hands them to new
// views.
ZUBMainHudLayer::ZUBMainHudLayer(OpenGame& game, LibraryContext& library, ContestSender& sender)
    : game_(game), library_(library), sender_(sender) {}

ZUBMainHudLayer::~ZUBMainHudLayer() = default;

bool ZUBMainHudLayer::init() {
    winSize = Director::getInstance()->getWinSizeInPixels();
    createTabs(winSize);
    auto keys = KeyListener::create();
    keys->onKeyReleased = [](KeyCode key) {
        // While a box is being edited, the back key only ends the editing.
        if (key == KeyCode::Back && !EditBox::closeFocusedKeyboard()) {
            Director::getInstance()->end();
        }
    };
    addKeyListener(std::move(keys));
    scheduleUpdate();
    return tabs_ != nullptr && tabs_->getTabCount() == 4;
}

void ZUBMainHudLayer::createTabs(Size size) {
    float w = size.width, h = size.height;
    int b = game_.options().get(OptionKeys::kButtonSize);
    float bf = static_cast<float>(b);
    // The old tab control goes with the children, so tabs_ would dangle; it is null until the new
    // control is in place.
    removeAllChildren();
    tabs_ = nullptr;
    setContentSize(size);
    dark_ = ScreenTheme::dark(game_.options());

    auto tabs = TabControl::create();
    tabs->setContentSize(size);
    tabs->setHeaderHeight(bf);
    tabs->setHeaderWidth(w / 4);
    tabs->setHeaderSelectedZoom(0);
    tabs->setHeaderDockPlace(TabControl::Dock::Bottom);

    std::unique_ptr<ZUBScrollView> views[4] = {
        ZUBPages::create(game_, sender_), ZUBFilesLocal::create(game_, library_),
        ZUBFilesSite::create(game_, library_),
        ZUBOptions::create(kOptionsBaseTag, game_.options())};
    for (int i = 0; i < 4; ++i) {
        auto header = StandardButtons::createTabHeader(kTitles[i], b, false,
                                                       ScreenTheme::dark(game_.options()));
        auto container = Layout::create();
        // A view that could not be made leaves its container empty, but the tab is still inserted,
        // so the indexes of the others hold.
        if (auto& view = views[i]) {
            view->setTouchEnabled(true);
            view->setSwallowTouches(false);
            view->setTag(kTabTagBase + i);
            float m = i == 0 ? 0 : bf / 16;
            view->setPosition(m, m);
            // With w = 1080, h = 1920 and b = 96 the margin is 6 and a list gets 1068 x 1812; the
            // pages at index 0 have no margin and get 1080 x 1824.
            view->setContentSize(Size(w - 2 * m, h - bf - 2 * m));
            view->setGravity(ListView::Gravity::Left);
            view->setItemsMargin(m);
            container->addChild(std::move(view));
        }
        tabs->insertTab(i, std::move(header), std::move(container));
    }
    tabs->setPosition(w / 2, h / 2);
    tabs_ = addChild(std::move(tabs));
    tabs_->setTabChangedEventListener([this](int index, TabControl::EventType) {
        if (ZUBScrollView* view = getTabView(index)) {
            view->update();
        }
    });
    tabs_->setSelectTab(game_.page() != nullptr ? 0 : 1);
}

ZUBScrollView* ZUBMainHudLayer::getTabView(int index) const {
    if (!tabs_) {
        return nullptr;
    }
    Layout* container = tabs_->getTabContainer(index);
    if (!container) {
        return nullptr;
    }
    // The tag must be the one createTabs set; the cast gives null for a child of another type.
    return dynamic_cast<ZUBScrollView*>(container->getChildByTag(kTabTagBase + index));
}

void ZUBMainHudLayer::update(float /*dt*/) {
    Size now = Director::getInstance()->getWinSizeInPixels();
    // The options tab only stores the setting. Rebuilding here, and not in the check box's
    // callback, keeps the tapped box from being destroyed while its own handler runs.
    if (dark_ != ScreenTheme::dark(game_.options()) && tabs_ != nullptr) {
        // The theme changed on the options tab: everything is made again in the new one, on
        // the same tab and at the same place in its list.
        const int tab = tabs_->getSelectedTabIndex();
        ZUBScrollView* view = getTabView(tab);
        // Has to be read now, because createTabs destroys this view.
        const float percent = view != nullptr ? view->getScrolledPercentVertical() : 0;
        createTabs(now);
        winSize = now;
        // createTabs has just selected the pages or the local issues, so the former tab is chosen
        // again before its list is scrolled.
        tabs_->setSelectTab(tab);
        if (ZUBScrollView* again = getTabView(tab)) {
            again->jumpToPercentVertical(percent);
        }
        MainScene::dressScene(getParent(), game_.options());
        return;
    }
    if (now.width != winSize.width || now.height != winSize.height) {
        setContentSize(now);
        createTabs(now);
        winSize = now;
        // The background covers the new window as the first one.
        MainScene::dressScene(getParent(), game_.options());
    }
}
