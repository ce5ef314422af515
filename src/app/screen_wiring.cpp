#include "app/screen_wiring.h"

#include "issue/jc_number.h"
#include "kit/screen_factories.h"
#include "platform/ui/core/director.h"
#include "screen/zub_canvas_hud_layer.h"
#include "shell/main_scene.h"

void installScreenFactories() {
    ScreenFactories::mainScreen = [](int tab) {
        auto scene = MainScene::createScene(tab);
        if (!scene) {
            return false;
        }
        Director::getInstance()->replaceScene(std::move(scene));
        return true;
    };
    ScreenFactories::puzzleScreen = [](int index) {
        JCNumber& issue = JCNumber::instance();
        if (index < 0 || static_cast<size_t>(index) >= issue.pages.size()) {
            return false;
        }
        issue.curPage = &issue.pages[static_cast<size_t>(index)];
        auto scene = ZUBCanvasHudLayer::scene();
        if (!scene) {
            return false;
        }
        Director::getInstance()->replaceScene(std::move(scene));
        return true;
    };
}
