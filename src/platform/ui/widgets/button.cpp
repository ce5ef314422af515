/*
 * Builds a button out of up to three pictures laid over each other and a title, and shows the
 * picture that fits the current state. create() fails only when load() cannot make the normal
 * picture, whose size then becomes the size of the node and of the other pictures. Later size
 * changes go to every picture and to the title box together. Press and enable changes both end in
 * showState(), which only switches visibility.
 */
#include "platform/ui/widgets/button.h"

#include "platform/base/json_writer.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"

namespace {
// A picture as one part that fills the node (scaled, not stretched in nine parts).
void wholeStretch(Scale9Sprite* s) {
    // Insets covering the whole picture leave no border parts, so everything scales as the middle
    // part.
    Size o = s->getOriginalSize();
    s->setCapInsets(Rect(0, 0, o.width, o.height));
}
}  // namespace

Button::Button() {
    setTouchEnabled(true);
}

Button::~Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_unique<Button>();
    if (!b->load(normal, pressed, disabled)) {
        return nullptr;
    }
    return b;
}

bool Button::load(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    auto n = Scale9Sprite::create(normal);
    if (!n) {
        return false;
    }
    // A null here is no error: showState() tests each pointer and keeps the normal picture in view
    // instead.
    auto p = pressed.empty() ? nullptr : Scale9Sprite::create(pressed);
    auto d = disabled.empty() ? nullptr : Scale9Sprite::create(disabled);
    Size size = n->getOriginalSize();
    auto place = [this, size](std::unique_ptr<Scale9Sprite> s) -> Scale9Sprite* {
        if (!s) {
            return nullptr;
        }
        s->setAnchorPoint(Vec2(0, 0));
        if (!scale9_) {
            wholeStretch(s.get());
        }
        s->setContentSize(size);
        return addChild(std::move(s), 0);
    };
    normal_ = place(std::move(n));
    pressed_ = place(std::move(p));
    disabled_ = place(std::move(d));
    // The base version is enough, since place() has already sized the pictures and the title is
    // laid out next.
    Widget::setContentSize(size);
    layoutTitle();
    showState();
    return true;
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    for (Scale9Sprite* s : {normal_, pressed_, disabled_}) {
        if (!s) {
            continue;
        }
        if (on) {
            s->setCapInsets(Rect());  // the default middle third
        } else {
            wholeStretch(s);
        }
    }
}

void Button::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    for (Scale9Sprite* p : {normal_, pressed_, disabled_}) {
        if (p) {
            p->setContentSize(s);
        }
    }
    layoutTitle();
}

void Button::showState() {
    bool off = !isEnabled();
    // Disabled wins over highlighted, so the pressed picture cannot show on a disabled button.
    bool down = isHighlighted() && !off;
    if (normal_) {
        // Example: held down with no pressed picture, `!pressed_` is true and `!off` is true, so
        // the normal picture stays.
        normal_->setVisible((!down || !pressed_) && (!off || !disabled_));
    }
    if (pressed_) {
        pressed_->setVisible(down);
    }
    if (disabled_) {
        disabled_->setVisible(off);
    }
}

void Button::layoutTitle() {
    const Size& cs = getContentSize();
    Label* title = getTitleLabel();
    // The label's box equals the button's, so the alignment moves the text inside the button while
    // the centred anchor keeps the box in place.
    title->setDimensions(cs.width, cs.height);
    title->setAlignment(hAlign_, vAlign_);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(cs.width / 2, cs.height / 2);
}

void Button::setTitleColor(const Color3B& c) {
    getTitleLabel()->setColor(c);
}

Color3B Button::getTitleColor() const {
    return getTitleLabel()->getColor();
}

void Button::setTitleAlignment(TextHAlign h, TextVAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    layoutTitle();
}

void Button::describe(JsonWriter& out) const {
    out.field("text", getTitleText());
    out.field("pressed", isHighlighted());
}
