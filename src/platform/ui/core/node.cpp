/*
 * Keeps the tree of nodes: ownership, sibling order, transforms, timers and redraw marks. Children
 * sit in one vector sorted by z-order and arrival, and both insertion and reordering must keep it
 * so. Changes set flags on the node and then flag its ancestors, which lets a tree walk find what
 * changed. Removal runs in a fixed order: the drawn area is reported, the child leaves the vector,
 * it exits, and only then loses its parent.
 */
#include "platform/ui/core/node.h"

#include <algorithm>

#include "platform/ui/core/director.h"

Node::Node() = default;

// The scheduler and the text focus hold plain pointers to the node, so both are cleared before its
// memory goes. This is skipped when no director exists.
Node::~Node() {
    if (Director* d = Director::peek()) {
        d->getScheduler().unscheduleAll(this);
        if (d->getTextInputFocusNode() == this) {
            d->setTextInputFocus(nullptr, nullptr);
        }
    }
}

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder, int tag) {
    if (!child || child->parent_ != nullptr) {
        return;
    }
    child->zOrder_ = zOrder;
    if (tag != kNoTag) {
        child->tag_ = tag;
    }
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    Node* raw = child.get();
    insertSorted(std::move(child));
    // Needs the parent link set above, since the marks climb through it to the ancestors. The raw
    // pointer is used because ownership has already moved into the vector.
    raw->markMoved();
    if (running_) {
        raw->onEnter();
    }
    onChildrenChanged();
}

void Node::insertSorted(std::unique_ptr<Node> child) {
    // With z-orders 0, 0, 5, a new child of z-order 0 has the highest arrival number and lands at
    // index 2, after its equals and before the 5.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child,
                                [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                                    return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_
                                                                    : a->arrival_ < b->arrival_;
                                });
    children_.insert(pos, std::move(child));
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    // From the back: lists take their rows away last first, so the search ends at once.
    auto rit = std::find_if(children_.rbegin(), children_.rend(),
                            [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (rit == children_.rend()) {
        return nullptr;
    }
    // A reverse iterator's base points one past its element, so stepping once more gives the
    // forward iterator of the child itself.
    auto it = std::next(rit).base();
    // Must come while the subtree still knows where it was drawn; otherwise the vacated area would
    // not be reported for repainting.
    child->damageSubtree();
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The child is already out of the vector here but still has its parent, so an onExit override
    // can reach it.
    if (owned->running_) {
        owned->onExit();
    }
    owned->parent_ = nullptr;
    markChildDirty();
    onChildrenChanged();
    return owned;
}

void Node::removeChild(Node* child) {
    std::unique_ptr<Node> owned = detachChild(child);
    if (!owned) {
        return;
    }
    // Handing the node to the director keeps it alive while its own callback may still be running.
    // Without a director it is destroyed on return.
    if (Director* d = Director::peek()) {
        d->releaseLater(std::move(owned));
    }
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) {
        removeChild(c);
    }
}

void Node::removeAllChildren() {
    while (!children_.empty()) {
        removeChild(children_.back().get());
    }
}

void Node::removeFromParent() {
    if (parent_) {
        parent_->removeChild(this);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

// The arrival number is kept, so a node sent to another z-order and back returns to its old place.
// If A came before B, both at 0, then A going to 5 and back to 0 is again before B.
void Node::setLocalZOrder(int z) {
    if (z == zOrder_) {
        return;
    }
    zOrder_ = z;
    if (parent_) {
        std::stable_sort(parent_->children_.begin(), parent_->children_.end(),
                         [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                             return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_
                                                             : a->arrival_ < b->arrival_;
                         });
    }
    markMoved();
}

void Node::setPosition(Vec2 p) {
    if (p == position_) {
        return;
    }
    position_ = p;
    markMoved();
}

void Node::setContentSize(const Size& s) {
    if (s == contentSize_) {
        return;
    }
    contentSize_ = s;
    markMoved();
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) {
        return;
    }
    anchor_ = a;
    markMoved();
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) {
        return;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    markMoved();
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Xform Node::nodeToParentTransform() const {
    // The anchor point lands on the position. For width 100, x scale 2, anchor 0.5 and position
    // 300 the offset is 300 - 2 * 0.5 * 100 = 200, so the node spans 200 to 400 in its parent.
    return {scaleX_, scaleY_, position_.x - scaleX_ * anchor_.x * contentSize_.width,
            position_.y - scaleY_ * anchor_.y * contentSize_.height};
}

Xform Node::nodeToWorldTransform() const {
    Xform x = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        x = p->nodeToParentTransform().then(x);
    }
    return x;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().applyInverse(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

void Node::setVisible(bool v) {
    if (v == visible_) {
        return;
    }
    visible_ = v;
    markMoved();
}

void Node::setOpacity(uint8_t o) {
    if (o == opacity_) {
        return;
    }
    opacity_ = o;
    markMoved();
}

void Node::setColor(const Color3B& c) {
    if (c == color_) {
        return;
    }
    color_ = c;
    // Colour is not passed down to children, so the node is marked dirty without the moved flag
    // that would redo its subtree, unlike opacity.
    invalidate();
}

void Node::scheduleUpdate() {
    // The fixed key makes a second call replace the first timer instead of updating twice a frame.
    schedule([this](float dt) { update(dt); }, 0, "__update");
}

void Node::unscheduleUpdate() {
    unschedule("__update");
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance()->getScheduler().schedule(this, std::move(fn), interval, false, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::getInstance()->getScheduler().schedule(this, std::move(fn), delay, true, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::peek()) {
        d->getScheduler().unschedule(this, key);
    }
}

void Node::pause() {
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> l) {
    l->owner_ = this;
    touchListeners_.push_back(std::move(l));
    return touchListeners_.back().get();
}

KeyListener* Node::addKeyListener(std::unique_ptr<KeyListener> l) {
    keyListeners_.push_back(std::move(l));
    return keyListeners_.back().get();
}

void Node::onEnter() {
    running_ = true;
    for (auto& c : children_) {
        c->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    // A detached node may live on, so focus is dropped here and not only in the destructor.
    if (Director* d = Director::peek(); d && d->getTextInputFocusNode() == this) {
        d->setTextInputFocus(nullptr, nullptr);
    }
    for (auto& c : children_) {
        c->onExit();
    }
}

void Node::invalidate() {
    render_.dirty = true;
    markChildDirty();
}

void Node::markMoved() {
    render_.moved = true;
    render_.dirty = true;
    markChildDirty();
}

void Node::markChildDirty() {
    // Stops at the first flagged ancestor, counting on everything above it being flagged too. Code
    // that clears these flags must keep that rule, or changes below would go unnoticed.
    for (Node* p = parent_; p != nullptr && !p->render_.childDirty; p = p->parent_) {
        p->render_.childDirty = true;
    }
    // A root has no ancestor to carry the mark, so it flags itself.
    if (parent_ == nullptr) {
        render_.childDirty = true;
    }
}

void Node::damageSubtree() {
    if (Director* d = Director::peek()) {
        damageSubtree(d->getDisplay());
    }
}

// Depth first, the node before its children and the last child first (the order of a stack
// walk), without a stack of our own.
void Node::damageSubtree(Display& d) {
    if (render_.drawn) {
        d.addDamage(render_.drawnBounds);
        // Cleared so that the same rectangle is not reported twice.
        render_.drawn = false;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        (*it)->damageSubtree(d);
    }
}

Scene::Scene() {
    // The size is read once, when the scene is built.
    Size s = Director::getInstance()->getWinSizeInPixels();
    setContentSize(s);
}
