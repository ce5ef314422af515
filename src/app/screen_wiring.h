#pragma once

class OpenGame;

// Installs the makers of the screens that other screens show (ScreenFactories): the main
// screen and the puzzle screen, both of `game`.
void installScreenFactories(OpenGame& game);
