#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct _cairo_scaled_font;

// Coverage masks of the glyphs of one Cairo font, rasterised once by Cairo itself and then
// composited straight into an ARGB32 image the way Cairo's image backend composites them: a
// glyph lands at its position rounded to whole pixels, and each pixel is blended with the
// same 8-bit arithmetic. Text drawn this way is pixel for pixel what cairo_show_glyphs draws,
// without its per-call cost.
class GlyphCache {
  public:
    // Holds a reference on `font`.
    explicit GlyphCache(_cairo_scaled_font* font);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    _cairo_scaled_font* font() const { return font_; }

    struct Glyph {
        int dx = 0, dy = 0;  // top-left of the mask from the rounded glyph origin
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width * height, rows top to bottom
    };
    const Glyph& glyph(unsigned long index);

    // Premultiplied 0xAARRGGBB of a colour as Cairo hands a solid source to the compositor.
    static uint32_t solidPixel(double r, double g, double b, double a);
    // OVER of `pixel` through each glyph's coverage, glyph origins in image pixels (doubles,
    // rounded here), clipped to [cx0, cx1) x [cy0, cy1). False, drawing nothing, when two of
    // the glyphs cover a common pixel or there are more than kMaxGlyphs: Cairo then joins
    // the coverage of the glyphs before blending, which this does not copy.
    struct Placed {
        unsigned long index;
        double x, y;
    };
    bool composite(const Placed* glyphs, size_t count, uint32_t pixel, unsigned char* data,
                   int stride, int cx0, int cy0, int cx1, int cy1);
    static constexpr size_t kMaxGlyphs = 64;

  private:
    Glyph rasterise(unsigned long index) const;
    // Whether two placed masks cover a common pixel.
    static bool overlap(const Glyph& a, int ax, int ay, const Glyph& b, int bx, int by);
    _cairo_scaled_font* font_;
    std::unordered_map<unsigned long, Glyph> glyphs_;
};
