// The dark theme of the main screen: its references, and a change on the options tab that
// shows at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "kit/screen_theme.h"
#include "kit/zub_scroll_view.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "shell/main_scene.h"
#include "shell/zub_main_hud_layer.h"
#include "support/golden.h"
#include "support/main_screen_fixture.h"

namespace {

class DarkThemeTest : public MainScreenTest {
  protected:
    void start(int tab) {
        director->setWinSizeInPixels(Size(540, 960));
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
        auto s = mainScene(tab);
        ASSERT_NE(s, nullptr);
        for (const auto& c : s->getChildren()) {
            hud = hud ? hud : dynamic_cast<ZUBMainHudLayer*>(c.get());
        }
        director->runWithScene(std::move(s));
        director->step(0);
    }
    // The colour of the window's pixel (x, y from the top-left).
    Color3B pixel(int x, int y) {
        CairoRenderer renderer(540, 960);
        renderer.renderFrame(*director);
        const uint32_t p =
            reinterpret_cast<const uint32_t*>(renderer.data() + y * renderer.stride())[x];
        return Color3B{static_cast<uint8_t>((p >> 16) & 255), static_cast<uint8_t>((p >> 8) & 255),
                       static_cast<uint8_t>(p & 255)};
    }
    ZUBMainHudLayer* hud = nullptr;
};

TEST_F(DarkThemeTest, MainScreenAndPageListMatchTheirReferences) {
    JCOptions::instance().setInt(OptionKeys::kDarkTheme, 1);
    // One issue on the phone: the list of issues finds it, and it opens for the page list.
    std::filesystem::copy_file(KLETKA_BINARY_DIR "/resources/demo-issues/2-41-3150.znum",
                               dataDir + "/2-41-3150.znum");
    start(1);
    CairoRenderer renderer(540, 960);
    renderer.renderFrame(*director);
    EXPECT_TRUE(test_support::matchesGoldenPng("dark_main_screen_540x960", renderer));
    start(0);
    renderer.renderFrame(*director);
    EXPECT_TRUE(test_support::matchesGoldenPng("dark_page_list_540x960", renderer));
}

// Checking "Тёмная тема" stores the setting and turns the open main screen dark at the next
// frame, on the same tab; unchecking turns it back.
TEST_F(DarkThemeTest, ChangedOnTheOptionsTabShowsAtOnce) {
    start(3);
    const Color3B light = pixel(2, 2);
    std::function<CheckBox*(Node*)> find = [&](Node* n) -> CheckBox* {
        for (const auto& c : n->getChildren()) {
            if (auto* box = dynamic_cast<CheckBox*>(c.get()); box && box->getTag() == 6021) {
                return box;
            }
            if (CheckBox* box = find(c.get())) {
                return box;
            }
        }
        return nullptr;
    };
    for (int on : {1, 0}) {
        CheckBox* box = find(hud->getTabView(3));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isSelected(), on == 0);
        // The list goes to its end, where the new rows are.
        hud->getTabView(3)->jumpToPercentVertical(100);
        director->step(0);
        const float h = box->getContentSize().height;
        tap(box->convertToWorldSpace(Vec2(h / 2, h / 2)));
        EXPECT_EQ(Environment::current().keyValueStore().getInteger("DarkTheme", -1), on);
        director->step(0);
        EXPECT_EQ(hud->getTabControl()->getSelectedTabIndex(), 3);
        EXPECT_NEAR(hud->getTabView(3)->getScrolledPercentVertical(), 100, 1);
        const Color3B now = pixel(2, 2);
        if (on == 1) {
            EXPECT_LT(ScreenTheme::luminance(now), ScreenTheme::luminance(light) / 3);
        } else {
            EXPECT_EQ(now, light);
        }
    }
}

}  // namespace
