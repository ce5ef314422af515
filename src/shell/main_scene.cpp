/*
 * Builds the main scene: a background that depends on the stored button size and theme, with one
 * ZUBMainHudLayer added to hold the tabs.
 */
#include "shell/main_scene.h"

#include "game/open_game.h"
#include "kit/screen_theme.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"
#include "shell/zub_main_hud_layer.h"

std::unique_ptr<Scene> MainScene::createScene(OpenGame& game, LibraryContext& library,
                                              ContestSender& sender, int tab) {
    auto scene = Scene::create();
    dressScene(scene.get(), game.options());
    auto hud = std::make_unique<ZUBMainHudLayer>(game, library, sender);
    if (!hud->init()) {
        return nullptr;
    }
    // createTabs has already chosen a tab during init; an index outside the range, such as the
    // default -1, leaves that choice.
    if (tab >= 0 && tab < hud->getTabControl()->getTabCount()) {
        hud->getTabControl()->setSelectTab(tab);
    }
    scene->addChild(std::move(hud));
    return scene;
}

// The layer calls this again after it rebuilds its tabs, so `scene` may already have a background.
void MainScene::dressScene(Node* scene, JCOptions& options) {
    const float b = static_cast<float>(options.get(OptionKeys::kButtonSize));
    ScreenTheme::dressScene(scene, ScreenTheme::Backdrop::Main, b, ScreenTheme::dark(options));
}
