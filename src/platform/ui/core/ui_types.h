/*
 * Small value types for points, sizes, rectangles, colours and the mapping between coordinate
 * systems. A Rect stores its low corner and a Size and works out its far edges on request; a side
 * of zero or less makes it empty. Xform carries points and rectangles from one space to another
 * and chains with other Xforms. Byte colours become Color4F, with channels from 0 to 1, through
 * its from functions. Equality compares floats exactly, so values that differ only by rounding are
 * unequal.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Plain geometry and colour values of the engine. World space has its origin at the window's
// lower-left corner with y pointing up; one unit is one pixel.
struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
    Vec2 operator/(float k) const { return {x / k, y / k}; }
    bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    bool empty() const { return size.width <= 0 || size.height <= 0; }
    // All four edges count as inside, so two boxes side by side both contain a point on their
    // shared edge, and a zero-sized rectangle contains its own origin.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Unlike containsPoint, the comparisons are strict: boxes spanning x 0 to 10 and 10 to 20
    // touch but do not intersect.
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && minX() < o.maxX() && o.minX() < maxX() &&
               minY() < o.maxY() && o.minY() < maxY();
    }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect unite(const Rect& o) const {
        if (empty()) {
            return o;
        }
        if (o.empty()) {
            return *this;
        }
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // Without a shared area the result is the zero rectangle, not one with a negative size, so
    // empty() holds for it.
    Rect intersection(const Rect& o) const {
        float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        if (x1 <= x0 || y1 <= y0) {
            return {};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    Color4F() = default;
    Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    static Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
    static Color4F from(Color3B c, float a = 1) {
        return {c.r / 255.f, c.g / 255.f, c.b / 255.f, a};
    }
    bool operator==(const Color4F&) const = default;
};

// Scale then translate: the only transforms nodes make (no rotation).
struct Xform {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // An axis scaled by zero has no inverse; it yields 0 instead of dividing by zero.
    Vec2 applyInverse(Vec2 p) const {
        return {sx != 0 ? (p.x - tx) / sx : 0, sy != 0 ? (p.y - ty) / sy : 0};
    }
    Rect apply(const Rect& r) const {
        // A negative scale swaps the corners, so they are sorted again: y 20 to 50 under sy = -1,
        // ty = 600 maps to 580 and 550, giving origin 550 and height 30.
        Vec2 a = apply(r.origin), b = apply(Vec2(r.maxX(), r.maxY()));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // this ∘ inner: first inner, then this.
    Xform then(const Xform& inner) const {
        // The inner offset is scaled too. {1, -1, 0, 600}.then({2, 2, 10, 20}) gives {2, -2, 10,
        // 580}.
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
    bool operator==(const Xform&) const = default;
};
