/*
 * Draws runs of glyphs straight into 32-bit pixels from coverage masks kept by glyph index.
 * composite() gets its masks through glyph(), which calls rasterise() on the first request for an
 * index and reads the map after that. It then works out where the masks land, gives up if
 * overlap() finds a shared pixel, and blends last. Both refusals come before the first write, so a
 * caller that gets false still has an untouched image to draw on by other means. The colour must
 * already be premultiplied, as solidPixel() makes it.
 */
#include "platform/ui/draw/glyph_cache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/draw/pixel_blend.h"

namespace {
using pixel_blend::mul255;

// One channel in [0, 1] times alpha, as a 16-bit colour, then its top 8 bits.
inline uint32_t channel(double c, double a) {
    c = std::clamp(c, 0.0, 1.0);
    // The largest value, 65535.5, truncates to 65535 and still fits 16 bits. With c = 1 and a =
    // 0.5 the sum is 32768, and its top byte is 128. The caller clamps a.
    auto s = static_cast<uint16_t>(c * a * 65535.0 + 0.5);
    return static_cast<uint32_t>(s >> 8);
}
}  // namespace

bool GlyphCache::overlap(const Glyph& a, int ax, int ay, const Glyph& b, int bx, int by) {
    // Boxes that do not meet leave these ranges empty, so an empty mask is never indexed.
    const int x0 = std::max(ax, bx), x1 = std::min(ax + a.width, bx + b.width);
    const int y0 = std::max(ay, by), y1 = std::min(ay + a.height, by + b.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (a.coverage[static_cast<size_t>(y - ay) * a.width + (x - ax)] &&
                b.coverage[static_cast<size_t>(y - by) * b.width + (x - bx)]) {
                return true;
            }
        }
    }
    return false;
}

GlyphCache::GlyphCache(cairo_scaled_font_t* font) : font_(cairo_scaled_font_reference(font)) {}

GlyphCache::~GlyphCache() {
    cairo_scaled_font_destroy(font_);
}

uint32_t GlyphCache::solidPixel(double r, double g, double b, double a) {
    a = std::clamp(a, 0.0, 1.0);
    // Alpha takes the same rounding as the colours, so no colour channel can exceed it. Red at
    // half alpha gives 0x80800000.
    return (channel(1, a) << 24) | (channel(r, a) << 16) | (channel(g, a) << 8) | channel(b, a);
}

const GlyphCache::Glyph& GlyphCache::glyph(unsigned long index) {
    auto it = glyphs_.find(index);
    if (it == glyphs_.end()) {
        // Map entries keep their address when the table grows; composite() relies on this, holding
        // pointers to earlier masks while later ones are added. Empty results are stored too, so
        // they are not rasterised again.
        it = glyphs_.emplace(index, rasterise(index)).first;
    }
    return it->second;
}

GlyphCache::Glyph GlyphCache::rasterise(unsigned long index) const {
    Glyph out;
    cairo_glyph_t g{index, 0, 0};
    cairo_text_extents_t te;
    cairo_scaled_font_glyph_extents(font_, &g, 1, &te);
    // Such extents give an empty glyph (width 0), which composite() skips, and keep the surface
    // below to a bounded width.
    if (!std::isfinite(te.x_bearing) || !std::isfinite(te.width) || te.width > 4096 ||
        te.height > 4096) {
        return out;
    }
    // Cairo draws the glyph at a whole-pixel origin into an alpha image with room around its
    // ink box; a mask that touches the border is drawn again with more room.
    for (int pad = 4; pad <= 256; pad *= 4) {
        // A bearing of 1.3 and a width of 6.2 with pad 4 give x0 = -3 and w = 8 + 4 + 3 = 15.
        int x0 = static_cast<int>(std::floor(te.x_bearing)) - pad;
        int y0 = static_cast<int>(std::floor(te.y_bearing)) - pad;
        int w = static_cast<int>(std::ceil(te.x_bearing + te.width)) + pad - x0;
        int h = static_cast<int>(std::ceil(te.y_bearing + te.height)) + pad - y0;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_scaled_font(cr, font_);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // This puts image pixel (0, 0) at (x0, y0) from the glyph origin.
        g.x = -x0;
        g.y = -y0;
        cairo_show_glyphs(cr, &g, 1);
        cairo_destroy(cr);
        // Cairo must finish its drawing before the pixels are read directly.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (data[y * stride + x]) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        bool touches = maxX >= 0 && (minX == 0 || minY == 0 || maxX == w - 1 || maxY == h - 1);
        if (!touches && maxX >= 0) {
            // With x0 = -3 and the first ink in column 4, dx is 1.
            out.dx = x0 + minX;
            out.dy = y0 + minY;
            out.width = maxX - minX + 1;
            out.height = maxY - minY + 1;
            out.coverage.resize(static_cast<size_t>(out.width) * out.height);
            // Rows are copied one at a time because Cairo's stride may be wider than the mask.
            for (int y = 0; y < out.height; ++y) {
                std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width],
                            data + (minY + y) * stride + minX, out.width);
            }
        }
        cairo_surface_destroy(s);
        // A glyph without ink, such as a space, stops at the first pass. Ink that still touches
        // the border at pad 256 leaves the glyph empty.
        if (!touches) {
            break;
        }
    }
    return out;
}

bool GlyphCache::composite(const Placed* glyphs, size_t count, uint32_t pixel, unsigned char* data,
                           int stride, int cx0, int cy0, int cx1, int cy1) {
    // The arrays below have a fixed size.
    if (count > kMaxGlyphs) {
        return false;
    }
    // Where each mask lands: whole-pixel origins, halfway cases rounded up.
    const Glyph* masks[kMaxGlyphs];
    int left[kMaxGlyphs], top[kMaxGlyphs];
    for (size_t i = 0; i < count; ++i) {
        masks[i] = &glyph(glyphs[i].index);
        // floor() rounds negatives the same way: 10.5 goes to 11 and -0.5 to 0.
        left[i] = static_cast<int>(std::floor(glyphs[i].x + 0.5)) + masks[i]->dx;
        top[i] = static_cast<int>(std::floor(glyphs[i].y + 0.5)) + masks[i]->dy;
    }
    // Whole masks are compared, so an overlap outside the clip also refuses the run.
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (overlap(*masks[i], left[i], top[i], *masks[j], left[j], top[j])) {
                return false;
            }
        }
    }
    const uint32_t sa = pixel >> 24, sr = (pixel >> 16) & 255, sg = (pixel >> 8) & 255,
                   sb = pixel & 255;
    if (sa == 0) {
        return true;  // a clear source leaves the image as it is
    }
    for (size_t i = 0; i < count; ++i) {
        const Glyph& gl = *masks[i];
        if (gl.width == 0) {
            continue;
        }
        const int ox = left[i], oy = top[i];
        // The clip must lie inside the image, as nothing else bounds the writes.
        int x0 = std::max(ox, cx0), x1 = std::min(ox + gl.width, cx1);
        int y0 = std::max(oy, cy0), y1 = std::min(oy + gl.height, cy1);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* m = &gl.coverage[static_cast<size_t>(y - oy) * gl.width + (x0 - ox)];
            auto* d = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride) + x0;
            for (int x = x0; x < x1; ++x, ++m, ++d) {
                const uint32_t c = *m;
                if (c == 0) {
                    continue;
                }
                // The blend below would give the same value, since ia would be 0.
                if (c == 255 && sa == 255) {
                    *d = pixel;
                    continue;
                }
                // The source through the coverage, OVER the pixel (saturating).
                const uint32_t p = *d, ia = 255 - mul255(sa, c);
                const uint32_t a = std::min(255u, mul255(sa, c) + mul255(p >> 24, ia));
                const uint32_t r = std::min(255u, mul255(sr, c) + mul255((p >> 16) & 255, ia));
                const uint32_t g = std::min(255u, mul255(sg, c) + mul255((p >> 8) & 255, ia));
                const uint32_t b = std::min(255u, mul255(sb, c) + mul255(p & 255, ia));
                *d = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    return true;
}
