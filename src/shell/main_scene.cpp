/*
 * Assembles the main scene: a background square first, then the tab layer, which is added only
 * once its init succeeds. The same background routine serves a later theme change, replacing the
 * gradient already there.
 */
#include "shell/main_scene.h"

#include <algorithm>

#include "kit/screen_theme.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "shell/zub_main_hud_layer.h"

std::unique_ptr<Scene> MainScene::createScene(OpenGame& game, int tab) {
    auto scene = Scene::create();
    Size visible = Director::getInstance()->getWinSizeInPixels();
    float b = static_cast<float>(JCOptions::instance().get(OptionKeys::kButtonSize));
    float side = std::max(visible.width, visible.height) + b;
    setBackground(scene.get(), side);
    auto hud = std::make_unique<ZUBMainHudLayer>(game);
    if (!hud->init()) {
        return nullptr;
    }
    // A tab out of range, such as the default -1, leaves the choice made by the layer's init.
    if (tab >= 0 && tab < hud->getTabControl()->getTabCount()) {
        hud->getTabControl()->setSelectTab(tab);
    }
    scene->addChild(std::move(hud));
    return scene;
}

void MainScene::setBackground(Scene* scene, float side) {
    for (const auto& child : scene->getChildren()) {
        if (dynamic_cast<LayerGradient*>(child.get()) != nullptr) {
            scene->removeChild(child.get());
            // Removing a child changes the list being walked, so the loop must end here.
            break;
        }
    }
    const ScreenTheme::Palette& look = ScreenTheme::palette();
    scene->addChild(LayerGradient::create(look.mainTop, look.mainBottom, side, side), -1);
}
