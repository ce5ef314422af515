#pragma once

#include <functional>

class ContestSender;
class LibraryContext;
class OpenGame;
class zzNumberBase;

// Installs the makers of the screens that other screens show (ScreenFactories): the main
// screen (of `game`, `library` and `sender`) and the puzzle screen of `game`.
void installScreenFactories(OpenGame& game, LibraryContext& library, ContestSender& sender);

// How the app's library reaches the one issue register of the run: loaded on first use, with
// the new issue files it finds read into `game`.
std::function<zzNumberBase&()> issueRegisterOf(OpenGame& game);
