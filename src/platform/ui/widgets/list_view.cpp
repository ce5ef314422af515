/*
 * Stacks rows inside a taller inner container and scrolls by moving that container. Changes to the
 * rows, margin or gravity end in doLayout(), which sizes the container and places the rows from
 * the top. Drags, the wheel and the arrow keys all go through setInnerContainerPosition(), which
 * limits the movement and tells the delegate. Touches on the list itself and those reported for
 * its items meet in scrollTouch(), which decides when a touch becomes a drag. Enter sends a
 * made-up tap through the director, so it takes the path of a real touch.
 */
#include "platform/ui/widgets/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"

namespace {

// A touch id of its own for the tap Enter makes, apart from the mouse's and the fingers'.
constexpr int kKeyTapId = 97;

// The widget a tap on a row aims at: the outermost visible widget inside the row that takes
// touches (the page's node, the button, the option's box); the row itself when none
// inside does.
Widget* tapTarget(Widget* row) {
    // Searches level by level, so a shallow widget wins over a deeper one and an earlier child
    // over a later one at the same depth. Hidden nodes are skipped with all they contain, but a
    // disabled widget's children are still searched.
    std::vector<Node*> level{row};
    while (!level.empty()) {
        std::vector<Node*> next;
        for (Node* n : level) {
            for (const auto& child : n->getChildren()) {
                if (!child->isVisible()) {
                    continue;
                }
                auto* w = dynamic_cast<Widget*>(child.get());
                if (w != nullptr && w->isTouchEnabled() && w->isEnabled()) {
                    return w;
                }
                next.push_back(child.get());
            }
        }
        level = std::move(next);
    }
    return row;
}

}  // namespace

ListView::ListView() {
    inner_ = addChild(Layout::create());
    setClippingEnabled(true);
    setTouchEnabled(true);
    auto wheel = TouchListener::create();
    wheel->onWheel = [this](const MouseEvent& e) { return onWheel(e); };
    addTouchListener(std::move(wheel));
    auto keys = KeyListener::create();
    keys->onKeyDown = [this](const KeyEvent& e) { return onKey(e); };
    addKeyListener(std::move(keys));
    doLayout();
}

ListView::~ListView() = default;

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

Widget* ListView::pushBackCustomItem(std::unique_ptr<Widget> item) {
    return insertCustomItem(std::move(item), items_.size());
}

// An index past the end appends. The inner container owns the row; items_ holds plain pointers,
// and its order alone decides the stacking.
Widget* ListView::insertCustomItem(std::unique_ptr<Widget> item, size_t index) {
    if (!item) {
        return nullptr;
    }
    Widget* raw = inner_->addChild(std::move(item));
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), raw);
    doLayout();
    return raw;
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) {
        return;
    }
    Widget* w = items_[index];
    // The pointer leaves items_ before the row is removed from its parent, so the list holds no
    // pointer to a removed row when the layout runs.
    items_.erase(items_.begin() + static_cast<long>(index));
    inner_->removeChild(w);
    doLayout();
}

void ListView::removeAllItems() {
    // Last first: each row then leaves the end of the children, with nothing to move up.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        inner_->removeChild(*it);
    }
    items_.clear();
    doLayout();
}

// The container's y with the top of the list in view: height 300 and inner height 1000 give -700.
float ListView::minInnerY() const {
    return getContentSize().height - inner_->getContentSize().height;
}

Size ListView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ListView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ListView::setInnerContainerPosition(Vec2 p) {
    // The lower bound is capped at 0 because std::clamp needs its bounds in order. With a range of
    // -700 to 0, a request for -800 gives -700.
    float y = std::clamp(p.y, std::min(minInnerY(), 0.f), 0.f);
    Vec2 now(p.x, y);
    // The delegate hears of real movement only, so pulling against an end of the list stays
    // silent.
    if (now == inner_->getPosition()) {
        return;
    }
    inner_->setPosition(now);
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

float ListView::getScrolledPercentVertical() const {
    float minY = minInnerY();
    if (minY >= 0) {
        return 0;  // everything fits: nothing to scroll
    }
    // With a lowest y of -700, y -700 gives 0, -350 gives 50 and 0 gives 100. The return above
    // also keeps a zero out of the division.
    return (1 - inner_->getPosition().y / minY) * 100;
}

void ListView::jumpToPercentVertical(float percent) {
    // A NaN would pass through std::clamp unchanged. Infinities also go to the top here, not to
    // the nearest end.
    if (!std::isfinite(percent)) {
        percent = 0;
    }
    percent = std::clamp(percent, 0.f, 100.f);
    float minY = std::min(minInnerY(), 0.f);
    setInnerContainerPosition(Vec2(0, minY * (1 - percent / 100)));
}

void ListView::doLayout() {
    if (!inner_) {
        return;
    }
    const Size& cs = getContentSize();
    // Keep the distance scrolled from the top while the content changes.
    float fromTop = inner_->getPosition().y - minInnerY();
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        total += items_[i]->getBoundingBox().size.height + (i > 0 ? margin_ : 0);
    }
    // Never lower than the list, so a few short rows still start at the top and leave the free
    // space below them.
    float innerH = std::max(total, cs.height);
    inner_->setContentSize(Size(cs.width, innerH));
    float top = innerH;
    for (Widget* w : items_) {
        Rect box = w->getBoundingBox();
        Vec2 a = w->getAnchorPoint();
        float bw = box.size.width, bh = box.size.height;
        // Each case places the row's edge or middle and then corrects for its anchor. A row 100
        // wide with anchor 0.5 in a list 300 wide gets x 50, 250 or 150 for left, right or centre.
        float x = gravity_ == Gravity::Left    ? a.x * bw
                  : gravity_ == Gravity::Right ? cs.width - (1 - a.x) * bw
                                               : cs.width / 2 + (a.x - 0.5f) * bw;
        // From top 1000, a row 50 high with anchor 0.5 gets y 975. With a margin of 10 the next
        // row starts at 940.
        w->setPosition(x, top - bh + a.y * bh);
        top -= bh + margin_;
    }
    float minY = std::min(minInnerY(), 0.f);
    inner_->setPosition(Vec2(0, std::clamp(minY + std::max(fromTop, 0.f), minY, 0.f)));
    if (focused_ >= static_cast<int>(items_.size())) {
        focused_ = -1;
    }
    // Rows may have moved or gone, so an existing frame is redrawn or hidden.
    if (focusFrame_ != nullptr) {
        showFocus();
    }
}

bool ListView::onTouchBegan(const Touch& touch) {
    Widget::onTouchBegan(touch);
    scrollTouch(TouchEventType::Began, this, touch);
    // Accepts the touch whatever the base class answered, so a drag can also start on the list
    // itself.
    return true;
}

void ListView::onTouchMoved(const Touch& touch) {
    scrollTouch(TouchEventType::Moved, this, touch);
    Widget::onTouchMoved(touch);
}

void ListView::onTouchEnded(const Touch& touch) {
    scrollTouch(TouchEventType::Ended, this, touch);
    Widget::onTouchEnded(touch);
}

void ListView::onTouchCancelled(const Touch& touch) {
    scrollTouch(TouchEventType::Canceled, this, touch);
    Widget::onTouchCancelled(touch);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    scrollTouch(type, sender, touch);
}

// Follows one finger, the last that began. Movement up to the threshold is ignored, so a slightly
// unsteady tap still reaches the item.
void ListView::scrollTouch(TouchEventType type, Widget* sender, const Touch& touch) {
    switch (type) {
        case TouchEventType::Began:
            // The list and an item may both report the same finger: either starts afresh.
            scrollId_ = touch.id;
            dragging_ = false;
            dragFrom_ = touch.getLocation();
            innerFrom_ = inner_->getPosition().y;
            break;
        case TouchEventType::Moved: {
            if (touch.id != scrollId_) {
                return;
            }
            Vec2 p = touch.getLocation();
            if (!dragging_) {
                if (std::fabs(p.y - dragFrom_.y) <= kDragThreshold) {
                    return;
                }
                dragging_ = true;
                // The drag is measured from here, not from the first touch, so the rows do not
                // jump by the threshold. A finger from 100 to 112 starts the drag without moving
                // anything; going on to 120 moves the container by 8.
                dragFrom_ = p;
                innerFrom_ = inner_->getPosition().y;
                if (sender && sender != this) {
                    // Done once, when the drag starts, so that letting go after scrolling does not
                    // count as a tap on the item.
                    sender->cancelTouch();
                }
            }
            setInnerContainerPosition(Vec2(0, innerFrom_ + (p.y - dragFrom_.y)));
            break;
        }
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            if (touch.id == scrollId_) {
                scrollId_ = -1;
                dragging_ = false;
            }
            break;
    }
}

void ListView::describe(JsonWriter& out) const {
    out.field("percent", getScrolledPercentVertical());
    if (focused_ >= 0) {
        out.field("focused", focused_);
    }
}

// --- mouse and keys

float ListView::wheelStep() const {
    // At least 40, so small lists still move noticeably: a height of 300 gives 40, and 800 gives
    // 100.
    return std::max(4 * kDragThreshold, getContentSize().height / 8);
}

bool ListView::onWheel(const MouseEvent& e) {
    if (!isTouchEnabled() || !hitTest(e.location)) {
        return false;
    }
    // Turned away from the user: the rows above come into view.
    const Vec2 p = inner_->getPosition();
    // A positive wheel value lowers y towards the top position: one step of 40 takes -500 to -540.
    // The event counts as handled even when the list is already at its end.
    setInnerContainerPosition(Vec2(p.x, p.y - e.wheel * wheelStep()));
    return true;
}

bool ListView::onKey(const KeyEvent& e) {
    if (items_.empty() || !isTouchEnabled()) {
        return false;
    }
    if (e.code == KeyCode::Up || e.code == KeyCode::Down) {
        const int n = static_cast<int>(items_.size());
        int next = focused_;
        // Without a focus, either arrow only picks a row in view instead of moving from one.
        if (focused_ < 0 || focused_ >= n) {
            // The first row at least partly shown.
            next = 0;
            // Inner y of the list's upper edge: height 300 and y -500 give 800. Rows run
            // downwards, so the first whose bottom is below that edge is the one wanted.
            const float top = getContentSize().height - inner_->getPosition().y;
            for (int i = 0; i < n; ++i) {
                if (items_[static_cast<size_t>(i)]->getBoundingBox().minY() < top) {
                    next = i;
                    break;
                }
            }
        } else {
            // The focus stops at the first and last row and does not wrap round.
            next = std::clamp(focused_ + (e.code == KeyCode::Down ? 1 : -1), 0, n - 1);
        }
        setFocusedIndex(next);
        scrollToItem(static_cast<size_t>(next));
        return true;
    }
    if (e.code == KeyCode::Enter) {
        return activateFocused();
    }
    return false;
}

void ListView::setFocusedIndex(int index) {
    focused_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    showFocus();
}

void ListView::scrollToItem(size_t index) {
    if (index >= items_.size()) {
        return;
    }
    // Inner y of the row's bottom and top; shown are inner y from -pos.y to -pos.y + height.
    const Rect box = items_[index]->getBoundingBox();
    const float h = getContentSize().height;
    const float y = inner_->getPosition().y;
    float shownBottom = -y, shownTop = -y + h;
    float ny = y;
    // With height 300 and y -500, inner y 500 to 800 is shown. A row from 820 to 870 moves y to
    // -570, and one from 450 to 490 moves it to -450. A row taller than the list is aligned by its
    // top, so its beginning is seen.
    if (box.maxY() > shownTop || box.size.height > h) {
        ny = h - box.maxY();
    } else if (box.minY() < shownBottom) {
        ny = -box.minY();
    }
    setInnerContainerPosition(Vec2(inner_->getPosition().x, ny));
}

bool ListView::activateFocused() {
    if (focused_ < 0 || focused_ >= static_cast<int>(items_.size())) {
        return false;
    }
    // Scrolling comes first because the tap's world position is computed from where the row then
    // stands.
    scrollToItem(static_cast<size_t>(focused_));
    Widget* target = tapTarget(items_[static_cast<size_t>(focused_)]);
    if (target == nullptr) {
        return true;
    }
    const Size& cs = target->getContentSize();
    Touch t;
    t.id = kKeyTapId;
    t.location = t.previousLocation = t.startLocation =
        target->convertToWorldSpace(Vec2(cs.width / 2, cs.height / 2));
    const float winH = Director::getInstance()->getWinSizeInPixels().height;
    // View coordinates count y from the opposite edge, hence the subtraction from the window
    // height.
    t.viewLocation = t.previousViewLocation = Vec2(t.location.x, winH - t.location.y);
    Director* d = Director::getInstance();
    // Both events carry the same position with no move between them, so the list cannot take the
    // tap for a drag.
    d->touchesBegan({t});
    d->touchesEnded({t});
    return true;
}

void ListView::showFocus() {
    if (focused_ < 0 || focused_ >= static_cast<int>(items_.size())) {
        if (focusFrame_ != nullptr) {
            focusFrame_->setVisible(false);
        }
        return;
    }
    if (focusFrame_ == nullptr) {
        // Created on first use. As a child of the inner container the frame scrolls with the rows,
        // and since it is not in items_ it is neither stacked nor removed with them.
        focusFrame_ = inner_->addChild(DrawNode::create(3), 1000);
    }
    const Rect box = items_[static_cast<size_t>(focused_)]->getBoundingBox();
    focusFrame_->clear();
    // The frame takes its height from the row but its width from the list, so narrow rows get a
    // full-width frame too.
    focusFrame_->drawRect(Vec2(1.5f, box.minY() + 1.5f),
                          Vec2(getContentSize().width - 1.5f, box.maxY() - 1.5f),
                          Color4F(1, 0.85f, 0.2f, 1));
    focusFrame_->setVisible(true);
}
