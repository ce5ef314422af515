#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/ui/core/touch_tracker.h"
#include "platform/ui/draw/cairo_renderer.h"

#include <cstdint>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_MultiGestureEvent;
struct SDL_KeyboardEvent;

// The window backend: shows the rendered frames and turns mouse, wheel, pinch gestures and
// keys into the engine's touches and keys. A mouse button held is one finger (the touch tells
// which button); motion with no button and the wheel are the pointer's own events; a trackpad
// pinch is a two-finger pinch around the pointer; keys going down reach the screens; Escape
// and Backspace are the back key (Backspace deletes while an edit box has the focus); typed
// text, and the clipboard's text on Ctrl+V or Shift+Insert, go to edit boxes. Pointer and key
// events go through the TouchTracker the headless runner uses too.
class SdlWindow {
  public:
    // SDL's key codes of the engine's named keys: every key of namedKeys() (key_names.h) at
    // least once.
    struct SdlKey {
        int32_t sym;
        KeyCode code;
    };
    static std::span<const SdlKey> namedKeys();

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens a resizable window of the director's size; false with a message when it cannot.
    bool open(const std::string& title, std::string& error);
    // Runs frames until the window is closed or the app ends: a frame for every tick of the
    // director's interval and one at once for every event between them.
    void run();
    // Handles pending events and makes one frame; false once the window should close.
    bool frame(float dt);
    bool handleEvent(const SDL_Event& e);
    // From any thread: the window's wait for events ends now (after an event pushed to SDL's
    // queue from another thread; every post to the MainQueue calls it while the window is
    // open).
    void wake();
    CairoRenderer* renderer() { return renderer_.get(); }
    // Frames that changed pixels and were shown in the window so far.
    int framesShown() const { return framesShown_; }
    // The pixels the last shown frame sent to the window.
    int64_t lastShownPixels() const { return lastShownPixels_; }

  private:
    // One handler per kind of event.
    void onWindowEvent(const SDL_WindowEvent& w);
    void onMouseButton(const SDL_MouseButtonEvent& b);
    void onMouseMotion(const SDL_MouseMotionEvent& m);
    void onMouseWheel(const SDL_MouseWheelEvent& w);
    void onMultiGesture(const SDL_MultiGestureEvent& g);
    void onKeyUp(const SDL_KeyboardEvent& k);
    void onKeyDown(const SDL_KeyboardEvent& k);
    // A point of the window (in window points, y down) in pixels.
    Vec2 toPixels(float x, float y) const;
    // Draws what changed and shows those regions of the window (all of it when `all`).
    void present(bool all);
    void pinch(float factor, Vec2 center);
    // Typed and pasted text.
    void typeText(const char* utf8);
    void syncSize();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's own, taken again at every size
    std::unique_ptr<CairoRenderer> renderer_;
    TouchTracker touches_;
    uint8_t mouseButton_ = 0;  // the SDL button now down, 0 for none
    int framesShown_ = 0;
    int64_t lastShownPixels_ = 0;
    bool showAll_ = false;  // the window was uncovered: show all of it in the next frame
    // The next event, or none after `ms` milliseconds (or after a wake()).
    bool waitEvent(SDL_Event& e, int ms);
    int displayFd_ = -1;         // the X display's connection, waited on for events; -1 elsewhere
    int wakeFds_[2] = {-1, -1};  // wake() writes, the wait reads
    bool quit_ = false;
    bool sdlInit_ = false;
};
