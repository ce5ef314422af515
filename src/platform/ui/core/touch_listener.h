#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/ui_types.h"

class Node;

// One finger. Locations are world coordinates (y up, the window's lower-left corner at 0);
// view locations are window pixels from the top-left corner, as the backend saw them.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 viewLocation;
    Vec2 previousViewLocation;
    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
};

using Touches = std::vector<Touch>;

// Receives touches all at once. Listeners at priority 0 follow the scene graph (the node drawn
// on top asks first); a negative priority asks before all of them, a positive one after, lower
// values first. A swallowing listener that claims a touch in onTouchesBegan (returns true)
// keeps that touch to itself until it ends.
class TouchListener {
  public:
    std::function<bool(const Touches&)> onTouchesBegan;
    std::function<void(const Touches&)> onTouchesMoved;
    std::function<void(const Touches&)> onTouchesEnded;
    std::function<void(const Touches&)> onTouchesCancelled;

    bool swallowTouches = false;
    int priority = 0;
    bool enabled = true;

    static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }
    unsigned id() const { return id_; }
    Node* owner() const { return owner_; }
    TouchListener();

  private:
    friend class Node;
    unsigned id_;
    Node* owner_ = nullptr;
};

enum class KeyCode { Back, Enter, Backspace, Other };

class KeyListener {
  public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
    static std::unique_ptr<KeyListener> create() { return std::make_unique<KeyListener>(); }
};

// A node that takes typed text while it holds the keyboard focus (edit boxes).
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // The return key: editing ends.
    virtual void enterPressed() = 0;
};
