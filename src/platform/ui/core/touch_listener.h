#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/ui_types.h"

class Node;

// The mouse button that made a touch; fingers are the left button.
enum class PointerButton { Left, Right, Middle };

// Keys held with an event (bit flags).
enum KeyMod : unsigned {
    kModNone = 0,
    kModCtrl = 1,
    kModShift = 2,
    kModAlt = 4,
    kModSpace = 8,  // the space bar held down (a left drag then moves the page)
};

// One finger. Locations are world coordinates (y up, the window's lower-left corner at 0);
// view locations are window pixels from the top-left corner, as the backend saw them.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
    Vec2 viewLocation;
    Vec2 previousViewLocation;
    // The mouse button and the keys held when the touch began; a finger is the left button.
    PointerButton button = PointerButton::Left;
    unsigned mods = kModNone;
    // Made by a mouse (any button), not a finger; the left button of a mouse may do more than a
    // finger does.
    bool mouse = false;
    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

using Touches = std::vector<Touch>;

// The mouse pointer with no button pressed: where it is (world and window coordinates), the
// wheel's steps (positive: turned away from the user) and the keys held. `inWindow` is false
// when the pointer left the window.
struct MouseEvent {
    Vec2 location;
    Vec2 viewLocation;
    float wheel = 0;
    unsigned mods = kModNone;
    bool inWindow = true;
};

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
    // The mouse pointer moved with no button pressed (every listener is told).
    std::function<void(const MouseEvent&)> onHover;
    // A wheel step; true takes it (the listeners below are not asked).
    std::function<bool(const MouseEvent&)> onWheel;

    bool swallowTouches = false;
    // Touches of the right and middle buttons reach only listeners that ask for them.
    bool otherButtons = false;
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

enum class KeyCode {
    Back,
    Enter,
    Backspace,
    Other,
    Left,
    Right,
    Up,
    Down,
    Home,
    Delete,
    Plus,
    Minus,
    Space,
    Escape,  // going up, it is the back key
    Shift,   // released only: the Shift keys were let go
    Char,    // a letter or a digit: KeyEvent::ch
};

// A key going down, with the keys held. Letters are lower case.
struct KeyEvent {
    KeyCode code = KeyCode::Other;
    char ch = 0;
    unsigned mods = kModNone;
    bool is(char c, unsigned withMods = kModNone) const {
        return code == KeyCode::Char && ch == c &&
               (mods & (kModCtrl | kModShift | kModAlt)) == withMods;
    }
};

class KeyListener {
  public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    // A key went down while no edit box has the focus; true takes it. Listeners are asked top
    // first, only those of visible nodes.
    std::function<bool(const KeyEvent&)> onKeyDown;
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
