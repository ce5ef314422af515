/*
 * Turns page colours, numbers and cell positions into labels and drawn shapes for the canvases.
 * setPageColors fills the colour tables, the paper and the line colour, so it has to run before
 * the drawing methods that use them. Cells are _scale wide, and rows run downwards, which is why y
 * is negated throughout. The redraw methods clear the node they are given and can be repeated on
 * it, while the create methods build new ones.
 */
#include "screen/zub_drawing.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/color_symbols.h"
#include "kit/screen_theme.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"

namespace {

const Color3B kWhite{255, 255, 255};
const Color3B kBlack{0, 0, 0};
const char* kFont = "fonts/arial.ttf";

int sum(Color3B c) {
    return c.r + c.g + c.b;
}

}  // namespace

void ZUBDrawing::setPageColors(const std::vector<int64_t>& colors, int64_t count,
                               const ScreenTheme::Palette& look) {
    _pageColors.clear();
    _pageColorsInverse.clear();
    _paper = look.paper;
    _lineColor = look.line;
    // Entry 0 comes before the page's colours, hence <=: a count of 3 reads entries 0 to 3, or
    // fewer if the list is shorter. Both tables grow together, so one index fits both.
    for (int64_t i = 0; i <= count && static_cast<size_t>(i) < colors.size(); ++i) {
        const int64_t v = colors[static_cast<size_t>(i)];
        // Red is in the lowest byte: 0x203040 gives red 0x40, green 0x30 and blue 0x20.
        Color3B c{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                  static_cast<uint8_t>((v >> 16) & 0xFF)};
        _pageColors.push_back(c);
        _pageColorsInverse.push_back(ScreenTheme::readableOn(c));
    }
}

// Index 0, negative indices and those past the table all give the default, so entry 0 of a table
// is not returned.
Color3B ZUBDrawing::getColor(int index, const std::vector<Color3B>& table, Color3B def) {
    if (index > 0 && static_cast<size_t>(index) < table.size()) {
        return table[static_cast<size_t>(index)];
    }
    return def;
}

Color3B ZUBDrawing::getColor3B(int index) const {
    // The remainder drops the mark from indices of 16 and up, so 18 gives colour 2. For -1 it
    // stays -1, which gives the paper.
    return getColor(index % 16, _pageColors, _paper);
}

Color3B ZUBDrawing::getColorInverse3B(int index) const {
    return getColor(index % 16, _pageColorsInverse, ScreenTheme::readableOn(_paper));
}

Color3B ZUBDrawing::textColorOn(const Color4F& fill) {
    auto byte = [](float f) {
        // Clamped first, since converting a float outside the byte's range is undefined; the added
        // half rounds to the nearest, so 0.5 becomes 128.
        return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
    };
    return ScreenTheme::readableOn(Color3B{byte(fill.r), byte(fill.g), byte(fill.b)});
}

Color3B ZUBDrawing::framedSquareColor(int index) const {
    return index < 16 ? getColor3B(index % 16) : markedColor(index);
}

// Gives a shade that differs from the plain colour. A bright colour is halved: (200, 200, 100)
// sums to 500 and becomes (100, 100, 50). A darker one is mixed with white instead, since halving
// would barely change it and would leave black as it is.
Color3B ZUBDrawing::markedColor(int index) const {
    const Color3B c = getColor3B(index & 15);
    if (sum(c) > 382) {
        auto half = [](uint8_t a) { return static_cast<uint8_t>(a / 2); };
        return Color3B{half(c.r), half(c.g), half(c.b)};
    }
    // Towards white, half at most: a grey (on a black-and-white page) with the number in
    // white, as dark as white digits need. A colour white never reads on is mixed half.
    auto mix = [&c](int k) {
        auto part = [k](uint8_t a) {
            // The weights add up to 256, so the result stays within a byte: black with k = 128
            // gives 127.
            return static_cast<uint8_t>((a * (256 - k) + 255 * k) / 256);
        };
        return Color3B{part(c.r), part(c.g), part(c.b)};
    };
    // Goes from the strongest mix to the weakest, so the first match is the lightest shade tried
    // that still carries white text.
    for (int k = 128; k >= 32; k -= 4) {
        const Color3B m = mix(k);
        if (ScreenTheme::readableOn(m) == kWhite && ScreenTheme::contrast(m, kWhite) >= 4.5) {
            return m;
        }
    }
    return mix(128);
}

Color4F ZUBDrawing::getColor4F(int index, float alpha) const {
    return Color4F::from(getColor3B(index), alpha);
}

Color3B ZUBDrawing::contrastOf(Color3B c) {
    return sum(c) <= 384 ? kWhite : kBlack;
}

// A given text wins over the number, even an empty one. The position is the lower left corner of a
// square of side size, and the label is moved by half of that to its centre.
std::unique_ptr<Label> ZUBDrawing::createLabel(int number, Vec2 pos, float size, const char* text) {
    std::string s;
    if (text != nullptr) {
        s = text;
    } else if (number < 0) {
        s = "*";
    } else if (number == 0) {
        s = " ";
    } else {
        s = std::to_string(number);
    }
    auto label = Label::createWithTTF(s, kFont, 0.8f * size, Size(size, size), TextHAlign::Center,
                                      TextVAlign::Center);
    label->setPosition(pos.x + size / 2, pos.y + size / 2);
    return label;
}

// The parent owns the label; the returned pointer is good for as long as the label stays there.
Label* ZUBDrawing::createLabel(Node* parent, int number, Vec2 pos, float size, const char* text) {
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->addChild(createLabel(number, pos, size, text));
}

// Gives the width for a font size of 1, so callers can divide the room they have by it: a text 110
// wide at size 100 gives 1.1.
float ZUBDrawing::clueTextWidth(const std::string& text) {
    constexpr float kMeasure = 100;
    Label measure(text, kFont, kMeasure);
    return measure.getContentSize().width / kMeasure;
}

// Each limit goes through min, so a later one can shrink the font but not enlarge it again. For a
// large clue without symbols, with size 20 and a text width of 1.1, the margin is 2 and the font
// size (20 - 4) / 1.1, about 14.5. A text of zero width skips the division.
ZUBDrawing::ClueLook ZUBDrawing::clueLook(const std::string& widest, float size, bool large,
                                          bool symbols) {
    ClueLook look;
    look.top = symbols ? ColorSymbols::kBand * size : 0;
    look.height = size - look.top;
    look.fontSize = 0.8f * size;
    const float margin = 0.1f * size;
    if (large) {
        const float wide = clueTextWidth(widest);
        look.fontSize = size;
        if (wide > 0) {
            look.fontSize = std::min(look.fontSize, (size - 2 * margin) / wide);
        }
    }
    if (symbols) {
        // The digits' ink stays below the band and inside the cell, with a margin.
        const float edge = large ? 2 * margin : 0.08f * size;
        look.fontSize = std::min(look.fontSize, (look.height - edge) / kDigitHeight);
        const float wide = clueTextWidth(widest);
        if (wide > 0) {
            look.fontSize = std::min(look.fontSize, (size - edge) / wide);
        }
    }
    return look;
}

void ZUBDrawing::applyClueLook(Label* label, Vec2 topLeft, float size, const ClueLook& look) {
    if (label == nullptr) {
        return;
    }
    label->setFontSize(look.fontSize);
    label->setDimensions(size, look.height);
    // The text box lies below the band: with size 20, top 5 and height 15, a cell starting at y =
    // 0 has its label centred on -12.5.
    label->setPosition(topLeft.x + size / 2, topLeft.y - look.top - look.height / 2);
}

void ZUBDrawing::setLabelColor(Label* label, Color3B c) {
    if (label != nullptr) {
        label->setColor(c);
    }
}

std::unique_ptr<Label> ZUBDrawing::createNumLabel(int number, int x, int y, Color3B c,
                                                  int tag) const {
    // Row y ends at (-1 - y) * _scale, the lower edge createLabel expects: with a scale of 20, row
    // 0 starts at -20 and its label is centred on -10.
    auto label = createLabel(number, Vec2(x * _scale, (-1 - y) * _scale), _scale);
    label->setColor(c);
    if (tag != 0) {
        label->setTag(tag);
    }
    return label;
}

DrawNode* ZUBDrawing::drawDot(Node* parent, int x, int y, int index, float alpha, bool diamond,
                              const ScreenTheme::Palette& look) const {
    auto node = DrawNode::create(2);
    redrawDot(node.get(), index, alpha, diamond, look);
    node->setPosition(x * _scale, -y * _scale);
    // Without a parent nobody would own the node, so it is destroyed on return and the caller gets
    // null.
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->addChild(std::move(node));
}

// The diamond is tested first, so it takes precedence over the cross of index -1. The shapes are
// drawn from the cell's top left corner, which drawDot makes the node's origin.
void ZUBDrawing::redrawDot(DrawNode* node, int index, float alpha, bool diamond,
                           const ScreenTheme::Palette& look) const {
    node->clear();
    const float s = _scale;
    if (diamond) {
        // The corners keep 2 units off the cell's edges: for s = 20 they are (2, -10), (10, -2),
        // (18, -10) and (10, -18).
        const Vec2 points[4] = {{2, -s / 2}, {s / 2, -2}, {s - 2, -s / 2}, {s / 2, 2 - s}};
        const Color4F fill = getColor4F(index, alpha);
        node->drawSolidPoly(points, 4, fill);
        float width = node->getLineWidth();
        node->setLineWidth(1);
        node->drawPoly(points, 4, true, _lineColor);
        node->setLineWidth(width);
    } else if (index == -1) {
        const float q = s / 4;
        const Color4F mark = look.crossMark;
        node->drawSegment(Vec2(q, -q), Vec2(s - q, q - s), 1, mark);
        node->drawSegment(Vec2(q, q - s), Vec2(s - q, -q), 1, mark);
    } else {
        redrawDotSquare(node, s, index, alpha);
    }
}

void ZUBDrawing::redrawDotSquare(DrawNode* node, float size, int index, float alpha) const {
    node->clear();
    // A marked colour at full opacity gets a black or white base and is then laid over it half
    // transparent, so index 18 looks different from index 2. At any other alpha the two look
    // alike.
    if (index > 15 && alpha == 1) {
        node->drawSolidRect(Vec2(0, 0), Vec2(size, -size),
                            Color4F::from(contrastOf(getColor3B(index & 15))));
        alpha = 0.5f;
    }
    node->drawSolidRect(Vec2(0, 0), Vec2(size, -size), getColor4F(index % 16, alpha));
}

std::unique_ptr<DrawNode> ZUBDrawing::drawFramedSquare(float size, int index) const {
    auto node = DrawNode::create(2);
    redrawFramedSquare(node.get(), size, index);
    return node;
}

void ZUBDrawing::redrawFramedSquare(DrawNode* node, float size, int index) const {
    node->clear();
    node->drawSolidRect(Vec2(0, 0), Vec2(size, -size), _lineColor);
    // The inner square covers all but a rim of the line colour: with size 20 it runs from (1, -1)
    // to (18, -18), leaving 1 unit at the left and top and 2 at the right and bottom.
    const Vec2 a(1, -1), b(size - 2, 2 - size);
    node->drawSolidRect(a, b, Color4F::from(framedSquareColor(index)));
}

void ZUBDrawing::drawNetRect(Node* parent, int x, int y, int w, int h, const Color4F& c) const {
    if (parent == nullptr) {
        return;
    }
    auto node = DrawNode::create(2);
    node->drawSolidRect(Vec2(x * _scale, -y * _scale), Vec2((x + w) * _scale, -(y + h) * _scale),
                        c);
    parent->addChild(std::move(node));
}

void ZUBDrawing::drawNetLine(DrawNode* node, float x, float y, float w, float h, float lineWidth,
                             const Color4F& c) const {
    const Vec2 from(x * _scale, -y * _scale), to((x + w) * _scale, -(y + h) * _scale);
    // Thin lines borrow the node's line width and put it back, as the node may hold other
    // drawings. Thicker ones are segments, which take a radius, so a width of 3 is passed as 1.5.
    if (lineWidth < 2) {
        float width = node->getLineWidth();
        node->setLineWidth(lineWidth);
        node->drawLine(from, to, c);
        node->setLineWidth(width);
    } else {
        node->drawSegment(from, to, lineWidth / 2, c);
    }
}

// Joins the centres of the cells: with a scale of 20, cell (2, 1) gives (50, -30). Fewer than two
// points make no line, so a path just begun stays invisible.
void ZUBDrawing::drawPath(DrawNode* node, const std::vector<wxPoint>& points,
                          bool highlighted) const {
    if (node == nullptr || points.size() < 2) {
        return;
    }
    const float s = _scale;
    const Node* space = node->getParent();
    std::vector<Vec2> line;
    line.reserve(points.size());
    for (const wxPoint& p : points) {
        Vec2 v(p.x * s + s / 2, -p.y * s - s / 2);
        if (space != nullptr) {
            // The centres are in the parent's coordinates, while the node draws in its own; going
            // through world space keeps the line on its cells even if the node is moved or scaled.
            v = node->convertToNodeSpace(space->convertToWorldSpace(v));
        }
        line.push_back(v);
    }
    node->drawPoly(line, false, highlighted ? Color4F(1, 0, 0, 0.8f) : Color4F(1, 1, 1, 0.8f));
}
