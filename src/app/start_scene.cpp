/*
 * Hands start-up to the app delegate and passes the scene it makes to the caller.
 */
#include "app/start_scene.h"

#include "platform/ui/core/node.h"
#include "shell/app_delegate.h"

std::unique_ptr<Scene> createStartScene(OpenGame& game, LibraryContext& library,
                                        ContestSender& sender) {
    return AppDelegate::applicationDidFinishLaunching(game, library, sender);
}
