#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/touch_tracker.h"
#include "platform/ui/draw/cairo_renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// The window backend: shows the rendered frames and turns mouse, wheel, pinch gestures and
// keys into the engine's touches and keys. The left button is one finger; the wheel (or a
// trackpad pinch) is a two-finger pinch around the pointer; Escape and Backspace are the back
// key (Backspace deletes while an edit box has the focus); typed text, and the clipboard's text
// on Ctrl+V or Shift+Insert, go to edit boxes. Pointer events go through the TouchTracker the
// headless runner uses too.
class SdlWindow {
  public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens a resizable window of the director's size; false with a message when it cannot.
    bool open(const std::string& title, std::string& error);
    // Runs frames until the window is closed or the app ends.
    void run();
    // Handles pending events and makes one frame; false once the window should close.
    bool frame(float dt);
    bool handleEvent(const SDL_Event& e);
    CairoRenderer* renderer() { return renderer_.get(); }

  private:
    // One handler per kind of event.
    void onWindowEvent(const SDL_Event& e);
    void onMouseButton(const SDL_Event& e);
    void onMouseMotion(const SDL_Event& e);
    void onMouseWheel(const SDL_Event& e);
    void onMultiGesture(const SDL_Event& e);
    void onKeyUp(const SDL_Event& e);
    void onKeyDown(const SDL_Event& e);
    // A point of the window (in window points, y down) in pixels.
    Vec2 toPixels(int x, int y) const;
    void present(bool all);
    void pinch(float factor, Vec2 center);
    // Typed and pasted text.
    void typeText(const char* utf8);
    void syncSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    std::unique_ptr<CairoRenderer> renderer_;
    TouchTracker touches_;
    bool quit_ = false;
    bool sdlInit_ = false;
};
