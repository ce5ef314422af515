/*
 * Routes what the backend reports, such as frames, touches, keys and typed text, to one running
 * scene or to the modal message box above it. A shown box is asked first in the input methods for
 * touches, keys, hover and wheel, and what it lets through goes to the dispatcher with the scene
 * as root. Scenes and nodes that leave are parked in `pendingRelease_` and destroyed at the end of
 * `step`, so handlers still on the stack keep valid pointers. The file-level `instance` is set by
 * the constructor and cleared by the `Installation` member's destructor.
 */
#include "platform/ui/core/director.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/environment.h"
#include "platform/base/main_queue.h"
#include "platform/base/message_box.h"

namespace {
// The installed director.
Director* instance = nullptr;
}  // namespace

Director* Director::getInstance() {
    // The constructor stores itself in `instance`, so the result of `new` is used only to set the
    // flag that lets destroyInstance() delete it.
    if (!instance) {
        (new Director())->madeOnFirstUse_ = true;
    }
    return instance;
}

Director* Director::peek() {
    return instance;
}

void Director::destroyInstance() {
    if (instance && instance->madeOnFirstUse_) {
        delete instance;
    }
}

Director::Installation::~Installation() {
    if (installed) {
        instance = nullptr;
    }
}

Director::Director() : handlerEnvironment_(Environment::current()) {
    // With a director already installed, this one leaves `instance` alone, and its `installed`
    // stays false so that its end doesn't clear the other's entry.
    if (!instance) {
        instance = this;
        installation_.installed = true;
    }
    replacedHandler_ = std::exchange(
        handlerEnvironment_.messageBox, [](const std::string& text, const std::string& title) {
            Director::getInstance()->getMessageOverlay().show(text, title);
        });
}

Director::~Director() {
    // The old handler returns first, so a message raised during the teardown doesn't open a box on
    // the dying overlay.
    handlerEnvironment_.messageBox = std::move(replacedHandler_);
    messages_.clear();
    focusNode_ = nullptr;
    focusTarget_ = nullptr;
    if (scene_) {
        scene_->onExit();
    }
    scene_.reset();
    pendingRelease_.clear();
    // The last made first: a later object may use an earlier one as it goes.
    while (!context_.empty()) {
        // The slot leaves the list before it is destroyed, so a destructor that calls
        // `context<T>()` finds a consistent list; anything it adds is taken by the next round.
        std::unique_ptr<Slot> slot = std::move(context_.back().second);
        context_.pop_back();
        slot.reset();
    }
}

void Director::installScene(std::unique_ptr<Scene> scene) {
    if (scene_) {
        scene_->onExit();
        // The old scene is parked, not destroyed, because the call may come from one of its own
        // handlers.
        pendingRelease_.push_back(std::move(scene_));
    }
    dispatcher_.reset();
    scene_ = std::move(scene);
    if (scene_) {
        scene_->markMoved();
        scene_->onEnter();
    }
    display_.damageAll();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    installScene(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    installScene(std::move(scene));
}

void Director::setWinSizeInPixels(const Size& s) {
    if (!display_.setSizeInPixels(s)) {
        return;
    }
    if (scene_) {
        scene_->setContentSize(s);
    }
    messages_.layOut();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) {
        interval_ = seconds;
    }
}

void Director::step(float dt) {
    // A negative `dt` adds nothing, so the sum can't go back; a `dt` of 1/60 adds 16667.
    frameMicros_ += std::max<int64_t>(0, std::llround(static_cast<double>(dt) * 1e6));
    MainQueue::drain();
    scheduler_.tick(dt);
    releasePending();
}

void Director::releasePending() {
    // Destructors may remove further nodes: repeat until none are left.
    while (!pendingRelease_.empty()) {
        // The batch is moved out so that a destructor calling releaseLater() appends to the
        // member, not to the vector being cleared.
        auto batch = std::move(pendingRelease_);
        pendingRelease_.clear();
        batch.clear();
    }
}

void Director::releaseLater(std::unique_ptr<Node> node) {
    pendingRelease_.push_back(std::move(node));
}

void Director::touchesBegan(const Touches& t) {
    if (messages_.isShown()) {
        messages_.touchesBegan(t);
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Began, t);
}

void Director::touchesMoved(const Touches& t) {
    if (messages_.isShown()) {
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Moved, t);
}

void Director::touchesEnded(const Touches& t) {
    // Asked before the box check so that the touches are forgotten whether or not a box is shown.
    const bool boxTap = messages_.forgetTouches(t);
    if (messages_.isShown()) {
        // Only a tap that began on the box dismisses it, not the end of the stroke that
        // brought the box up.
        if (boxTap) {
            messages_.dismiss();
        }
        // A stroke begun before the box came up ends as cancelled, so the scene's listeners let go
        // of it without acting on a tap.
        dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Cancelled, t);
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Ended, t);
}

void Director::touchesCancelled(const Touches& t) {
    messages_.forgetTouches(t);
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Cancelled, t);
}

void Director::keyReleased(KeyCode key) {
    if (key == KeyCode::Back && messages_.isShown()) {
        messages_.dismiss();
        return;
    }
    dispatcher_.dispatchKey(scene_.get(), key, true);
}

void Director::pointerHovered(const MouseEvent& e) {
    if (!messages_.isShown()) {
        dispatcher_.dispatchHover(scene_.get(), e);
    }
}

bool Director::mouseWheel(const MouseEvent& e) {
    return !messages_.isShown() && dispatcher_.dispatchWheel(scene_.get(), e);
}

bool Director::keyPressed(const KeyEvent& e) {
    if (messages_.isShown() && e.code == KeyCode::Enter) {
        // The box's one button, "OK", is its default.
        return messages_.dismiss();
    }
    if (focusTarget_ || messages_.isShown()) {
        return false;
    }
    return dispatcher_.dispatchKeyDown(scene_.get(), e);
}

void Director::setTextInputFocus(Node* node, TextInputTarget* target) {
    focusNode_ = node;
    // A null node clears the target too, so text is never sent to a target without a focused node.
    focusTarget_ = node ? target : nullptr;
}

bool Director::insertText(const std::string& utf8) {
    if (!focusTarget_) {
        return false;
    }
    focusTarget_->insertText(utf8);
    return true;
}

bool Director::deleteBackward() {
    if (!focusTarget_) {
        return false;
    }
    focusTarget_->deleteBackward();
    return true;
}

bool Director::enterPressed() {
    if (!focusTarget_) {
        return false;
    }
    focusTarget_->enterPressed();
    return true;
}
