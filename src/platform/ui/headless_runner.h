#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/ui/cairo_renderer.h"
#include "platform/ui/touch_listener.h"

// Plays a script of input against the running scene on a virtual clock, one command a line:
//   down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 [STEPS] |
//   pinch CX CY D1 D2 [STEPS] | key back | type TEXT | enter | wait SECONDS | resize W H |
//   shot NAME | dump NAME | dismiss
// Coordinates are window pixels from the top-left. Screenshots and dumps go to the output
// directory, with messages.log listing every message box shown (title, tab, text).
class HeadlessRunner {
  public:
    // Switches the platform clock to virtual time; the director must have its window size.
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

  private:
    Touch makeTouch(int id, Vec2 view);
    void send(int phase, std::vector<Touch> touches);
    float frameSeconds() const;
    std::string outDir_;
    CairoRenderer renderer_;
    std::vector<Touch> down_;  // fingers now down
    std::vector<std::string> written_;
};
