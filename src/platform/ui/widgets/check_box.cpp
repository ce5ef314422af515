/*
 * Stacks up to three backgrounds and two crosses as child sprites and picks the visible ones from
 * the enabled, highlighted and selected state. create() needs a background and a cross; the other
 * pictures are optional and the basic ones stand in for them. A release flips the selection and
 * reports it, while setSelected() changes it silently.
 */
#include "platform/ui/widgets/check_box.h"

#include "platform/base/json_writer.h"
#include "platform/ui/draw/sprite.h"

CheckBox::CheckBox() {
    setTouchEnabled(true);
}

CheckBox::~CheckBox() = default;

std::unique_ptr<CheckBox> CheckBox::create(const std::string& background,
                                           const std::string& backgroundPressed,
                                           const std::string& cross,
                                           const std::string& backgroundDisabled,
                                           const std::string& crossDisabled) {
    auto bg = Sprite::create(background);
    auto mark = Sprite::create(cross);
    if (!bg || !mark) {
        return nullptr;
    }
    auto box = std::make_unique<CheckBox>();
    // Read before bg is moved into the box below.
    Size size = bg->getContentSize();
    auto place = [&box](std::unique_ptr<Sprite> s, int z) -> Sprite* {
        if (!s) {
            return nullptr;
        }
        return box->addChild(std::move(s), z);
    };
    box->background_ = place(std::move(bg), 0);
    box->backgroundPressed_ =
        place(backgroundPressed.empty() ? nullptr : Sprite::create(backgroundPressed), 0);
    box->backgroundDisabled_ =
        place(backgroundDisabled.empty() ? nullptr : Sprite::create(backgroundDisabled), 0);
    // Crosses get z 1 to lie above the backgrounds at z 0.
    box->cross_ = place(std::move(mark), 1);
    box->crossDisabled_ = place(crossDisabled.empty() ? nullptr : Sprite::create(crossDisabled), 1);
    // Has to follow the placing, because the override scales and centres the sprites through the
    // pointers just set.
    box->setContentSize(size);
    box->showState();
    return box;
}

void CheckBox::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    for (Sprite* p :
         {background_, backgroundPressed_, cross_, backgroundDisabled_, crossDisabled_}) {
        if (!p) {
            continue;
        }
        const Size& o = p->getContentSize();
        // A 20 by 20 picture in a 40 by 30 box gets scales 2 and 1.5. An empty dimension keeps
        // scale 1 to avoid dividing by zero.
        p->setScale(o.width > 0 ? s.width / o.width : 1, o.height > 0 ? s.height / o.height : 1);
        p->setPosition(s.width / 2, s.height / 2);
    }
}

void CheckBox::setSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    showState();
}

void CheckBox::onReleased() {
    selected_ = !selected_;
    showState();
    // Called last, so the callback sees the new selection and matching pictures.
    if (callback_) {
        callback_(this, selected_ ? EventType::Selected : EventType::Unselected);
    }
}

void CheckBox::showState() {
    bool off = !isEnabled();
    // Counts as down just when a pressed picture exists; otherwise hiding the normal background
    // would leave nothing behind the cross.
    bool down = isHighlighted() && !off && backgroundPressed_;
    bool offLook = off && backgroundDisabled_;
    if (background_) {
        background_->setVisible(!down && !offLook);
    }
    if (backgroundPressed_) {
        backgroundPressed_->setVisible(down);
    }
    if (backgroundDisabled_) {
        backgroundDisabled_->setVisible(offLook);
    }
    // The cross chooses its disabled look independently of the background, so either disabled
    // picture may be missing without affecting the other.
    bool crossOff = off && crossDisabled_;
    if (cross_) {
        cross_->setVisible(selected_ && !crossOff);
    }
    if (crossDisabled_) {
        crossDisabled_->setVisible(selected_ && crossOff);
    }
}

void CheckBox::describe(JsonWriter& out) const {
    out.field("selected", selected_);
}
