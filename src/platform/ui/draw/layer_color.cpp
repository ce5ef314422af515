/*
 * Two nodes that paint their whole content size, one in a single colour and one as a vertical
 * gradient. Their bounds are exactly the painted rectangle, which the frame renderer relies on to
 * find what to redraw.
 */
#include "platform/ui/draw/layer_color.h"

#include "platform/ui/draw/draw_target.h"

LayerColor::LayerColor(const Color4B& color, float width, float height) : fill_(color) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(DrawTarget& t) {
    const Size& s = getContentSize();
    t.fillRect(Rect(0, 0, s.width, s.height), Color4F::from(fill_));
}

Rect LayerColor::contentBounds() const {
    const Size& s = getContentSize();
    return {0, 0, s.width, s.height};
}

LayerGradient::LayerGradient(const Color4B& start, const Color4B& end, float width, float height)
    : start_(start), end_(end) {
    setContentSize(Size(width, height));
}

void LayerGradient::draw(DrawTarget& t) {
    const Size& s = getContentSize();
    // The target takes the bottom colour first, hence end_ before start_.
    t.verticalGradient(Rect(0, 0, s.width, s.height), Color4F::from(end_), Color4F::from(start_));
}

Rect LayerGradient::contentBounds() const {
    const Size& s = getContentSize();
    return {0, 0, s.width, s.height};
}
