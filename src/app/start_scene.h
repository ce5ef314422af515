#pragma once
#include <memory>

class ContestSender;
class LibraryContext;
class OpenGame;
class Scene;

// The first scene the app runs: the start-up of the shell (button size, frame interval) and
// its main screen of `game`, `library` and `sender`; null when the main screen cannot be set up.
std::unique_ptr<Scene> createStartScene(OpenGame& game, LibraryContext& library,
                                        ContestSender& sender);
