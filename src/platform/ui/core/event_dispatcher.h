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
    void dispatchKey(Node* root, KeyCode key, bool released);
    // Forgets running gestures (a scene was replaced).
    void reset() { receivers_.clear(); }

  private:
    std::vector<TouchListener*> collect(Node* root) const;
    std::map<int, std::vector<unsigned>> receivers_;  // touch id -> listener ids
};
