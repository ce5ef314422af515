/*
 * Passes on the scene that the app delegate's launch step returns.
 */
#include "app/start_scene.h"

#include "platform/ui/core/node.h"
#include "shell/app_delegate.h"

std::unique_ptr<Scene> createStartScene(OpenGame& game) {
    return AppDelegate::applicationDidFinishLaunching(game);
}
