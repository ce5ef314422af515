/*
 * Sets the view up at launch and passes platform events on to the Director. The launch computes
 * the button size, stores it, and only then builds the main scene, which reads it back from the
 * settings. A later change of screen size goes to the Director alone.
 */
#include "shell/app_delegate.h"

#include <algorithm>
#include <cstdio>

#include "game/open_game.h"
#include "platform/base/log.h"
#include "platform/ui/core/director.h"
#include "settings/jc_options.h"
#include "shell/main_scene.h"

void AppDelegate::onLoad() {
    Log::debug("D/ZUB: ZUB_init");
}

int AppDelegate::computeButtonSize(float w, float h, float dpi, int isScaleHD) {
    // On dense screens the sides are halved before the limits apply and the result is doubled:
    // 1920 x 1080 at 320 dpi with the flag on gives 960 and 540, so 48 * 2 = 96; with it off the
    // limits see the full sides and give 64.
    int d = dpi >= 251 && isScaleHD == 1 ? 2 : 1;
    float l = std::max(w, h) / static_cast<float>(d);
    float s = std::min(w, h) / static_cast<float>(d);
    int base = l <= 600 ? 32 : s <= 800 ? 48 : 64;
    return base * d;
}

std::unique_ptr<Scene> AppDelegate::applicationDidFinishLaunching(OpenGame& game,
                                                                  LibraryContext& library,
                                                                  ContestSender& sender) {
    Director* director = Director::getInstance();
    if (director->getDisplay().getViewName().empty()) {
        director->getDisplay().setViewName("ZUB");
    }
    director->setAnimationInterval(1.0f / 30);
    // One drawing unit is one pixel: the window's size is the design size.
    Size frame = director->getWinSizeInPixels();
    JCOptions& options = game.options();
    options.setInt(OptionKeys::kButtonSize,
                   computeButtonSize(frame.width, frame.height, director->getDisplay().getDpi(),
                                     options.get(OptionKeys::kIsScaleHD)));
    return MainScene::createScene(game, library, sender);
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

void AppDelegate::applicationScreenSizeChanged(int w, int h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    Director* director = Director::getInstance();
    Size s(static_cast<float>(w), static_cast<float>(h));
    if (director->getWinSizeInPixels() == s) {
        return;
    }
    // The tabs are not rebuilt here: ZUBMainHudLayer::update compares the window size and does it
    // on its next call.
    director->setWinSizeInPixels(s);
}
