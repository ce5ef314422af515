#include "app/screen_wiring.h"

#include "kit/screen_factories.h"
#include "platform/ui/director.h"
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
}
