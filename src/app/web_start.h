#pragma once
#include <functional>
#include <memory>

class Environment;
class HeadlessRunner;
class OpenGame;

// The app in the page: the data directory the page mounted from the browser's storage is
// copied back there after every change of a file of `environment`, and when the page is hidden
// or left.
void webStart(Environment& environment);
// The open issue's work is saved and the files copied (the page is hidden or left, or input
// has ended).
void webSave(OpenGame& game);

// The script a headless run in the page is given: the page then plays the lines one by one
// through the runner kept here, and waits for site replies between frames (a settle).
inline constexpr const char* kWebPageScript = "page:";
// `end` runs when the page has played the last line (the run's work saved as at an exit).
void webHeadless(std::unique_ptr<HeadlessRunner> runner, std::function<void()> end);
