#include "platform/ui/widgets/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/json_writer.h"

ListView::ListView() {
    inner_ = addChild(Layout::create());
    setClippingEnabled(true);
    setTouchEnabled(true);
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
    float y = std::clamp(p.y, std::min(minInnerY(), 0.f), 0.f);
    Vec2 now(p.x, y);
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
    return (1 - inner_->getPosition().y / minY) * 100;
}

void ListView::jumpToPercentVertical(float percent) {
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
    float innerH = std::max(total, cs.height);
    inner_->setContentSize(Size(cs.width, innerH));
    float top = innerH;
    for (Widget* w : items_) {
        Rect box = w->getBoundingBox();
        Vec2 a = w->getAnchorPoint();
        float bw = box.size.width, bh = box.size.height;
        float x = gravity_ == Gravity::Left    ? a.x * bw
                  : gravity_ == Gravity::Right ? cs.width - (1 - a.x) * bw
                                               : cs.width / 2 + (a.x - 0.5f) * bw;
        w->setPosition(x, top - bh + a.y * bh);
        top -= bh + margin_;
    }
    float minY = std::min(minInnerY(), 0.f);
    inner_->setPosition(Vec2(0, std::clamp(minY + std::max(fromTop, 0.f), minY, 0.f)));
}

bool ListView::onTouchBegan(const Touch& touch) {
    Widget::onTouchBegan(touch);
    scrollTouch(TouchEventType::Began, this, touch);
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
                dragFrom_ = p;
                innerFrom_ = inner_->getPosition().y;
                if (sender && sender != this) {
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
}
