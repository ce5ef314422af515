#pragma once

// Installs the makers of the screens that other screens show (ScreenFactories): the main
// screen and the puzzle screen.
void installScreenFactories();
