#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/draw/draw_target.h"
#include "platform/ui/draw/frame_renderer.h"
#include "platform/ui/draw/glyph_cache.h"

struct _cairo;
struct _cairo_surface;
struct _cairo_scaled_font;

// Draws into a 32-bit ARGB image (premultiplied, native byte order) with Cairo. Geometry is
// snapped to whole pixels; solid rectangles and glyphs are written into the image directly,
// pixel for pixel as Cairo would draw them.
// What was drawn last is noted in the nodes themselves, so one renderer draws a director's
// scene at a time (a second one starts with a whole frame).
class CairoRenderer : public RenderSurface {
  public:
    CairoRenderer(int width, int height);
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // A new size clears the image; the next frame draws everything.
    void resize(int width, int height);
    // Draws what changed in the director's scene; returns the redrawn pixel regions.
    std::vector<Rect> renderFrame(class Director& director);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const;
    const unsigned char* data() const;
    // The pixel at (x, y) from the top-left as 0xAARRGGBB (premultiplied).
    uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& path) const;
    // Off: every text is drawn by Cairo from its layout under the node's scale, one call per
    // text, as a reference for the glyph cache (which draws the same pixels, faster).
    void setCachedText(bool on) { cachedText_ = on; }
    // Off: every solid box is filled by Cairo, one call per box, as a reference for the boxes
    // written into the image directly (the same pixels, faster).
    void setDirectFills(bool on) { directFills_ = on; }

    // RenderSurface
    Size pixelSize() const override;
    void beginRegion(const Rect& pixels) override;
    void endRegion() override;
    void setTransform(const Xform& nodeToWorld) override;
    void setOpacity(float alpha) override { opacity_ = alpha; }
    void save() override;
    void restore() override;
    void clipRect(const Rect& r) override;
    void fillRect(const Rect& r, const Color4F& c) override;
    void strokeRect(const Rect& r, float width, const Color4F& c) override;
    void line(Vec2 a, Vec2 b, float width, const Color4F& c) override;
    void dot(Vec2 center, float radius, const Color4F& c) override;
    void polygon(const Vec2* points, size_t count, bool closed, const Color4F* fill,
                 float strokeWidth, const Color4F* stroke) override;
    void verticalGradient(const Rect& r, const Color4F& bottom, const Color4F& top) override;
    void text(const TextLayout& layout, Vec2 topLeft, const Color4F& c) override;
    void image(const Image& img, const Rect& src, const Rect& dst, const Color3B& tint) override;

  private:
    void create();
    void setSource(const Color4F& c);
    // Whether a rectangle of window pixels lies `margin` pixels or more outside the clip.
    bool outsideClip(const Rect& pixels, float margin) const;
    bool snappedBox(const Rect& world, float& x0, float& y0, float& x1, float& y1) const;
    void fillPixels(float x0, float y0, float x1, float y1, const Color4F& c);
    // Text the way Cairo draws it: the layout's font under a transform scaling by k about `o`.
    void cairoText(const class CairoTextLayout& t, Vec2 o, float k, const Color4F& c);
    // The glyph masks of a layout's font at `k` times its size (the last few kept).
    GlyphCache& glyphCache(_cairo_scaled_font* base, double k);
    struct ScaledGlyphs {
        ScaledGlyphs(_cairo_scaled_font* base, double k, std::unique_ptr<GlyphCache> glyphs);
        ScaledGlyphs(ScaledGlyphs&& o) noexcept;
        ScaledGlyphs& operator=(ScaledGlyphs&& o) noexcept;
        ~ScaledGlyphs();
        _cairo_scaled_font* base;  // referenced, so its address is not reused while kept
        double k;
        std::unique_ptr<GlyphCache> glyphs;
    };

    int width_, height_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
    Xform xf_;  // node space to window pixels (y down)
    float opacity_ = 1;
    Rect clip_;  // pixels
    std::vector<Rect> clipStack_;
    FrameRenderer frames_;
    static constexpr size_t kFonts = 16;
    std::vector<ScaledGlyphs> fonts_;  // most recently used first
    bool cachedText_ = true;
    bool directFills_ = true;
    bool directWrites_ = false;  // pixels written past Cairo since the last frame
};
