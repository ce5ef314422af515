/*
 * Turns raw touches into a pressed state, touch events and clicks. One listener, made when touch
 * is first enabled, passes the followed finger to the onTouch handlers, which tell both the
 * enclosing widgets and the widget's own callbacks. Two ids steer this: followId_ decides which
 * finger is passed on at all, touchId_ whether the widget itself still reacts to it. After
 * cancelTouch() the first stays set and the second is -1, so an enclosing widget goes on receiving
 * the finger.
 */
#include "platform/ui/widgets/widget.h"

namespace {
const Touch* findTouch(const Touches& touches, int id) {
    for (const Touch& t : touches) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}
}  // namespace

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled || listener_) {
        // The listener is kept once made, and its began handler checks the flags. Switching off in
        // mid-touch drops the finger without a Canceled event.
        if (!enabled && touchId_ >= 0) {
            touchId_ = followId_ = -1;
            setHighlighted(false);
        }
        return;
    }
    auto l = TouchListener::create();
    l->swallowTouches = swallow_;
    l->onTouchesBegan = [this](const Touches& touches) {
        // While a finger is followed, further ones are refused.
        if (!touchEnabled_ || !enabled_ || followId_ >= 0) {
            return false;
        }
        for (const Touch& t : touches) {
            if (hitTest(t.getLocation())) {
                return onTouchBegan(t);
            }
        }
        return false;
    };
    l->onTouchesMoved = [this](const Touches& touches) {
        if (const Touch* t = findTouch(touches, followId_)) {
            onTouchMoved(*t);
        }
    };
    l->onTouchesEnded = [this](const Touches& touches) {
        if (const Touch* t = findTouch(touches, followId_)) {
            // Cleared before the handler, so callbacks run with the widget free for a new finger.
            followId_ = -1;
            onTouchEnded(*t);
        }
    };
    l->onTouchesCancelled = [this](const Touches& touches) {
        if (const Touch* t = findTouch(touches, followId_)) {
            followId_ = -1;
            onTouchCancelled(*t);
        }
    };
    listener_ = addTouchListener(std::move(l));
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) {
        listener_->swallowTouches = swallow;
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled && touchId_ >= 0) {
        touchId_ = followId_ = -1;
        setHighlighted(false);
    }
    onEnabledChanged();
    invalidate();
}

bool Widget::hitTest(Vec2 world) const {
    const Size& cs = getContentSize();
    Vec2 p = convertToNodeSpace(world);
    if (!Rect(0, 0, cs.width, cs.height).containsPoint(p)) {
        return false;
    }
    // A row scrolled out of its list's clipping rectangle must not react, though the point lies on
    // the row itself.
    for (const Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (n->clipsChildren()) {
            const Size& s = n->getContentSize();
            if (!Rect(0, 0, s.width, s.height).containsPoint(n->convertToNodeSpace(world))) {
                return false;
            }
        }
    }
    return true;
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_) {
        return;
    }
    highlighted_ = on;
    onPressStateChanged();
}

Widget* Widget::getParentWidget() const {
    for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            return w;
        }
    }
    return nullptr;
}

void Widget::propagate(TouchEventType type, const Touch& touch) {
    if (!propagate_) {
        return;
    }
    if (Widget* p = getParentWidget()) {
        p->interceptTouchEvent(type, this, touch);
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    // A widget that does not propagate also ends the chain for events from deeper widgets.
    if (!propagate_) {
        return;
    }
    if (Widget* p = getParentWidget()) {
        p->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::cancelTouch() {
    if (touchId_ < 0) {
        return;
    }
    // Cleared before the callback, so a nested or second call returns at once.
    touchId_ = -1;
    setHighlighted(false);
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::Canceled);
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    touchId_ = followId_ = touch.id;
    setHighlighted(true);
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::Began);
    }
    propagate(TouchEventType::Began, touch);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    // The enclosing list hears of the move first: it may take the touch over.
    propagate(TouchEventType::Moved, touch);
    // An enclosing widget may have called cancelTouch() during propagate(), leaving touchId_ at
    // -1.
    if (touchId_ != touch.id) {
        return;
    }
    // Sliding off the widget ends the pressed look, sliding back restores it.
    setHighlighted(hitTest(touch.getLocation()));
    if (touchCallback_) {
        touchCallback_(this, TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(const Touch& touch) {
    propagate(TouchEventType::Ended, touch);
    if (touchId_ != touch.id) {
        return;
    }
    touchId_ = -1;
    // A click needs the pressed state as well as a lift inside the widget; otherwise listeners
    // hear Canceled. The order on success is onReleased(), Ended, click.
    bool inside = highlighted_ && hitTest(touch.getLocation());
    setHighlighted(false);
    if (inside) {
        onReleased();
        if (touchCallback_) {
            touchCallback_(this, TouchEventType::Ended);
        }
        if (clickCallback_) {
            clickCallback_(this);
        }
    } else if (touchCallback_) {
        touchCallback_(this, TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(const Touch& touch) {
    propagate(TouchEventType::Canceled, touch);
    if (touchId_ != touch.id) {
        return;
    }
    cancelTouch();
}
