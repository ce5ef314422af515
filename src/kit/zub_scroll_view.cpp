/*
 * Wraps widgets into rows of a scrolling list and keeps scroll positions in a static store keyed
 * by the view's tag. A view built again with the same tag can thus return to where the earlier one
 * stood, provided the position was stored first.
 */
#include "kit/zub_scroll_view.h"

std::deque<std::pair<int32_t, float>> ZUBScrollView::ScrollPosition::sps;

float& ZUBScrollView::ScrollPosition::instance(int32_t tag) {
    for (auto& entry : sps) {
        if (entry.first == tag) {
            return entry.second;
        }
    }
    // An unknown tag starts at 0, the value a first restore jumps to. Appending to a deque leaves
    // references to its earlier entries valid.
    sps.emplace_back(tag, 0.0f);
    return sps.back().second;
}

void ZUBScrollView::storeScrollPosition() {
    ScrollPosition::instance(getTag()) = getScrolledPercentVertical();
}

void ZUBScrollView::restoreScrollPosition() {
    jumpToPercentVertical(ScrollPosition::instance(getTag()));
}

void ZUBScrollView::addControl(std::unique_ptr<Widget> widget, float margin, int depth) {
    if (!widget) {
        return;
    }
    Size s = widget->getLayoutSize();
    float r = s.height + 2 * margin;
    auto row = Layout::create();
    row->setTouchEnabled(true);
    // Depth counts in row heights: height 40, margin 5 and depth 2 give r = 50 and an indent of
    // 100.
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
    // Allows for the widget's anchor, so its lower left corner lands at (indent, margin).
    widget->setPosition(indent + a.x * s.width, margin + a.y * s.height);
    row->addChild(std::move(widget));
    row->setContentSize(Size(indent + s.width, s.height + 2 * margin));
    pushBackCustomItem(std::move(row));
}
