#pragma once
#include <functional>

// How a screen shows a screen of another folder without including it: the app installs the
// makers at start-up (src/app), and a screen calls them. Each call replaces the running scene
// at the end of the frame; it is false when nothing is installed or the screen cannot be made.
class ScreenFactories {
  public:
    ScreenFactories() = delete;

    // The main screen; `tab` is the tab to open on (-1: the usual choice of the main screen).
    static std::function<bool(int tab)> mainScreen;
    // The puzzle screen of page `index` (from 0) of the open issue.
    static std::function<bool(int index)> puzzleScreen;

    static bool showMainScreen(int tab = -1) { return mainScreen && mainScreen(tab); }
    static bool showPuzzleScreen(int index) { return puzzleScreen && puzzleScreen(index); }
};
