/*
 * Shows an idle picture that a finger can drag, swapping it for a highlighted one while the drag
 * lasts. create() builds both sprites and the touch listener; began() decides whether the touch is
 * taken and sets active_, and movedBy() and ended() do nothing without it. The master hears of
 * each step of a drag but not of the jump home.
 */
#include "screen/drag_control.h"

#include <cmath>

#include "kit/png_helper.h"
#include "platform/ui/draw/sprite.h"

std::unique_ptr<DragControl> DragControl::create(DragControlMaster* master, long size,
                                                 const std::string& picture,
                                                 const std::string& highlight, Vec2 position,
                                                 uint8_t opacity, uint8_t highlightOpacity) {
    PngHelper png;
    auto idle = png.createSprite(size, picture);
    auto dragged = png.createSprite(size, highlight);
    if (!idle || !dragged) {
        return nullptr;
    }
    // A picture found only at a larger size (64 for a 48-pixel control) is shown at `size`,
    // so that a control placed half its size from a window corner lies wholly inside.
    for (Sprite* sprite : {idle.get(), dragged.get()}) {
        const float w = sprite->getContentSize().width * sprite->getScale();
        // Shrinks, never enlarges: a 64-pixel sprite at scale 1 for size 48 gets scale 0.75. A
        // size of 0 or less leaves the sprites as they are.
        if (size > 0 && w > static_cast<float>(size)) {
            sprite->setScale(sprite->getScale() * static_cast<float>(size) / w);
        }
    }
    auto control = std::make_unique<DragControl>();
    control->master_ = master;
    idle->setOpacity(opacity);
    dragged->setOpacity(highlightOpacity);
    dragged->setVisible(false);
    control->picture_ = control->addChild(std::move(idle));
    control->highlight_ = control->addChild(std::move(dragged));
    control->home_ = position;
    control->setPosition(position);

    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    // The lambdas hold a plain pointer to the control, which also receives the listener.
    DragControl* self = control.get();
    listener->onTouchesBegan = [self](const Touches& t) { return self->began(t); };
    listener->onTouchesMoved = [self](const Touches& t) { self->movedBy(t); };
    listener->onTouchesEnded = [self](const Touches&) { self->ended(); };
    listener->onTouchesCancelled = [self](const Touches&) { self->ended(); };
    control->addTouchListener(std::move(listener));
    return control;
}

bool DragControl::began(const Touches& touches) {
    if (touches.empty()) {
        return false;
    }
    // The touch measured from the control's place on the screen.
    const Vec2 at = touches.front().getLocation() - convertToWorldSpace(Vec2(0, 0));
    const Size size = picture_->getContentSize();
    const float k = picture_->getScale();
    // The picture is taken as centred on the control's origin: at 48 pixels, touches up to 24 away
    // on either axis hit it.
    if (std::fabs(at.x) <= size.width * k / 2 && std::fabs(at.y) <= size.height * k / 2) {
        active_ = true;
        picture_->setVisible(false);
        highlight_->setVisible(true);
        return true;
    }
    active_ = false;
    picture_->setVisible(true);
    return false;
}

void DragControl::movedBy(const Touches& touches) {
    if (!active_) {
        return;
    }
    for (const Touch& t : touches) {
        // Steps are relative, so the picture keeps its distance to the finger instead of jumping
        // its centre under it.
        const Vec2 delta = t.getLocation() - t.getPreviousLocation();
        setPosition(getPosition() + delta);
        if (master_ != nullptr) {
            master_->moved(this, delta);
        }
    }
}

void DragControl::ended() {
    if (!active_) {
        return;
    }
    active_ = false;
    picture_->setVisible(true);
    highlight_->setVisible(false);
    // Lifting and cancelling both end here, so neither leaves the control away from home.
    setPosition(home_);
}
