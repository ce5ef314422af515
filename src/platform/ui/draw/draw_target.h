#pragma once
#include <cstddef>

#include "platform/ui/core/ui_types.h"
#include "platform/ui/draw/image.h"
#include "platform/ui/draw/text_layout.h"

// What nodes draw through. Coordinates are in the node's own space; the target maps them with
// the transform set before the node draws and multiplies every alpha by the opacity set.
class DrawTarget {
  public:
    virtual ~DrawTarget() = default;

    virtual void setTransform(const Xform& nodeToWorld) = 0;
    virtual void setOpacity(float alpha) = 0;
    virtual void save() = 0;
    virtual void restore() = 0;
    // Clips further drawing to a rectangle of node space (intersected with the current clip).
    virtual void clipRect(const Rect& r) = 0;

    virtual void fillRect(const Rect& r, const Color4F& c) = 0;
    virtual void strokeRect(const Rect& r, float width, const Color4F& c) = 0;
    virtual void line(Vec2 a, Vec2 b, float width, const Color4F& c) = 0;
    virtual void dot(Vec2 center, float radius, const Color4F& c) = 0;
    virtual void polygon(const Vec2* points, size_t count, bool closed, const Color4F* fill,
                         float strokeWidth, const Color4F* stroke) = 0;
    virtual void verticalGradient(const Rect& r, const Color4F& bottom, const Color4F& top) = 0;
    // The layout with its top-left corner at `topLeft`.
    virtual void text(const TextLayout& layout, Vec2 topLeft, const Color4F& c) = 0;
    // The region `src` of the image (pixels, from the image's top-left) into `dst`; `tint`
    // multiplies the colours.
    virtual void image(const Image& img, const Rect& src, const Rect& dst, const Color3B& tint) = 0;
};

// A drawing target that a frame is rendered into, region by region (window pixels from the
// top-left corner).
class RenderSurface : public DrawTarget {
  public:
    virtual Size pixelSize() const = 0;
    // Clips to the region and clears it to the background; endRegion undoes the clip.
    virtual void beginRegion(const Rect& pixels) = 0;
    virtual void endRegion() = 0;
};
