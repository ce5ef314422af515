#include "platform/ui/core/director.h"

#include <deque>
#include <set>
#include <utility>

#include "platform/base/main_queue.h"
#include "platform/base/message_box.h"
#include "platform/ui/widgets/message_box_layer.h"

namespace {
Director* instance = nullptr;

struct PendingMessage {
    std::string text, title;
};
std::deque<PendingMessage>& queuedMessages() {
    static std::deque<PendingMessage> q;
    return q;
}
std::set<int>& boxTouches() {
    static std::set<int> s;
    return s;
}
MessageBox::Handler previousHandler;
}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

Director* Director::peek() {
    return instance;
}

void Director::destroyInstance() {
    delete instance;
    instance = nullptr;
}

Director::Director() {
    previousHandler = MessageBox::setHandler([](const std::string& text, const std::string& title) {
        Director::getInstance()->showMessage(text, title);
    });
}

Director::~Director() {
    MessageBox::setHandler(std::move(previousHandler));
    previousHandler = nullptr;
    queuedMessages().clear();
    boxTouches().clear();
    focusNode_ = nullptr;
    focusTarget_ = nullptr;
    if (scene_) {
        scene_->onExit();
    }
    scene_.reset();
    overlayRoot_.reset();
    pendingRelease_.clear();
}

void Director::installScene(std::unique_ptr<Scene> scene) {
    if (scene_) {
        scene_->onExit();
        pendingRelease_.push_back(std::move(scene_));
    }
    dispatcher_.reset();
    scene_ = std::move(scene);
    if (scene_) {
        scene_->markMoved();
        scene_->onEnter();
    }
    fullDamage_ = true;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    installScene(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    installScene(std::move(scene));
}

void Director::setWinSizeInPixels(const Size& s) {
    if (s == winSize_ || s.width <= 0 || s.height <= 0) {
        return;
    }
    winSize_ = s;
    fullDamage_ = true;
    if (scene_) {
        scene_->setContentSize(s);
    }
    // The message box covers the window: lay it out again.
    if (messageLayer_ && !queuedMessages().empty()) {
        overlayRoot_->removeAllChildren();
        auto& m = queuedMessages().front();
        messageLayer_ =
            overlayRoot_->addChild(std::make_unique<MessageBoxLayer>(m.text, m.title, winSize_));
    }
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) {
        interval_ = seconds;
    }
}

void Director::step(float dt) {
    MainQueue::drain();
    scheduler_.tick(dt);
    releasePending();
}

void Director::releasePending() {
    // Destructors may remove further nodes: repeat until none are left.
    while (!pendingRelease_.empty()) {
        auto batch = std::move(pendingRelease_);
        pendingRelease_.clear();
        batch.clear();
    }
}

void Director::releaseLater(std::unique_ptr<Node> node) {
    pendingRelease_.push_back(std::move(node));
}

void Director::touchesBegan(const Touches& t) {
    if (isMessageShown()) {
        for (const Touch& x : t) {
            boxTouches().insert(x.id);
        }
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Began, t);
}

void Director::touchesMoved(const Touches& t) {
    if (isMessageShown()) {
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Moved, t);
}

void Director::touchesEnded(const Touches& t) {
    bool boxTap = false;
    for (const Touch& x : t) {
        boxTap |= boxTouches().erase(x.id) > 0;
    }
    if (isMessageShown()) {
        // Only a tap that began on the box dismisses it, not the end of the stroke that
        // brought the box up.
        if (boxTap) {
            dismissMessage();
        }
        dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Cancelled, t);
        return;
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Ended, t);
}

void Director::touchesCancelled(const Touches& t) {
    for (const Touch& x : t) {
        boxTouches().erase(x.id);
    }
    dispatcher_.dispatchTouches(scene_.get(), TouchPhase::Cancelled, t);
}

void Director::keyReleased(KeyCode key) {
    if (key == KeyCode::Back && isMessageShown()) {
        dismissMessage();
        return;
    }
    dispatcher_.dispatchKey(scene_.get(), key, true);
}

void Director::pointerHovered(const MouseEvent& e) {
    if (!isMessageShown()) {
        dispatcher_.dispatchHover(scene_.get(), e);
    }
}

bool Director::mouseWheel(const MouseEvent& e) {
    return !isMessageShown() && dispatcher_.dispatchWheel(scene_.get(), e);
}

bool Director::keyPressed(const KeyEvent& e) {
    if (focusTarget_ || isMessageShown()) {
        return false;
    }
    return dispatcher_.dispatchKeyDown(scene_.get(), e);
}

void Director::setTextInputFocus(Node* node, TextInputTarget* target) {
    focusNode_ = node;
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

void Director::showMessage(const std::string& text, const std::string& title) {
    if (messageObserver_) {
        messageObserver_(text, title);
    }
    queuedMessages().push_back({text, title});
    if (queuedMessages().size() == 1) {
        if (!overlayRoot_) {
            overlayRoot_ = std::make_unique<Node>();
            overlayRoot_->onEnter();
        }
        messageLayer_ =
            overlayRoot_->addChild(std::make_unique<MessageBoxLayer>(text, title, winSize_));
    }
}

bool Director::isMessageShown() const {
    return !queuedMessages().empty();
}

bool Director::dismissMessage() {
    if (queuedMessages().empty()) {
        return false;
    }
    queuedMessages().pop_front();
    overlayRoot_->removeAllChildren();
    messageLayer_ = nullptr;
    if (!queuedMessages().empty()) {
        auto& m = queuedMessages().front();
        messageLayer_ =
            overlayRoot_->addChild(std::make_unique<MessageBoxLayer>(m.text, m.title, winSize_));
    }
    return true;
}

Node* Director::getOverlay() const {
    return overlayRoot_.get();
}

void Director::addDamage(const Rect& worldRect) {
    if (!worldRect.empty()) {
        damage_.push_back(worldRect);
    }
}

std::vector<Rect> Director::takeDamage() {
    return std::exchange(damage_, {});
}

bool Director::takeFullDamage() {
    return std::exchange(fullDamage_, false);
}
