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

namespace {
// Whether two shapes draw the same pixels: polygons are compared by their points, wherever
// those sit in their lists (the record of one is compared as if its points sat where the
// other's do).
bool sameShape(const DrawNode::Shape& o, const std::vector<Vec2>& oPoints, const DrawNode::Shape& c,
               const std::vector<Vec2>& cPoints) {
    using Kind = DrawNode::Kind;
    if (c.kind != Kind::Poly && c.kind != Kind::SolidPoly) {
        return o == c;
    }
    DrawNode::Shape moved = o;
    moved.a.x = c.a.x;
    if (!(moved == c)) {
        return false;
    }
    const size_t of = static_cast<size_t>(o.a.x), cf = static_cast<size_t>(c.a.x);
    const size_t count = static_cast<size_t>(c.a.y);
    return of + count <= oPoints.size() && cf + count <= cPoints.size() &&
           std::equal(cPoints.begin() + static_cast<long>(cf),
                      cPoints.begin() + static_cast<long>(cf + count),
                      oPoints.begin() + static_cast<long>(of));
}
}  // namespace

bool DrawNode::changedBounds(const std::vector<Shape>& before,
                             const std::vector<Vec2>& beforePoints, std::vector<Rect>& out) const {
    // The shortest edit that turns the shapes drawn before into the shapes now (Myers'
    // greedy diff): the shapes it keeps are drawn in the same order as before, so a pixel
    // that no removed or added shape covers looks as it did, and only the bounds of the
    // removed and the added shapes need drawing again. A shape inserted or removed early in
    // the list thus costs its own place, not that of every shape after it.
    constexpr int kMaxEdits = 64;
    auto same = [&](size_t i, size_t j) {
        return sameShape(before[i], beforePoints, shapes_[j], points_);
    };
    size_t lo = 0, oldEnd = before.size(), newEnd = shapes_.size();
    while (lo < oldEnd && lo < newEnd && same(lo, lo)) {
        ++lo;
    }
    while (oldEnd > lo && newEnd > lo && same(oldEnd - 1, newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    const int n = static_cast<int>(oldEnd - lo), m = static_cast<int>(newEnd - lo);
    if (n + m == 0) {
        return true;
    }
    if (std::min(n, m) == 0) {
        // Only removals or only insertions.
        if (n + m > kMaxEdits) {
            return false;
        }
        for (size_t i = lo; i < oldEnd; ++i) {
            out.push_back(before[i].bounds);
        }
        for (size_t j = lo; j < newEnd; ++j) {
            out.push_back(shapes_[j].bounds);
        }
        return true;
    }
    // far[d][k + d]: how far along the old list the furthest path of d edits on diagonal k
    // (old index minus new index) reaches.
    std::vector<std::vector<int>> far;
    int found = -1;
    for (int d = 0; d <= kMaxEdits && found < 0; ++d) {
        std::vector<int> v(static_cast<size_t>(2 * d + 1));
        for (int k = -d; k <= d; k += 2) {
            auto prev = [&](int kk) { return far[static_cast<size_t>(d - 1)][kk + d - 1]; };
            int x;
            if (d == 0) {
                x = 0;
            } else if (k == -d || (k != d && prev(k - 1) < prev(k + 1))) {
                x = prev(k + 1);  // an insertion
            } else {
                x = prev(k - 1) + 1;  // a removal
            }
            int y = x - k;
            while (x < n && y < m && same(lo + x, lo + y)) {
                ++x;
                ++y;
            }
            v[static_cast<size_t>(k + d)] = x;
            if (x >= n && y >= m) {
                found = d;
            }
        }
        far.push_back(std::move(v));
    }
    if (found < 0) {
        return false;  // too many changes to be worth telling apart
    }
    // Back from the end, one edit a step.
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const int k = x - y;
        auto prev = [&](int kk) { return far[static_cast<size_t>(d - 1)][kk + d - 1]; };
        const bool inserted = k == -d || (k != d && prev(k - 1) < prev(k + 1));
        const int pk = inserted ? k + 1 : k - 1;
        const int px = prev(pk), py = px - pk;
        if (inserted) {
            out.push_back(shapes_[lo + static_cast<size_t>(py)].bounds);
        } else {
            out.push_back(before[lo + static_cast<size_t>(px)].bounds);
        }
        x = px;
        y = py;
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

void DrawNode::rememberDrawn(bool shown) {
    // What is not on screen is remembered as nothing, so the shapes that appear next are
    // each drawn in their own bounds.
    if (shown) {
        drawnShapes_ = shapes_;
        drawnPoints_ = points_;
    } else {
        drawnShapes_.clear();
        drawnPoints_.clear();
    }
}
