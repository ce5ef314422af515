#pragma once
#include <chrono>
#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/environment.h"
#include "platform/ui/core/touch_tracker.h"
#include "platform/ui/draw/cairo_renderer.h"

// Plays a script of input against the running scene on a virtual clock, one command a line:
//   down P | move P | up P | tap P | drag P1 P2 [STEPS] | pinch P D1 D2 [STEPS] |
//   key [MODS+]NAME | type TEXT | enter | wait SECONDS | settle | resize W H | shot NAME |
//   dump NAME | dismiss | expect ... | ltap P | ldrag P1 P2 [STEPS] | rtap P |
//   rdrag P1 P2 [STEPS] | mdrag P1 P2 [STEPS] |
//   hover P | leave | wheel X Y STEPS [MODS] | press NAME | release NAME | focus on|off
// (docs/headless-runner.md tells what each does). A point P is X Y in window pixels from the
// top-left, a visible node (#TAG, "TEXT", a type name, optionally `at FX FY`) or `cell C R`
// of the grid on screen; `expect` fails the run when the screen or the messages differ. Touches,
// the pointer, the wheel and keys go through the same path as the window's. Screenshots and dumps
// go to the output directory, with messages.log listing every message box shown (title, tab,
// text).
class HeadlessRunner {
  public:
    // Switches the clock of the environment installed now to virtual time, unless it is
    // virtual already, and advances that clock frame by frame; the director must have its
    // window size.
    explicit HeadlessRunner(const std::string& outDir);
    ~HeadlessRunner();

    // Runs every line; on a bad line stops and returns false with "line N: ..." in `error`.
    bool run(std::istream& script, std::string& error);
    bool runFile(const std::string& path, std::string& error);
    // One command; false with a message when it is unknown or malformed.
    bool execute(const std::string& line, std::string& error);
    // One frame of the given length: clock, queue, timers.
    void frame(float seconds);
    void frameMicros(int64_t micros);
    // Draws what changed and writes the window as a PNG file.
    bool shot(const std::string& path);
    CairoRenderer& renderer() { return renderer_; }
    const std::vector<std::string>& written() const { return written_; }

    // The real time `settle` waits at most (30 s unless changed).
    void setSettleLimit(std::chrono::milliseconds limit) { settleLimit_ = limit; }
    // The names of the script's commands, in the order the usage above lists them.
    static std::vector<std::string> commandNames();

  private:
    struct Point;
    struct Args;
    struct Command;
    static const std::vector<Command>& commands();
    static bool parsePoint(const std::vector<std::string>& words, size_t& i, Point& out,
                           std::string& error);
    // Where a point is on the screen as it is now.
    bool resolve(const Point& p, Vec2& out, std::string& error) const;
    // A drag's end: a point of its own, or (`by DX DY`) a move from its start `from`.
    bool resolveEnd(const Point& end, Vec2 from, Vec2& out, std::string& error) const;

    bool doPointer(const Args& a, std::string& error);
    bool doTap(const Args& a, std::string& error);
    bool doDrag(const Args& a, std::string& error);
    bool doPinch(const Args& a, std::string& error);
    bool doKey(const Args& a, std::string& error);
    bool doFocus(const Args& a, std::string& error);
    bool doType(const Args& a, std::string& error);
    bool doEnter(const Args& a, std::string& error);
    bool doWait(const Args& a, std::string& error);
    bool doSettle(const Args& a, std::string& error);
    bool doResize(const Args& a, std::string& error);
    bool doOutput(const Args& a, std::string& error);
    bool doDismiss(const Args& a, std::string& error);
    bool doExpect(const Args& a, std::string& error);
    bool doButtonDrag(const Args& a, std::string& error);
    bool doHover(const Args& a, std::string& error);
    bool doWheel(const Args& a, std::string& error);
    bool doHold(const Args& a, std::string& error);
    // Plays a chord `key` (e.g. ctrl+shift+z): down and up, the chord's modifiers released.
    bool pressChord(const std::string& chord, std::string& error);

    float frameSeconds() const;
    // Plays the frame that follows each input.
    void inputFrame() { frame(frameSeconds()); }

    std::string outDir_;
    CairoRenderer renderer_;
    Environment::Clock& clock_;
    TouchTracker touches_;
    unsigned held_ = 0;  // modifier keys held by `press` (not the space bar)
    std::vector<std::string> written_;
    std::vector<std::pair<std::string, std::string>> messages_;  // title, text; this run's
    std::chrono::milliseconds settleLimit_{30000};
};
