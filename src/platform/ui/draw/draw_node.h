#pragma once
#include <vector>

#include "platform/ui/core/node.h"

// A node that keeps a list of vector shapes in its own space: dots, segments, lines,
// rectangles and polygons, in RGBA floats. The list is drawn as it stands each time the node
// draws; clear() empties it.
class DrawNode : public Node {
  public:
    explicit DrawNode(float lineWidth = 1);
    static std::unique_ptr<DrawNode> create(float lineWidth = 1) {
        return std::make_unique<DrawNode>(lineWidth);
    }

    void clear();
    void drawDot(Vec2 pos, float radius, const Color4F& c);
    // A thick line with round ends, `radius` being half its width.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& c);
    // A line of the node's line width.
    void drawLine(Vec2 from, Vec2 to, const Color4F& c);
    void drawRect(Vec2 origin, Vec2 dest, const Color4F& c);
    void drawSolidRect(Vec2 origin, Vec2 dest, const Color4F& c);
    void drawPoly(const Vec2* points, size_t count, bool closed, const Color4F& c);
    void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& c) {
        drawPoly(points.data(), points.size(), closed, c);
    }
    // Filled polygon with an outline of `borderWidth` (0: none).
    void drawSolidPoly(const Vec2* points, size_t count, const Color4F& fill, float borderWidth = 0,
                       const Color4F& border = {0, 0, 0, 0});
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& fill) {
        drawSolidPoly(points.data(), points.size(), fill);
    }
    void setLineWidth(float w) { lineWidth_ = w; }
    float getLineWidth() const { return lineWidth_; }

    void draw(DrawTarget& target) override;
    Rect contentBounds() const override { return bounds_; }
    const char* typeName() const override { return "DrawNode"; }

    enum class Kind : uint8_t { Dot, Segment, Line, Rect, SolidRect, Poly, SolidPoly };
    struct Shape {
        Kind kind = Kind::Dot;
        bool closed = false;
        float width = 0;
        Vec2 a, b;  // points, or the polygon's first point index and count in a.x, a.y
        Color4F color, border;
        Rect bounds;  // node space, with the line width
        bool operator==(const Shape&) const = default;
    };
    const std::vector<Shape>& shapes() const { return shapes_; }
    const std::vector<Vec2>& polyPoints() const { return points_; }
    // Bounds of the shapes that differ from `before` (index by index); false when too many
    // differ to be worth telling apart.
    bool changedBounds(const std::vector<Shape>& before, const std::vector<Vec2>& beforePoints,
                       std::vector<Rect>& out) const;

    bool partialDamage(const Xform& world, std::vector<Rect>& out) override;
    void rememberDrawn(bool shown) override;

  private:
    void add(Shape s);
    // A shape between two points, its bounds padded by `pad`.
    void addSpan(Kind kind, Vec2 a, Vec2 b, float width, const Color4F& c, float pad);
    // A shape over `count` points, which are appended to points_; nothing when there are none.
    void addPoints(Shape s, const Vec2* points, size_t count);
    std::vector<Shape> drawnShapes_;
    std::vector<Vec2> drawnPoints_;
    float lineWidth_;
    std::vector<Shape> shapes_;
    std::vector<Vec2> points_;
    Rect bounds_;
};
