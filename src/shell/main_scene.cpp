#include "shell/main_scene.h"

#include <algorithm>

#include "platform/ui/core/director.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "shell/zub_main_hud_layer.h"

std::unique_ptr<Scene> MainScene::createScene(OpenGame& game, int tab) {
    auto scene = Scene::create();
    Size visible = Director::getInstance()->getVisibleSize();
    float b = static_cast<float>(JCOptions::instance().get("ButtonSize"));
    float side = std::max(visible.width, visible.height) + b;
    scene->addChild(
        LayerGradient::create(Color4B{127, 175, 127, 255}, Color4B{63, 127, 63, 255}, side, side),
        -1);
    auto hud = std::make_unique<ZUBMainHudLayer>(game);
    if (!hud->init()) {
        return nullptr;
    }
    if (tab >= 0 && tab < hud->getTabControl()->getTabCount()) {
        hud->getTabControl()->setSelectTab(tab);
    }
    scene->addChild(std::move(hud));
    return scene;
}
