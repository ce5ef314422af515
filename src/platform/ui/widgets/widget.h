#pragma once
#include <functional>
#include <memory>

#include "platform/ui/core/node.h"

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Base of the widgets: a node that can take touches on its rectangle, tells listeners of
// each phase and of a click (a touch that ends on it), and shows its pressed state. Like
// sprites it is placed by its centre unless told otherwise. A widget follows one finger at a
// time; every event also goes to the enclosing widgets (a list scrolls by the touches of its
// rows and may take a touch over, see interceptTouchEvent).
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget*, TouchEventType)>;
    using ClickCallback = std::function<void(Widget*)>;

    Widget();
    ~Widget() override;
    static std::unique_ptr<Widget> create() { return std::make_unique<Widget>(); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A swallowing widget keeps the touches it takes from the nodes below it (default true).
    void setSwallowTouches(bool swallow);
    // A disabled widget takes no touches and shows its disabled look.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether the touch events also go to the enclosing widgets (default true).
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }

    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }

    // Pressed: a finger came down on the widget and still rests on it.
    bool isHighlighted() const { return highlighted_; }
    // True when the world point lies on the widget and inside every clipping node above it.
    virtual bool hitTest(Vec2 world) const;
    // Stops following the finger (an enclosing list took it over): listeners hear Canceled.
    void cancelTouch();
    // The nearest enclosing widget, or null.
    Widget* getParentWidget() const;
    // Told of every event of a widget inside this one; passes it on upwards.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);

    // The size the layouts place the widget by.
    Size getLayoutSize() const { return getContentSize(); }

    const char* typeName() const override { return "Widget"; }

  protected:
    // Handlers of the followed finger; the base versions keep the state and tell listeners.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    // The finger lifted on the widget.
    virtual void onReleased() {}
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    void setHighlighted(bool on);
    void propagate(TouchEventType type, const Touch& touch);

  private:
    TouchListener* listener_ = nullptr;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool propagate_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;   // the finger the widget answers to
    int followId_ = -1;  // the finger it took, still passed upwards after a takeover
};
