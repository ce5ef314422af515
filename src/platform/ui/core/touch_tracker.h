#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/core/event_dispatcher.h"
#include "platform/ui/core/touch_listener.h"

// One raw event of a pointer as a backend sees it: which pointer (the mouse, a finger), what
// happened to it and where, in window pixels from the top-left corner.
struct PointerEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 window;
    // The mouse button that went down (only Began reads it; the touch keeps it).
    PointerButton button = PointerButton::Left;
    // A mouse's button, not a finger (only Began reads it).
    bool mouse = false;
};

// The one input path from the backends (the window, the headless runner) to the director. The
// backends report raw pointer events; this keeps the fingers that are down and turns the events
// into the director's touches: world locations (y up), previous and start locations, and the
// two-finger pinch the window makes of a wheel step. So a stroke, a pinch, a finger held at an
// edge or a long press reach the screens alike in a window and in a headless run.
class TouchTracker {
  public:
    // Ids of the two fingers of a made-up pinch; the mouse and a script's finger are the first.
    static constexpr int kFirstFinger = 0;
    static constexpr int kSecondFinger = 1;

    // Called after each delivery of a gesture below (the headless runner plays a frame there).
    using Between = std::function<void()>;

    // Delivers events that happen at once (two fingers going down together). Consecutive events
    // of one phase are delivered together, in one call of the director. A move delivers every
    // finger that is down, those that stayed with their previous location where they are.
    // Events that do not fit the fingers down (a pointer going down twice, a pointer that is not
    // down moving or lifting) are left out: false when any was.
    bool feed(const std::vector<PointerEvent>& events);
    bool feed(const PointerEvent& event) { return feed(std::vector<PointerEvent>{event}); }

    bool isDown(int id) const;
    bool anyDown() const { return !down_.empty(); }

    // Gestures of the first finger, and a pinch of two fingers on a horizontal line around
    // `center` whose distance goes from `from` to `to` in `steps` equal moves. Each starts
    // with no finger down.
    void tap(Vec2 at, const Between& between = nullptr);
    void drag(Vec2 from, Vec2 to, int steps, const Between& between = nullptr);
    void pinch(Vec2 center, float from, float to, int steps, const Between& between = nullptr);
    // A drag of the mouse with one of its buttons (the left one too: then it is the mouse's,
    // not a finger's).
    void drag(Vec2 from, Vec2 to, int steps, PointerButton button,
              const Between& between = nullptr);

    // The mouse with no button pressed: it moved to `window`, or left the window. Left out
    // (false) while a finger is down.
    bool hover(Vec2 window);
    bool leave();
    // A turn of the wheel by `steps` (positive: away from the user) with the pointer at
    // `window`; `mods` are held besides those the tracker knows from the keys.
    bool wheel(Vec2 window, float steps, unsigned mods = kModNone);
    // A key went down or up. `e.mods` are the modifier keys held as the backend sees them; the
    // space bar is held from its own down to its up. Keys going down reach the screens; going
    // up, Escape is the back key, and so is Backspace when no screen took it going down; the
    // Shift keys let go are told as KeyCode::Shift released.
    void keyDown(KeyEvent e);
    void keyUp(const KeyEvent& e);
    // The keys held now; touches that begin take them along.
    unsigned modifiers() const { return mods_; }

  private:
    using Fingers = std::vector<std::pair<int, Vec2>>;
    // Where the fingers are when a share `done` (0 to 1) of the gesture is done.
    using Positions = std::function<Fingers(float done)>;

    void deliver(TouchPhase phase, const std::vector<PointerEvent>& run);
    Touch touchAt(int id, Vec2 window) const;
    // The fingers go down at 0, move in `steps` equal shares and lift at 1.
    void play(int steps, const Positions& at, const Between& between);

    MouseEvent mouseAt(Vec2 window) const;

    Touches down_;  // fingers now down, in the order they went down
    // Tells the screens when Shift was held before and is not now.
    void setMods(unsigned mods);

    unsigned mods_ = kModNone;
    PointerButton button_ = PointerButton::Left;  // the button of the next gesture played
    bool mouse_ = false;                          // the next gesture played is the mouse's
    bool backspaceTaken_ = false;                 // a screen took the last Backspace down
};
