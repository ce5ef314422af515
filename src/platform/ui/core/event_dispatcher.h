#pragma once
#include <map>
#include <set>
#include <vector>

#include "platform/ui/core/touch_listener.h"

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys to the listeners of the running scene.
class EventDispatcher {
  public:
    // `touches` are the fingers that changed (for Moved: every finger that is down).
    void dispatchTouches(Node* root, TouchPhase phase, const Touches& touches);
    // A key pressed or released goes to every key listener of the visible nodes, top first (the
    // same walk as keys going down).
    void dispatchKey(Node* root, KeyCode key, bool released);
    // The mouse pointer with no button: every listener with a hover handler is told.
    void dispatchHover(Node* root, const MouseEvent& event);
    // A wheel step goes to the listeners top first until one takes it; false when none did.
    bool dispatchWheel(Node* root, const MouseEvent& event);
    // A key going down goes to the key listeners of visible nodes, top first, until one
    // takes it; false when none did.
    bool dispatchKeyDown(Node* root, const KeyEvent& event);
    // Forgets running gestures (a scene was replaced).
    void reset() { receivers_.clear(); }

  private:
    std::vector<TouchListener*> collect(Node* root) const;
    std::map<int, std::vector<unsigned>> receivers_;  // touch id -> listener ids
};
