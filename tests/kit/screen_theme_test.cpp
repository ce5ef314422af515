// The theme's dress of a screen: one background that covers the window after every change, and
// message boxes in the theme's colours.
#include "kit/screen_theme.h"

#include <gtest/gtest.h>

#include "platform/ui/draw/layer_color.h"
#include "settings/jc_options.h"
#include "support/screen_fixture.h"

namespace {

class ScreenThemeTest : public ShellTest {};

Color3B byte3(const Color4F& c) {
    auto b = [](float f) { return static_cast<uint8_t>(f * 255.f + 0.5f); };
    return Color3B{b(c.r), b(c.g), b(c.b)};
}

TEST_F(ScreenThemeTest, OneBackgroundCoversEveryWindowSize) {
    for (const Size win : {Size(540, 960), Size(1000, 700), Size(300, 300)}) {
        director->setWinSizeInPixels(win);
        ScreenTheme::dressScene(scene, ScreenTheme::Backdrop::Puzzle, 128, false);
        int gradients = 0;
        for (const auto& child : scene->getChildren()) {
            if (auto* g = dynamic_cast<LayerGradient*>(child.get())) {
                ++gradients;
                const Rect box = g->contentBounds();
                EXPECT_GE(box.size.width, std::max(win.width, win.height) + 128 - 0.5f);
                EXPECT_GE(box.size.height, std::max(win.width, win.height) + 128 - 0.5f);
                EXPECT_LT(g->getLocalZOrder(), 0);
            }
        }
        EXPECT_EQ(gradients, 1) << win.width << " x " << win.height;
    }
}

// A box follows the theme of the screen it is shown over, and its texts read on it.
TEST_F(ScreenThemeTest, MessageBoxesFollowTheTheme) {
    for (int dark : {0, 1}) {
        JCOptions& options = JCOptions::instance();
        options.setInt(OptionKeys::kDarkTheme, dark);
        ScreenTheme::dressScene(scene, ScreenTheme::Backdrop::Main, 64, ScreenTheme::dark(options));
        const MessageBoxLook& look = director->getMessageOverlay().getLook();
        EXPECT_EQ(look, ScreenTheme::messageBoxLook(dark == 1));
        const Color3B panel = byte3(look.panel);
        EXPECT_EQ(ScreenTheme::luminance(panel) < 0.1, dark == 1);
        EXPECT_GE(ScreenTheme::contrast(look.text, panel), 4.5);
        EXPECT_GE(ScreenTheme::contrast(look.title, panel), 4.5);
        EXPECT_GE(ScreenTheme::contrast(look.buttonText, byte3(look.button)), 4.5);
    }
    // The light look is the one the boxes always had.
    EXPECT_EQ(ScreenTheme::messageBoxLook(false), MessageBoxLook{});
}

}  // namespace
