/*
 * Records shapes in a list and replays them into a DrawTarget. The recording methods fill in a
 * shape with padded bounds, and add() appends it, grows the node's bounds and invalidates the
 * node. Polygon vertices share one points_ array, in which each polygon shape holds a range.
 * rememberDrawn() snapshots both arrays, and partialDamage() compares the current ones with that
 * snapshot to find the areas to redraw.
 */
#include "platform/ui/draw_node.h"

#include <algorithm>

#include "platform/ui/draw_target.h"

namespace {
// The corners may come in any order: (10, 5) and (2, 9) with pad 1 give origin (1, 4) and size 10
// by 6.
Rect spanRect(Vec2 a, Vec2 b, float pad) {
    float x0 = std::min(a.x, b.x) - pad, y0 = std::min(a.y, b.y) - pad;
    return {x0, y0, std::fabs(b.x - a.x) + 2 * pad, std::fabs(b.y - a.y) + 2 * pad};
}
}  // namespace

DrawNode::DrawNode(float lineWidth) : lineWidth_(lineWidth) {}

void DrawNode::clear() {
    if (shapes_.empty()) {
        return;
    }
    // Both arrays go together because polygon shapes index into points_; bounds_ is reset since
    // add() just unites and never shrinks it.
    shapes_.clear();
    points_.clear();
    bounds_ = {};
    invalidate();
}

void DrawNode::add(Shape s) {
    bounds_ = bounds_.unite(s.bounds);
    shapes_.push_back(s);
    invalidate();
}

void DrawNode::drawDot(Vec2 pos, float radius, const Color4F& c) {
    Shape s;
    s.kind = Kind::Dot;
    s.a = pos;
    s.width = radius;
    s.color = c;
    s.bounds = spanRect(pos, pos, radius);
    add(s);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& c) {
    Shape s;
    s.kind = Kind::Segment;
    s.a = from;
    s.b = to;
    // The radius is half the stroke: radius 3 gives width 6 and bounds padded by 4.
    s.width = radius * 2;
    s.color = c;
    s.bounds = spanRect(from, to, radius + 1);
    add(s);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& c) {
    Shape s;
    s.kind = Kind::Line;
    s.a = from;
    s.b = to;
    s.width = lineWidth_;
    s.color = c;
    s.bounds = spanRect(from, to, lineWidth_ / 2 + 1);
    add(s);
}

void DrawNode::drawRect(Vec2 origin, Vec2 dest, const Color4F& c) {
    Shape s;
    s.kind = Kind::Rect;
    s.a = origin;
    s.b = dest;
    s.width = lineWidth_;
    s.color = c;
    s.bounds = spanRect(origin, dest, lineWidth_ / 2 + 1);
    add(s);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 dest, const Color4F& c) {
    Shape s;
    s.kind = Kind::SolidRect;
    s.a = origin;
    s.b = dest;
    s.color = c;
    s.bounds = spanRect(origin, dest, 0);
    add(s);
}

void DrawNode::drawPoly(const Vec2* points, size_t count, bool closed, const Color4F& c) {
    if (count == 0 || points == nullptr) {
        return;
    }
    Shape s;
    s.kind = Kind::Poly;
    s.closed = closed;
    // Here a is no position but a range in points_: start index in x, vertex count in y. It must
    // be taken before the loop appends the vertices. With 4 points stored, a triangle gets (4, 3).
    s.a = Vec2(static_cast<float>(points_.size()), static_cast<float>(count));
    s.width = lineWidth_;
    s.color = c;
    Rect r = spanRect(points[0], points[0], lineWidth_ / 2 + 1);
    for (size_t i = 0; i < count; ++i) {
        points_.push_back(points[i]);
        r = r.unite(spanRect(points[i], points[i], lineWidth_ / 2 + 1));
    }
    s.bounds = r;
    add(s);
}

void DrawNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& fill,
                             float borderWidth, const Color4F& border) {
    if (count == 0 || points == nullptr) {
        return;
    }
    Shape s;
    s.kind = Kind::SolidPoly;
    s.closed = true;
    s.a = Vec2(static_cast<float>(points_.size()), static_cast<float>(count));
    s.width = borderWidth;
    s.color = fill;
    s.border = border;
    Rect r = spanRect(points[0], points[0], borderWidth / 2 + 1);
    for (size_t i = 0; i < count; ++i) {
        points_.push_back(points[i]);
        r = r.unite(spanRect(points[i], points[i], borderWidth / 2 + 1));
    }
    s.bounds = r;
    add(s);
}

void DrawNode::draw(DrawTarget& t) {
    for (const Shape& s : shapes_) {
        switch (s.kind) {
            case Kind::Dot:
                t.dot(s.a, s.width, s.color);
                break;
            case Kind::Segment:
            case Kind::Line:
                t.line(s.a, s.b, s.width, s.color);
                break;
            case Kind::Rect:
                t.strokeRect(spanRect(s.a, s.b, 0), s.width, s.color);
                break;
            case Kind::SolidRect:
                t.fillRect(spanRect(s.a, s.b, 0), s.color);
                break;
            case Kind::Poly:
            case Kind::SolidPoly: {
                size_t first = static_cast<size_t>(s.a.x), count = static_cast<size_t>(s.a.y);
                bool solid = s.kind == Kind::SolidPoly;
                // An outline strokes with color and has no fill. A solid polygon fills with color
                // and strokes with border, or gets a null stroke when its width is not positive.
                const Color4F* stroke = solid ? (s.width > 0 ? &s.border : nullptr) : &s.color;
                t.polygon(points_.data() + first, count, s.closed, solid ? &s.color : nullptr,
                          s.width, stroke);
                break;
            }
        }
    }
}

// Compares position by position, so a shape inserted at the front can make all later ones differ.
// Going from [A, B] to [A, C, D] puts the bounds of B, C and D in out. Returns false at the 33rd
// differing position, with out already partly filled.
bool DrawNode::changedBounds(const std::vector<Shape>& before,
                             const std::vector<Vec2>& beforePoints, std::vector<Rect>& out) const {
    constexpr size_t kMaxRects = 32;
    size_t n = std::max(before.size(), shapes_.size());
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        const Shape* o = i < before.size() ? &before[i] : nullptr;
        const Shape* c = i < shapes_.size() ? &shapes_[i] : nullptr;
        bool same = o && c && *o == *c;
        // Equal polygon shapes may still have different vertices, since they hold just the range.
        // The size checks come first to keep std::equal inside both arrays.
        if (same && (c->kind == Kind::Poly || c->kind == Kind::SolidPoly)) {
            size_t first = static_cast<size_t>(c->a.x), count = static_cast<size_t>(c->a.y);
            same = first + count <= beforePoints.size() && first + count <= points_.size() &&
                   std::equal(points_.begin() + first, points_.begin() + first + count,
                              beforePoints.begin() + first);
        }
        if (same) {
            continue;
        }
        if (++found > kMaxRects) {
            return false;
        }
        // The old bounds cover what must be erased, the new ones what must be painted.
        if (o) {
            out.push_back(o->bounds);
        }
        if (c) {
            out.push_back(c->bounds);
        }
    }
    return true;
}

bool DrawNode::partialDamage(const Xform& world, std::vector<Rect>& out) {
    // Collected apart so that out stays untouched when the comparison gives up.
    std::vector<Rect> local;
    if (!changedBounds(drawnShapes_, drawnPoints_, local)) {
        return false;
    }
    for (const Rect& r : local) {
        out.push_back(world.apply(r));
    }
    return true;
}

void DrawNode::rememberDrawn() {
    drawnShapes_ = shapes_;
    drawnPoints_ = points_;
}
