/*
 * Queues messages and keeps a box for the front one under a root node made on first use.
 * Dismissing, a new size or a new look empties that root and builds the front message's box again.
 * Touch ids are kept apart from the queue, so a touch outlives the box it began on.
 */
#include "platform/ui/core/message_overlay.h"

#include "platform/ui/core/display.h"

void MessageOverlay::show(const std::string& text, const std::string& title) {
    if (observer_) {
        observer_(text, title);
    }
    queued_.push_back({text, title});
    // Later messages only wait in the queue; dismiss builds their box when they reach the front.
    if (queued_.size() == 1) {
        if (!root_) {
            root_ = std::make_unique<Node>();
            root_->onEnter();
        }
        addBox();
    }
}

bool MessageOverlay::dismiss() {
    if (queued_.empty()) {
        return false;
    }
    queued_.pop_front();
    root_->removeAllChildren();
    if (!queued_.empty()) {
        addBox();
    }
    return true;
}

void MessageOverlay::layOut() {
    // The box covers the window: build it again at the new size.
    if (!queued_.empty()) {
        root_->removeAllChildren();
        addBox();
    }
}

void MessageOverlay::setLook(const MessageBoxLook& look) {
    if (!(look == look_)) {
        look_ = look;
        layOut();
    }
}

void MessageOverlay::clear() {
    queued_.clear();
    boxTouches_.clear();
    root_.reset();
}

void MessageOverlay::touchesBegan(const Touches& t) {
    for (const Touch& x : t) {
        boxTouches_.insert(x.id);
    }
}

bool MessageOverlay::forgetTouches(const Touches& t) {
    bool boxTap = false;
    for (const Touch& x : t) {
        // The erase runs for each touch, even after a match, so no id stays behind.
        boxTap |= boxTouches_.erase(x.id) > 0;
    }
    return boxTap;
}

void MessageOverlay::addBox() {
    const Pending& m = queued_.front();
    if (factory_) {
        if (std::unique_ptr<Node> box =
                factory_(m.text, m.title, display_.getSizeInPixels(), look_)) {
            root_->addChild(std::move(box));
        }
    }
}
