/*
 * Checks application start and window events through the static calls of AppDelegate. The first
 * test feeds frame sizes and densities straight to the button size calculation. The others run on
 * the main screen fixture, set up its director, and then read the result back from the director,
 * the settings and the stored file.
 */
#include "shell/app_delegate.h"

#include <gtest/gtest.h>

#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/ui/core/node.h"
#include "support/main_screen_fixture.h"

namespace {

TEST(ButtonSize, FromTheFrameAndTheScreenDensity) {
    struct Case {
        float w, h, dpi;
        int hd;
        // Expected pixels. In the 480 x 600 row L is exactly 600 and the size stays 32, so the
        // limit itself does not count as above it.
        int size;
    } cases[] = {
        {720, 1280, 320, 1, 96},   // d 2: L 640 > 600, S 360 <= 800
        {1280, 720, 320, 1, 96},   // turned
        {720, 1280, 320, 0, 48},   // no HD scaling: d 1
        {1080, 1920, 240, 1, 64},  // S 1080 > 800
        {480, 800, 240, 1, 48},    {480, 600, 240, 1, 32},
        {1080, 1920, 250, 1, 64},  // below 251 dpi: d 1
        {1600, 2560, 251, 1, 96},  // d 2: L 1280, S 800
        {2160, 3840, 480, 1, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppDelegate::computeButtonSize(c.w, c.h, c.dpi, c.hd), c.size)
            << c.w << "x" << c.h << " at " << c.dpi;
    }
}

class AppStartTest : public MainScreenTest {};

TEST_F(AppStartTest, StartStoresTheButtonSizeEveryTimeAndShowsTheMainScreen) {
    // A different size is stored first, so 96 below can only come from the start overwriting it.
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 32);
    director->setWinSizeInPixels(Size(720, 1280));
    director->getDisplay().setDpi(320);
    auto scene = AppDelegate::applicationDidFinishLaunching(game(), library(), sender);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kButtonSize), 96);
    // The float literal widens to double, so an interval computed as 1/30 in double precision
    // would not match.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.033333335f);
    EXPECT_EQ(director->getDisplay().getViewName(), "ZUB");
    // Flushed to the store's file: a new process reads it.
    Environment::current().reopenKeyValueStore();
    EXPECT_EQ(Environment::current().keyValueStore().getInteger("ButtonSize", 0), 96);
}

TEST_F(AppStartTest, ScreenSizeChangesAndBackground) {
    // A zero width must leave the size as it was.
    AppDelegate::applicationScreenSizeChanged(0, 500);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(480, 800));
    AppDelegate::applicationScreenSizeChanged(800, 480);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(800, 480));
    AppDelegate::applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    AppDelegate::applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

}  // namespace
