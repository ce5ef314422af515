/*
 * Appends widgets to the list as padded rows and remembers how far the list was scrolled. The
 * positions sit in the director's context under the list's tag, so a new list finds its
 * predecessor's position only if that one stored it and both carry the same tag.
 */
#include "kit/zub_scroll_view.h"

#include "platform/ui/core/director.h"

// An unknown tag is appended, so even a restore adds an entry. Appending to a deque keeps
// references to its elements valid, so a returned one survives later additions.
float& ZUBScrollView::ScrollPositions::at(int32_t tag) {
    for (auto& entry : byTag) {
        if (entry.first == tag) {
            return entry.second;
        }
    }
    byTag.emplace_back(tag, 0.0f);
    return byTag.back().second;
}

ZUBScrollView::ScrollPositions& ZUBScrollView::scrollPositions() {
    return Director::getInstance()->context<ScrollPositions>();
}

void ZUBScrollView::storeScrollPosition() {
    scrollPositions().at(getTag()) = getScrolledPercentVertical();
}

void ZUBScrollView::restoreScrollPosition() {
    jumpToPercentVertical(scrollPositions().at(getTag()));
}

void ZUBScrollView::addControl(std::unique_ptr<Widget> widget, float margin, int depth) {
    if (!widget) {
        return;
    }
    Size s = widget->getLayoutSize();
    float r = s.height + 2 * margin;
    auto row = Layout::create();
    row->setTouchEnabled(true);
    // Margins count here: height 40 with margin 4 gives r = 48, so depth 2 indents by 96.
    float indent = static_cast<float>(depth) * r;
    bool isLayout = dynamic_cast<Layout*>(widget.get()) != nullptr;
    widget->setPosition(indent + s.width / 2, isLayout ? 0 : r / 2);
    row->addChild(std::move(widget));
    row->setContentSize(Size(indent + s.width, r));
    pushBackCustomItem(std::move(row));
}

void ZUBScrollView::addRow(std::unique_ptr<Widget> widget, float margin, float indent) {
    if (!widget) {
        return;
    }
    Size s = widget->getLayoutSize();
    Vec2 a = widget->getAnchorPoint();
    auto row = Layout::create();
    row->setTouchEnabled(true);
    // A 100 x 40 widget with margin 4 and indent 10 goes to (60, 24) when anchored at its middle
    // and to (10, 4) when anchored at its lower-left corner; both cover the same area.
    widget->setPosition(indent + a.x * s.width, margin + a.y * s.height);
    row->addChild(std::move(widget));
    row->setContentSize(Size(indent + s.width, s.height + 2 * margin));
    pushBackCustomItem(std::move(row));
}
