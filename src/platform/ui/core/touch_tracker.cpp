/*
 * Turns raw pointer, wheel and key events into calls on the director, and plays scripted taps,
 * drags and pinches through that same path. feed() cuts a batch into runs of one phase, and
 * deliver() makes touches of a run with touchAt(), brings down_ up to date and only then calls the
 * director. down_ decides which events fit, supplies the previous and start locations, and
 * silences hover, leave and wheel while it holds a finger. The key methods store the held keys in
 * mods_ before they tell the director, and new touches and mouse events copy them from there.
 */
#include "platform/ui/core/touch_tracker.h"

#include <algorithm>

#include "platform/ui/core/director.h"

bool TouchTracker::isDown(int id) const {
    return std::any_of(down_.begin(), down_.end(), [id](const Touch& t) { return t.id == id; });
}

Touch TouchTracker::touchAt(int id, Vec2 window) const {
    const float h = Director::getInstance()->getWinSizeInPixels().height;
    Touch t;
    t.id = id;
    t.viewLocation = window;
    // Flips y: in a window 600 high, a pointer 100 below the top is at world y 500.
    t.location = Vec2(window.x, h - window.y);
    auto known =
        std::find_if(down_.begin(), down_.end(), [id](const Touch& o) { return o.id == id; });
    // The location stored last becomes the previous one; start, button and keys stay as they were
    // at Began, whatever is held now.
    if (known != down_.end()) {
        t.previousViewLocation = known->viewLocation;
        t.previousLocation = known->location;
        t.startLocation = known->startLocation;
        t.button = known->button;
        t.mods = known->mods;
        t.mouse = known->mouse;
    } else {
        t.previousViewLocation = window;
        t.previousLocation = t.location;
        t.startLocation = t.location;
        t.mods = mods_;
    }
    return t;
}

MouseEvent TouchTracker::mouseAt(Vec2 window) const {
    const float h = Director::getInstance()->getWinSizeInPixels().height;
    MouseEvent m;
    m.viewLocation = window;
    m.location = Vec2(window.x, h - window.y);
    m.mods = mods_;
    return m;
}

bool TouchTracker::hover(Vec2 window) {
    if (anyDown()) {
        return false;
    }
    Director::getInstance()->pointerHovered(mouseAt(window));
    return true;
}

bool TouchTracker::leave() {
    if (anyDown()) {
        return false;
    }
    // A point outside the window: with a height of 600 its world location is (-1, 601).
    MouseEvent m = mouseAt(Vec2(-1, -1));
    m.inWindow = false;
    Director::getInstance()->pointerHovered(m);
    return true;
}

bool TouchTracker::wheel(Vec2 window, float steps, unsigned mods) {
    if (anyDown() || steps == 0) {
        return false;
    }
    MouseEvent m = mouseAt(window);
    m.wheel = steps;
    m.mods |= mods;
    Director::getInstance()->mouseWheel(m);
    return true;
}

void TouchTracker::setMods(unsigned mods) {
    // Worked out before mods_ is overwritten, while the old state is still known.
    const bool shiftLetGo = (mods_ & kModShift) != 0 && (mods & kModShift) == 0;
    mods_ = mods;
    if (shiftLetGo) {
        Director::getInstance()->keyReleased(KeyCode::Shift);
    }
}

void TouchTracker::keyDown(KeyEvent e) {
    // The space bit of e.mods is ignored; the bar's own down and up decide it. Space down, then a
    // letter with Ctrl, gives kModCtrl | kModSpace, which is 9.
    const unsigned space = e.code == KeyCode::Space ? kModSpace : (mods_ & kModSpace);
    setMods((e.mods & ~kModSpace) | space);
    e.mods = mods_;
    if (e.code == KeyCode::Backspace) {
        // Remembered until the key goes up, where keyUp() uses it to decide whether Backspace acts
        // as Back.
        backspaceTaken_ = Director::getInstance()->keyPressed(e);
    } else if (e.code != KeyCode::Other && e.code != KeyCode::Escape) {
        Director::getInstance()->keyPressed(e);
    }
}

void TouchTracker::keyUp(const KeyEvent& e) {
    const unsigned space = e.code == KeyCode::Space ? 0u : (mods_ & kModSpace);
    setMods((e.mods & ~kModSpace) | space);
    const bool back =
        e.code == KeyCode::Escape || (e.code == KeyCode::Backspace && !backspaceTaken_);
    if (e.code == KeyCode::Backspace) {
        backspaceTaken_ = false;
    }
    if (back) {
        Director::getInstance()->keyReleased(KeyCode::Back);
    }
}

bool TouchTracker::feed(const std::vector<PointerEvent>& events) {
    bool allFit = true;
    std::vector<PointerEvent> run;
    auto flush = [&] {
        if (!run.empty()) {
            deliver(run.front().phase, run);
            run.clear();
        }
    };
    for (const PointerEvent& e : events) {
        // A second event of a pointer already in the run needs its own delivery: two moves of
        // finger 0 reach the director as two calls, each with its own previous location.
        const bool inRun = std::any_of(run.begin(), run.end(),
                                       [&](const PointerEvent& o) { return o.id == e.id; });
        if (!run.empty() && (run.front().phase != e.phase || inRun)) {
            flush();
        }
        // Asked after the flush, since delivering changes down_: Began and Ended of one finger in
        // the same batch both fit.
        const bool down = isDown(e.id);
        // Began needs the finger up, the other phases need it down; equal sides mean a misfit.
        if ((e.phase == TouchPhase::Began) == down) {
            allFit = false;
            continue;
        }
        run.push_back(e);
    }
    flush();
    return allFit;
}

void TouchTracker::deliver(TouchPhase phase, const std::vector<PointerEvent>& run) {
    Director* d = Director::getInstance();
    Touches changed;
    for (const PointerEvent& e : run) {
        // Reads down_ before the switch changes it, so the previous location is the one from the
        // last delivery.
        changed.push_back(touchAt(e.id, e.window));
        if (phase == TouchPhase::Began) {
            changed.back().button = e.button;
            changed.back().mouse = e.mouse;
        }
    }
    switch (phase) {
        case TouchPhase::Began:
            // Stored before the director is called, so anyDown() is already true for a handler
            // that asks.
            down_.insert(down_.end(), changed.begin(), changed.end());
            d->touchesBegan(changed);
            return;
        case TouchPhase::Moved: {
            // Every finger that is down, the moved ones where they went.
            Touches all;
            for (Touch& finger : down_) {
                auto moved = std::find_if(changed.begin(), changed.end(),
                                          [&](const Touch& t) { return t.id == finger.id; });
                if (moved != changed.end()) {
                    finger = *moved;
                    all.push_back(finger);
                } else {
                    // A copy gets a delta of zero; the stored finger is left alone.
                    Touch still = finger;
                    still.previousLocation = still.location;
                    still.previousViewLocation = still.viewLocation;
                    all.push_back(still);
                }
            }
            d->touchesMoved(all);
            return;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // Removed before the director is told; `changed` still carries the lifted fingers with
            // their last locations.
            std::erase_if(down_, [&](const Touch& finger) {
                return std::any_of(changed.begin(), changed.end(),
                                   [&](const Touch& t) { return t.id == finger.id; });
            });
            if (phase == TouchPhase::Ended) {
                d->touchesEnded(changed);
            } else {
                d->touchesCancelled(changed);
            }
            return;
    }
}

void TouchTracker::play(int steps, const Positions& at, const Between& between) {
    steps = std::max(steps, 0);
    // With 4 steps: Began at 0, Moved at 0.25, 0.5, 0.75 and 1, then Ended at 1. With 0 steps only
    // Began and Ended are sent, and the division by steps is not reached.
    for (int i = 0; i <= steps + 1; ++i) {
        const TouchPhase phase = i == 0       ? TouchPhase::Began
                                 : i <= steps ? TouchPhase::Moved
                                              : TouchPhase::Ended;
        const float done = i == 0 ? 0.f : i <= steps ? static_cast<float>(i) / steps : 1.f;
        std::vector<PointerEvent> events;
        for (const auto& [id, where] : at(done)) {
            events.push_back({id, phase, where, button_, mouse_});
        }
        feed(events);
        if (between) {
            between();
        }
    }
}

void TouchTracker::tap(Vec2 at, const Between& between) {
    play(
        0,
        [at](float) {
            return Fingers{{kFirstFinger, at}};
        },
        between);
}

void TouchTracker::drag(Vec2 from, Vec2 to, int steps, const Between& between) {
    play(
        std::max(steps, 1),
        [=](float done) {
            // At the end `to` itself is used, so rounding can't leave the finger beside it.
            return Fingers{{kFirstFinger, done < 1 ? from + (to - from) * done : to}};
        },
        between);
}

void TouchTracker::drag(Vec2 from, Vec2 to, int steps, PointerButton button,
                        const Between& between) {
    // play() copies these into its events; they are put back afterwards so that the next plain
    // gesture is a finger's again.
    button_ = button;
    mouse_ = true;
    drag(from, to, steps, between);
    button_ = PointerButton::Left;
    mouse_ = false;
}

void TouchTracker::pinch(Vec2 center, float from, float to, int steps, const Between& between) {
    play(
        std::max(steps, 1),
        [=](float done) {
            // Each finger is half the distance from the center. From 100 to 200 in 2 steps around
            // x 300: 250 and 350, then 225 and 375, then 200 and 400.
            const Vec2 half((done < 1 ? from + (to - from) * done : to) / 2, 0);
            return Fingers{{kFirstFinger, center - half}, {kSecondFinger, center + half}};
        },
        between);
}
