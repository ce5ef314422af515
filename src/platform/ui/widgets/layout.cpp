/*
 * Gives containers a lower-left anchor and places their children again after a resize; the row box
 * fills in that placing step.
 */
#include "platform/ui/widgets/layout.h"

Layout::Layout() {
    setAnchorPoint(Vec2(0, 0));
}

Layout::~Layout() = default;

void Layout::setClippingEnabled(bool clip) {
    clipping_ = clip;
    markMoved();
}

void Layout::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    doLayout();
}

void HBox::doLayout() {
    float x = 0;
    float h = getContentSize().height;
    for (const auto& c : getChildren()) {
        Rect box = c->getBoundingBox();
        float w = box.size.width, ch = box.size.height;
        Vec2 a = c->getAnchorPoint();
        // The anchor share turns an edge into a position: at x 40, width 30 and anchor 0.5 give
        // 55.
        c->setPosition(x + a.x * w, (h - ch) / 2 + a.y * ch);
        x += w;
    }
}
