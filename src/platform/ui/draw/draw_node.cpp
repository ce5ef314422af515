#include "platform/ui/draw/draw_node.h"

#include <algorithm>

#include "platform/ui/draw/draw_target.h"

namespace {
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

void DrawNode::addSpan(Kind kind, Vec2 a, Vec2 b, float width, const Color4F& c, float pad) {
    Shape s;
    s.kind = kind;
    s.a = a;
    s.b = b;
    s.width = width;
    s.color = c;
    s.bounds = spanRect(a, b, pad);
    add(s);
}

void DrawNode::addPoints(Shape s, const Vec2* points, size_t count) {
    if (count == 0 || points == nullptr) {
        return;
    }
    // The shape names its points by their first index and count in points_.
    s.a = Vec2(static_cast<float>(points_.size()), static_cast<float>(count));
    const float pad = s.width / 2 + 1;
    Rect r = spanRect(points[0], points[0], pad);
    for (size_t i = 0; i < count; ++i) {
        points_.push_back(points[i]);
        r = r.unite(spanRect(points[i], points[i], pad));
    }
    s.bounds = r;
    add(s);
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
    addSpan(Kind::Segment, from, to, radius * 2, c, radius + 1);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& c) {
    addSpan(Kind::Line, from, to, lineWidth_, c, lineWidth_ / 2 + 1);
}

void DrawNode::drawRect(Vec2 origin, Vec2 dest, const Color4F& c) {
    addSpan(Kind::Rect, origin, dest, lineWidth_, c, lineWidth_ / 2 + 1);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 dest, const Color4F& c) {
    addSpan(Kind::SolidRect, origin, dest, 0, c, 0);
}

void DrawNode::drawPoly(const Vec2* points, size_t count, bool closed, const Color4F& c) {
    Shape s;
    s.kind = Kind::Poly;
    s.closed = closed;
    s.width = lineWidth_;
    s.color = c;
    addPoints(s, points, count);
}

void DrawNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& fill,
                             float borderWidth, const Color4F& border) {
    Shape s;
    s.kind = Kind::SolidPoly;
    s.closed = true;
    s.width = borderWidth;
    s.color = fill;
    s.border = border;
    addPoints(s, points, count);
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
                const Color4F* stroke = solid ? (s.width > 0 ? &s.border : nullptr) : &s.color;
                t.polygon(points_.data() + first, count, s.closed, solid ? &s.color : nullptr,
                          s.width, stroke);
                break;
            }
        }
    }
}

bool DrawNode::changedBounds(const std::vector<Shape>& before,
                             const std::vector<Vec2>& beforePoints, std::vector<Rect>& out) const {
    constexpr size_t kMaxRects = 32;
    size_t n = std::max(before.size(), shapes_.size());
    size_t found = 0;
    for (size_t i = 0; i < n; ++i) {
        const Shape* o = i < before.size() ? &before[i] : nullptr;
        const Shape* c = i < shapes_.size() ? &shapes_[i] : nullptr;
        bool same = o && c && *o == *c;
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
