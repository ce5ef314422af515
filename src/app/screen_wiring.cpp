/*
 * Fills the ScreenFactories hooks with lambdas that build a scene and hand it to the Director, and
 * supplies a getter for the issue register. A hook returns false, without replacing the running
 * scene, when its scene cannot be made. The lambdas keep references to their arguments, which must
 * outlive them.
 */
#include "app/screen_wiring.h"

#include <memory>

#include "game/open_game.h"
#include "kit/screen_factories.h"
#include "library/zz_number_base.h"
#include "platform/ui/core/director.h"
#include "screen/zub_canvas_hud_layer.h"
#include "shell/main_scene.h"

void installScreenFactories(OpenGame& game, LibraryContext& library, ContestSender& sender) {
    ScreenFactories::mainScreen = [&game, &library, &sender](int tab) {
        auto scene = MainScene::createScene(game, library, sender, tab);
        if (!scene) {
            return false;
        }
        Director::getInstance()->replaceScene(std::move(scene));
        return true;
    };
    // One memory of the last tap for every puzzle screen of the run.
    auto taps = std::make_shared<ZUBCanvasHudLayer::TapMemory>();
    // Capturing the shared pointer by value keeps the tap memory alive after this function
    // returns.
    ScreenFactories::puzzleScreen = [&game, taps](int index) {
        if (!game.selectPage(index)) {
            return false;
        }
        auto scene = ZUBCanvasHudLayer::scene(game, *taps);
        if (!scene) {
            return false;
        }
        Director::getInstance()->replaceScene(std::move(scene));
        return true;
    };
}

std::function<zzNumberBase&()> issueRegisterOf(OpenGame& game) {
    return [&game]() -> zzNumberBase& { return zzNumberBase::instance(game); };
}
