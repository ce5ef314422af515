/*
 * Sets a label's text through the director's TextShaper and keeps the layout until the text, font
 * size, box or horizontal alignment changes. Such a change goes through relayout(), which shapes
 * at once when the content size depends on the text and otherwise only marks the layout stale. The
 * work put off is done by ensureLayout() when bounds, drawing or getLayout() first need it.
 * Shaping and the shared empty layouts both go through the director.
 */
#include "platform/ui/draw/label.h"

#include <cmath>
#include <map>
#include <utility>

#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_target.h"

Label::Label(const std::string& text, const std::string& fontFile, float fontSize, Size box,
             TextHAlign h, TextVAlign v)
    : text_(text), fontFile_(fontFile), fontSize_(fontSize), box_(box), hAlign_(h), vAlign_(v) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
}

namespace {
// Empty text sets the same way in any box and alignment (one empty line): the labels of one
// director, font and size share it. Made after the shaper, so it goes before the shaper.
struct EmptyLayouts {
    std::map<std::pair<std::string, float>, std::shared_ptr<TextLayout>> byFont;
};
}  // namespace

std::shared_ptr<TextLayout> Label::shape() const {
    Director& director = *Director::getInstance();
    TextShaper& shaper = TextShaper::of(director);
    if (!text_.empty()) {
        return shaper.layout(fontFile_, fontSize_, text_, box_.width, hAlign_);
    }
    // A reference to the map's own slot, so the assignment below stores the layout for later
    // labels. A null result leaves the slot null, and the next call shapes again.
    std::shared_ptr<TextLayout>& e =
        director.context<EmptyLayouts>().byFont[std::make_pair(fontFile_, fontSize_)];
    if (!e) {
        e = shaper.layout(fontFile_, fontSize_, text_, 0, TextHAlign::Left);
    }
    return e;
}

void Label::relayout() {
    if (box_.width > 0 && box_.height > 0) {
        // The content size is the box whatever the text: set the text when it is needed.
        layout_.reset();
        layoutStale_ = true;
        setContentSize(box_);
    } else {
        layout_ = shape();
        layoutStale_ = false;
        Size s = layout_ ? layout_->size : Size();
        // Each side falls back to the text's size on its own: a 200 x 0 box around text measuring
        // 150 x 40 gives 200 x 40.
        setContentSize(
            Size(box_.width > 0 ? box_.width : s.width, box_.height > 0 ? box_.height : s.height));
    }
    // The content size can stay the same while the text differs, so the redraw is asked for
    // explicitly.
    invalidate();
}

// Const because bounds queries need it; the layout and its flag are mutable. The flag is cleared
// even when shaping gives null, so that is not tried again before the next relayout().
void Label::ensureLayout() const {
    if (layoutStale_) {
        layout_ = shape();
        layoutStale_ = false;
    }
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) {
        return;
    }
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (width == box_.width && height == box_.height) {
        return;
    }
    box_ = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    if (h == hAlign_ && v == vAlign_) {
        return;
    }
    bool reshape = h != hAlign_;
    hAlign_ = h;
    vAlign_ = v;
    // Vertical alignment only shifts the finished layout in draw() and contentBounds(), so a
    // redraw is enough; horizontal alignment is an input to the shaper.
    if (reshape) {
        relayout();
    } else {
        invalidate();
    }
}

// Uses the three colour channels only; c.a has no effect on the node's opacity.
void Label::setTextColor(const Color4B& c) {
    setColor(Color3B{c.r, c.g, c.b});
}

const TextLayout* Label::getLayout() const {
    ensureLayout();
    return layout_.get();
}

Rect Label::contentBounds() const {
    const Size& cs = getContentSize();
    Rect r(0, 0, cs.width, cs.height);
    ensureLayout();
    // Text taller than its box still shows: draw bounds cover the set text too.
    if (layout_) {
        float top = cs.height;
        if (vAlign_ == TextVAlign::Center) {
            top = (cs.height + layout_->size.height) / 2;
        } else if (vAlign_ == TextVAlign::Bottom) {
            top = layout_->size.height;
        }
        // The text may stick out on either side: with a 20 high box and a 30 high layout, Center
        // gives top = 25, so the text spans -5 to 25 and the bounds grow to match.
        r = r.unite(Rect(0, top - layout_->size.height, std::max(cs.width, layout_->size.width),
                         layout_->size.height));
        // Glyphs may reach a little past their advance (overhangs).
        float pad = std::ceil(fontSize_ * 0.1f);
        // Widens left and right only; a font size of 24 adds 3 on each side.
        r = Rect(r.minX() - pad, r.minY(), r.size.width + 2 * pad, r.size.height);
    }
    return r;
}

void Label::draw(DrawTarget& t) {
    if (text_.empty()) {
        return;
    }
    ensureLayout();
    if (!layout_) {
        return;
    }
    const Size& cs = getContentSize();
    // Must stay the same calculation as in contentBounds(), since the frame renderer takes its
    // damage from those bounds and would leave stale pixels if the text were drawn elsewhere.
    float top = cs.height;
    if (vAlign_ == TextVAlign::Center) {
        top = (cs.height + layout_->size.height) / 2;
    } else if (vAlign_ == TextVAlign::Bottom) {
        top = layout_->size.height;
    }
    t.text(*layout_, Vec2(0, top), Color4F::from(getColor()));
}

void Label::describe(JsonWriter& out) const {
    out.field("text", text_);
}
