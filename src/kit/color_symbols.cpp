/*
 * Turns a colour's index into one of twelve shapes built from a node's segments, dots and filled
 * triangles. Every measure in draw() derives from half the square's side, so a shape keeps its
 * proportions at any size. Its helpers take offsets from the centre and add the centre themselves.
 * drawInCorner() gets its square from cornerBox() and passes that square's middle and width to
 * draw(). Nothing is remembered between calls.
 */
#include "kit/color_symbols.h"

#include <cmath>

#include "platform/ui/draw/draw_node.h"
#include "settings/jc_options.h"

bool ColorSymbols::enabled(JCOptions& options) {
    return options.is(OptionKeys::kColorSymbols);
}

void ColorSymbols::draw(DrawNode* node, Vec2 c, float size, int index, const Color4F& ink) {
    // Index 0 has to stop here: (0 - 1) % 12 is -1 in C++, which would fall into the default case
    // and draw a triangle.
    if (node == nullptr || index < 1 || size <= 0) {
        return;
    }
    const float h = size / 2;      // half the square
    const float w = size * 0.09f;  // half a stroke's width
    // For size 100, h is 50, w is 9 and r is 41, so the outer edge of the square outline lies at
    // 41 + 9 = 50, right on the border.
    const float r = h - w;         // reach of a stroke from the centre
    auto segment = [&](Vec2 a, Vec2 b) { node->drawSegment(c + a, c + b, w, ink); };
    auto ring = [&](float radius, int steps) {
        for (int i = 0; i < steps; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(steps);
            segment(Vec2(radius * std::cos(a0), radius * std::sin(a0)),
                    Vec2(radius * std::cos(a1), radius * std::sin(a1)));
        }
    };
    auto triangle = [&](float direction) {
        const Vec2 points[3] = {c + Vec2(0, direction * h), c + Vec2(-h, -direction * h * 0.8f),
                                c + Vec2(h, -direction * h * 0.8f)};
        node->drawSolidPoly(points, 3, ink);
    };
    // Index 12 gives 11, the default case; index 13 gives 0 and repeats the dot.
    switch ((index - 1) % kCount) {
        case 0:  // dot
            node->drawDot(c, h * 0.62f, ink);
            break;
        case 1:  // bar across
            segment(Vec2(-r, 0), Vec2(r, 0));
            break;
        case 2:  // bar upright
            segment(Vec2(0, -r), Vec2(0, r));
            break;
        case 3:  // slash
            segment(Vec2(-r, -r), Vec2(r, r));
            break;
        case 4:  // plus
            segment(Vec2(-r, 0), Vec2(r, 0));
            segment(Vec2(0, -r), Vec2(0, r));
            break;
        case 5:  // ring
            ring(r * 0.85f, 12);
            break;
        case 6:  // triangle pointing up
            triangle(1);
            break;
        case 7:  // square outline
            segment(Vec2(-r, -r), Vec2(r, -r));
            segment(Vec2(r, -r), Vec2(r, r));
            segment(Vec2(r, r), Vec2(-r, r));
            segment(Vec2(-r, r), Vec2(-r, -r));
            break;
        case 8:  // backslash
            segment(Vec2(-r, r), Vec2(r, -r));
            break;
        case 9:  // two dots one above the other
            // Each dot spans 0.14h to 0.86h from the centre, leaving a gap of 0.28h between them.
            node->drawDot(c + Vec2(0, h * 0.5f), h * 0.36f, ink);
            node->drawDot(c - Vec2(0, h * 0.5f), h * 0.36f, ink);
            break;
        case 10:  // two bars across
            segment(Vec2(-r, h * 0.45f), Vec2(r, h * 0.45f));
            segment(Vec2(-r, -h * 0.45f), Vec2(r, -h * 0.45f));
            break;
        default:  // triangle pointing down
            triangle(-1);
            break;
    }
}

Rect ColorSymbols::cornerBox(Vec2 topLeft, float cell) {
    // A cell of 100 gives an inset of 2 and a side of 40 - 4 = 36. With y up, the origin is the
    // lower-left corner, hence the subtraction of both inset and side.
    const float in = cell * 0.02f;
    const float size = cell * kBand - 2 * in;
    return Rect(topLeft.x + in, topLeft.y - in - size, size, size);
}

void ColorSymbols::drawInCorner(DrawNode* node, Vec2 topLeft, float cell, int index,
                                const Color4F& ink) {
    const Rect box = cornerBox(topLeft, cell);
    draw(node, box.origin + Vec2(box.size.width / 2, box.size.height / 2), box.size.width, index,
         ink);
}
