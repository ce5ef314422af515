#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/core/touch_tracker.h"
#include "platform/ui/draw/cairo_renderer.h"

// The window backend in the browser: the page's <canvas id="canvas"> shows the rendered
// frames, and pointer (mouse, touch, pen; several fingers make a pinch), wheel and key events
// of the page go through the TouchTracker the other backends use. The canvas has the page's
// CSS size times devicePixelRatio in pixels, and the display's dpi follows the ratio. The
// browser's back (gesture, button, history) is the back key; when the app ends there, the page
// goes back. Edit boxes take text from a hidden <input>, so a phone shows its keyboard and
// typed, composed and pasted text arrive. Frames run on the browser's animation frames: an
// event is handled as it arrives and the next animation frame draws it; while the page is
// hidden nothing is drawn. A frame copies only the changed regions into the canvas.
class WebWindow {
  public:
    WebWindow();
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Takes the canvas; false with a message when the page has none.
    bool open(const std::string& title, std::string& error);
    // Hands the frames to the browser; returns at once (the page keeps running).
    void run();
    // Saves the app's work: called when the page is hidden or left, and half a second after
    // the last stroke or key ended (a phone may end a page in the background without notice).
    void setSave(std::function<void()> save) { save_ = std::move(save); }
    static constexpr double kSaveAfterInputMs = 500;
    CairoRenderer* renderer() { return renderer_.get(); }

    // Events from the page (web_window_events.cpp), in window pixels.
    void pointer(int kind, int id, float x, float y, int button, bool mouse);
    void wheel(float x, float y, float steps, unsigned mods);
    void key(bool down, const std::string& name, const std::string& code, unsigned mods,
             bool repeat);
    void text(const std::string& utf8);
    void back();
    void resized(int width, int height, float ratio);
    void visibility(bool visible);
    void frame(double nowMs);

  private:
    void present(bool all);
    // Shows or hides the phone's keyboard as an edit box takes or loses the focus.
    void syncKeyboard();

    std::unique_ptr<CairoRenderer> renderer_;
    std::unique_ptr<uint32_t[]> rgba_;
    size_t rgbaSize_ = 0;
    TouchTracker touches_;
    std::map<int, int> fingers_;  // the page's pointer ids to the tracker's fingers
    std::function<void()> save_;
    double lastMs_ = -1;
    double saveDueMs_ = -1;  // when the work is saved after input, -1 for no save due
    bool visible_ = true;
    bool keyboard_ = false;
    bool fullFrame_ = true;
};
