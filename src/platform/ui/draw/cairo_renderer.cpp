/*
 * Draws the director's frames into a 32-bit Cairo image in memory and gives access to its pixels.
 * renderFrame() fits the image to the window and passes this renderer to frames_; the drawing
 * methods map node coordinates to pixels with xf_, and most round boxes to whole pixels. Solid
 * boxes, gradients and text can be written straight into the image, while the rest goes through
 * Cairo. Direct writes bypass Cairo's clip, so clip_ repeats it, and they set directWrites_ so
 * that Cairo is told at the end of the frame. Drawing belongs between beginRegion() and
 * endRegion(), with save() and restore() in pairs and the transform set before the shapes that use
 * it.
 */
#include "platform/ui/draw/cairo_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/ui/core/director.h"
#include "platform/ui/draw/cairo_text.h"
#include "platform/ui/draw/glyph_cache.h"
#include "platform/ui/draw/pixel_blend.h"

namespace {
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float snap(float v) {
    return std::round(v);
}

// The Cairo form of an image and its tinted copies, kept in the image's cache slot.
struct ImageSurfaces {
    cairo_surface_t* plain = nullptr;
    std::map<uint32_t, cairo_surface_t*> tinted;
    ~ImageSurfaces() {
        if (plain) {
            cairo_surface_destroy(plain);
        }
        for (auto& [k, s] : tinted) {
            cairo_surface_destroy(s);
        }
    }
};

cairo_surface_t* surfaceOf(const Image& img, const Color3B& tint) {
    // The cast is unchecked, so the slot may hold nothing but an ImageSurfaces.
    auto cache = std::static_pointer_cast<ImageSurfaces>(img.backendCache);
    if (!cache) {
        cache = std::make_shared<ImageSurfaces>();
        img.backendCache = cache;
        // Cairo doesn't copy these pixels: they must stay where they are for as long as the
        // surface is used. The const_cast is there because the call takes a writable pointer; here
        // the surface serves only as a source.
        cache->plain = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.pixels())),
            CAIRO_FORMAT_ARGB32, img.width(), img.height(), img.stride());
    }
    // A default colour means no tint, and the image's own pixels are used without a copy.
    if (tint == Color3B{}) {
        return cache->plain;
    }
    // One byte per channel: 255, 128, 0 gives 0xFF8000. A tinted copy is made once per key, so
    // pixels changed in the image afterwards do not show in it.
    uint32_t key = (tint.r << 16) | (tint.g << 8) | tint.b;
    auto it = cache->tinted.find(key);
    if (it != cache->tinted.end()) {
        return it->second;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width(), img.height());
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* src = img.pixels() + static_cast<size_t>(y) * img.width();
        // Cairo chooses the stride of its surface, in bytes, so rows are found by it and not by
        // the width.
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.width(); ++x) {
            uint32_t p = src[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Channels are premultiplied by alpha, and a tint can only lower them, so none rises
            // above the untouched alpha. A red of 200 with a tint of 128 becomes 200 * 128 / 255 =
            // 100.
            r = r * tint.r / 255;
            g = g * tint.g / 255;
            b = b * tint.b / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told about pixels written behind its back before it draws from the surface.
    cairo_surface_mark_dirty(s);
    cache->tinted[key] = s;
    return s;
}
}  // namespace

CairoRenderer::CairoRenderer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    create();
}

CairoRenderer::~CairoRenderer() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Shared by the constructor and resize(). A new ARGB32 image is transparent, so it is painted
// opaque black, and frames_ is invalidated because nothing drawn earlier survives in it.
void CairoRenderer::create() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
    clip_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    frames_.invalidateAll();
}

void CairoRenderer::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so a window of 0 by 0 keeps its 1 by 1 image instead of making a
    // new one each frame.
    if (width == width_ && height == height_) {
        return;
    }
    // From here on a pointer got from data() is no longer valid.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    create();
}

std::vector<Rect> CairoRenderer::renderFrame(Director& director) {
    Size win = director.getWinSizeInPixels();
    // Comes before the rendering, since both the clip and the flip in setTransform() depend on the
    // image's size.
    resize(static_cast<int>(win.width), static_cast<int>(win.height));
    std::vector<Rect> regions = frames_.render(director, *this);
    if (directWrites_) {
        // Text is composited into the pixels directly: Cairo is told they changed.
        cairo_surface_mark_dirty(surface_);
        directWrites_ = false;
    }
    // Finishes Cairo's pending drawing, so that data() and pixel() read the complete frame.
    cairo_surface_flush(surface_);
    return regions;
}

int CairoRenderer::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

const unsigned char* CairoRenderer::data() const {
    return cairo_image_surface_get_data(surface_);
}

// Gives premultiplied ARGB with alpha in the top byte, or 0 for a point outside the image. The
// bytes are copied with memcpy, so the row pointer need not be aligned for a uint32_t.
uint32_t CairoRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const unsigned char* row = data() + static_cast<size_t>(y) * stride();
    uint32_t p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    return p;
}

bool CairoRenderer::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Size CairoRenderer::pixelSize() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

void CairoRenderer::beginRegion(const Rect& px) {
    // Undone by endRegion(), which takes the region's clip away again.
    cairo_save(cr_);
    cairo_rectangle(cr_, px.minX(), px.minY(), px.size.width, px.size.height);
    cairo_clip(cr_);
    // Starts the region from opaque black, so translucent shapes do not build up on the pixels of
    // the last frame; then OVER is set again for the shapes to come.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    clip_ = px;
    // With an empty stack restore() can't undo the cairo_save made above.
    clipStack_.clear();
}

void CairoRenderer::endRegion() {
    // Undoes only the latest cairo_save, so each save() in the region must have had its restore()
    // by now.
    cairo_restore(cr_);
    clip_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
}

// xf_ takes node coordinates straight to pixels. In an image 600 high, world y 100 lands at 500,
// and a node that isn't flipped gets a negative xf_.sy.
void CairoRenderer::setTransform(const Xform& nodeToWorld) {
    // World y points up; pixels run down from the top.
    xf_ = Xform{1, -1, 0, static_cast<float>(height_)}.then(nodeToWorld);
}

void CairoRenderer::save() {
    // Cairo's clip and clip_ are saved together so they can't drift apart. xf_ and opacity_ are
    // not part of what is saved.
    cairo_save(cr_);
    clipStack_.push_back(clip_);
}

void CairoRenderer::restore() {
    // A restore() too many is ignored; passing it on to Cairo would remove the region's own clip.
    if (clipStack_.empty()) {
        return;
    }
    cairo_restore(cr_);
    clip_ = clipStack_.back();
    clipStack_.pop_back();
}

void CairoRenderer::clipRect(const Rect& r) {
    Rect d = xf_.apply(r);
    // Rounded like the filled boxes, so a clip and a box with the same edges cover the same
    // pixels: 10.4 to 20.6 becomes 10 to 21.
    float x0 = snap(d.minX()), y0 = snap(d.minY()), x1 = snap(d.maxX()), y1 = snap(d.maxY());
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr_);
    // Clips only ever narrow, as in Cairo; the direct writes have just this copy to go by.
    clip_ = clip_.intersection(Rect(x0, y0, x1 - x0, y1 - y0));
}

void CairoRenderer::setSource(const Color4F& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * opacity_);
}

void CairoRenderer::fillPixels(float x0, float y0, float x1, float y1, const Color4F& c) {
    // Boxes of whole pixels in a solid colour are written straight into the image, with the
    // arithmetic Cairo's compositor uses for them: an opaque colour replaces the pixels, a
    // translucent one goes OVER them (the source plus each channel times 1 - alpha, rounded
    // and saturated as the compositor does). The pixels are Cairo's; its per-call cost is not.
    if (!(x0 < x1) || !(y0 < y1)) {
        return;  // empty, or not a number
    }
    // Direct writes have no bounds of their own, so the box is cut to the clip and to the image. A
    // box from 5 to 50 under a clip from 10 to 40 is written from 10 to 40.
    const int ix0 = static_cast<int>(std::max({x0, clip_.minX(), 0.f}));
    const int iy0 = static_cast<int>(std::max({y0, clip_.minY(), 0.f}));
    const int ix1 = static_cast<int>(std::min({x1, clip_.maxX(), static_cast<float>(width_)}));
    const int iy1 = static_cast<int>(std::min({y1, clip_.maxY(), static_cast<float>(height_)}));
    if (ix1 <= ix0 || iy1 <= iy0) {
        return;  // outside the region being drawn
    }
    const float a = c.a * opacity_;
    if (a <= 0) {
        return;
    }
    // Cairo gets the uncut box, since it applies its own clip.
    if (!directFills_) {
        cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
        setSource(c);
        cairo_fill(cr_);
        return;
    }
    const uint32_t pixel = GlyphCache::solidPixel(c.r, c.g, c.b, a);
    // Alpha as a byte can be 0 although `a` is above 0.
    const uint32_t sa = pixel >> 24;
    if (sa == 0) {
        return;  // too faint to change a pixel
    }
    directWrites_ = true;
    pixel_blend::fillBox(cairo_image_surface_get_data(surface_),
                         cairo_image_surface_get_stride(surface_), ix0, iy0, ix1, iy1, pixel);
}

// A box that only touches the clip counts as outside: with no margin, one ending at x 10 misses a
// clip starting there. The margin allows for rounding and line width, which can push pixels past
// the box given.
bool CairoRenderer::outsideClip(const Rect& d, float margin) const {
    return d.maxX() + margin <= clip_.minX() || d.minX() - margin >= clip_.maxX() ||
           d.maxY() + margin <= clip_.minY() || d.minY() - margin >= clip_.maxY();
}

bool CairoRenderer::snappedBox(const Rect& r, float& x0, float& y0, float& x1, float& y1) const {
    Rect d = xf_.apply(r);
    // Each edge is rounded by itself, not the size, so boxes that share an edge meet without a gap
    // or an overlap. A box from 10.1 to 10.4 rounds to nothing and is widened below to 10 to 11.
    x0 = snap(d.minX());
    y0 = snap(d.minY());
    x1 = snap(d.maxX());
    y1 = snap(d.maxY());
    // Something thinner than a pixel still shows as one pixel.
    if (x1 == x0 && d.size.width > 0) {
        x1 = x0 + 1;
    }
    if (y1 == y0 && d.size.height > 0) {
        y1 = y0 + 1;
    }
    // False for a box with no width or height of its own, as only thin ones are widened.
    return x1 > x0 && y1 > y0;
}

void CairoRenderer::fillRect(const Rect& r, const Color4F& c) {
    // Snapping moves an edge by at most a pixel and a half: a box two pixels clear of the
    // region is left out before it is snapped.
    if (outsideClip(xf_.apply(r), 2)) {
        return;
    }
    float x0, y0, x1, y1;
    if (snappedBox(r, x0, y0, x1, y1)) {
        fillPixels(x0, y0, x1, y1, c);
    }
}

void CairoRenderer::strokeRect(const Rect& r, float width, const Color4F& c) {
    // A whole number of pixels and at least one, so that a thin outline survives when zoomed out.
    float w = std::max(1.f, snap(width * std::fabs(xf_.sx)));
    if (outsideClip(xf_.apply(r), w + 3)) {
        return;  // the outline lies within w / 2 of the snapped box, as for fillRect
    }
    float x0, y0, x1, y1;
    if (!snappedBox(r, x0, y0, x1, y1)) {
        return;
    }
    float h = w / 2;
    // The outline is centred on the box's edge. The far corner is added up rather than rounded
    // again, which keeps opposite sides alike: with w 1 a box from 10 to 20 gets 10 to 21,
    // covering pixels 10 and 20; with w 2 it gets 9 to 21.
    float ox0 = snap(x0 - h), oy0 = snap(y0 - h), ox1 = ox0 + (x1 - x0) + w,
          oy1 = oy0 + (y1 - y0) + w;
    fillPixels(ox0, oy0, ox1, oy0 + w, c);
    fillPixels(ox0, oy1 - w, ox1, oy1, c);
    // The sides leave out the corners, which the top and bottom bars have filled; a translucent
    // colour would show darker where it was painted twice.
    fillPixels(ox0, oy0 + w, ox0 + w, oy1 - w, c);
    fillPixels(ox1 - w, oy0 + w, ox1, oy1 - w, c);
}

void CairoRenderer::line(Vec2 a, Vec2 b, float width, const Color4F& c) {
    Vec2 da = xf_.apply(a), db = xf_.apply(b);
    float w = std::max(1.f, width * std::fabs(xf_.sx));
    // Padded by the full width, though the line reaches only half of it to each side; the rest
    // covers rounding and the round caps.
    float bx0 = std::min(da.x, db.x) - w, bx1 = std::max(da.x, db.x) + w;
    float by0 = std::min(da.y, db.y) - w, by1 = std::max(da.y, db.y) + w;
    if (bx1 <= clip_.minX() || bx0 >= clip_.maxX() || by1 <= clip_.minY() || by0 >= clip_.maxY()) {
        return;
    }
    // Lines along an axis become boxes of whole pixels: crisp, and filled with their run.
    if (da.x == db.x || da.y == db.y) {
        float ws = std::max(1.f, snap(w));
        // Centred on the line, then rounded: y 10 with a width of 1 starts at snap(9.5) = 10 and
        // fills that one row. A line of no length gives an empty box and draws nothing.
        if (da.y == db.y) {
            float y0 = snap(da.y - ws / 2);
            fillPixels(snap(std::min(da.x, db.x)), y0, snap(std::max(da.x, db.x)), y0 + ws, c);
        } else {
            float x0 = snap(da.x - ws / 2);
            fillPixels(x0, snap(std::min(da.y, db.y)), x0 + ws, snap(std::max(da.y, db.y)), c);
        }
        return;
    }
    setSource(c);
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr_, da.x, da.y);
    cairo_line_to(cr_, db.x, db.y);
    cairo_stroke(cr_);
}

void CairoRenderer::dot(Vec2 center, float radius, const Color4F& c) {
    Vec2 d = xf_.apply(center);
    setSource(c);
    // Without a new path, cairo_arc would join the circle to a point left from earlier drawing.
    cairo_new_path(cr_);
    // At least half a pixel of radius, so that a dot stays visible at small scales.
    cairo_arc(cr_, d.x, d.y, std::max(0.5f, radius * std::fabs(xf_.sx)), 0, 2 * M_PI);
    cairo_fill(cr_);
}

void CairoRenderer::polygon(const Vec2* points, size_t count, bool closed, const Color4F* fill,
                            float strokeWidth, const Color4F* stroke) {
    if (count == 0) {
        return;
    }
    cairo_new_path(cr_);
    for (size_t i = 0; i < count; ++i) {
        Vec2 d = xf_.apply(points[i]);
        if (i == 0) {
            cairo_move_to(cr_, d.x, d.y);
        } else {
            cairo_line_to(cr_, d.x, d.y);
        }
    }
    // Matters for the outline alone: Cairo closes an open path itself when filling it.
    if (closed) {
        cairo_close_path(cr_);
    }
    if (fill) {
        setSource(*fill);
        // Filling normally uses up the path, so it is preserved when the outline still needs it.
        if (stroke && strokeWidth > 0) {
            cairo_fill_preserve(cr_);
        } else {
            cairo_fill(cr_);
        }
    }
    if (stroke && strokeWidth > 0) {
        setSource(*stroke);
        cairo_set_line_width(cr_, std::max(1.f, strokeWidth * std::fabs(xf_.sx)));
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr_);
    }
    // With neither fill nor stroke the path is still there and would join the next shape drawn.
    cairo_new_path(cr_);
}

void CairoRenderer::verticalGradient(const Rect& r, const Color4F& bottom, const Color4F& top) {
    float x0, y0, x1, y1;
    if (!snappedBox(r, x0, y0, x1, y1)) {
        return;
    }
    // In pixels y runs down: the top colour sits at y0 when the node is not flipped.
    bool flipped = xf_.sy > 0;
    // Runs over the whole snapped box and not just its visible part, so a region redrawn alone
    // gets the same colours as its surroundings.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Color4F& first = flipped ? bottom : top;
    const Color4F& last = flipped ? top : bottom;
    cairo_pattern_add_color_stop_rgba(p, 0, first.r, first.g, first.b, first.a * opacity_);
    cairo_pattern_add_color_stop_rgba(p, 1, last.r, last.g, last.b, last.a * opacity_);
    const int ix0 = static_cast<int>(std::max({x0, clip_.minX(), 0.f}));
    const int iy0 = static_cast<int>(std::max({y0, clip_.minY(), 0.f}));
    const int ix1 = static_cast<int>(std::min({x1, clip_.maxX(), static_cast<float>(width_)}));
    const int iy1 = static_cast<int>(std::min({y1, clip_.maxY(), static_cast<float>(height_)}));
    // A box with no visible rows or columns goes this way too: Cairo's clip drops it, and no
    // column of zero height is made.
    if (!directFills_ || ix1 <= ix0 || iy1 <= iy0) {
        cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
        cairo_set_source(cr_, p);
        cairo_fill(cr_);
        cairo_pattern_destroy(p);
        return;
    }
    // A vertical gradient's pixels are the same along a row: Cairo makes one column of them,
    // at the same rows, and each row is filled with its pixel the way a solid box is.
    cairo_surface_t* column = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, iy1);
    // The column starts at the image's row 0, so its row y is the image's row y and the pattern
    // needs no shift.
    cairo_t* c = cairo_create(column);
    // Stores the gradient's colour and alpha as they are; mixing with the image is left to
    // fillBox().
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(c, 0, iy0, 1, iy1 - iy0);
    cairo_set_source(c, p);
    cairo_fill(c);
    cairo_destroy(c);
    cairo_pattern_destroy(p);
    // Cairo must have finished before the column's pixels are read.
    cairo_surface_flush(column);
    const unsigned char* from = cairo_image_surface_get_data(column);
    const int step = cairo_image_surface_get_stride(column);
    unsigned char* to = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = iy0; y < iy1; ++y) {
        uint32_t pixel;
        std::memcpy(&pixel, from + static_cast<size_t>(y) * step, 4);
        pixel_blend::fillBox(to, stride, ix0, y, ix1, y + 1, pixel);
    }
    cairo_surface_destroy(column);
    directWrites_ = true;
}

GlyphCache& CairoRenderer::glyphCache(cairo_scaled_font_t* base, double k) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        // Scales are compared exactly, so each zoom step has its own entry. text() passes exactly
        // 1 for scales close to 1, which lets those share one.
        if (fonts_[i].base == base && fonts_[i].k == k) {
            // Most recently used first: a zoom asks for one new scale a frame.
            std::rotate(fonts_.begin(), fonts_.begin() + static_cast<long>(i),
                        fonts_.begin() + static_cast<long>(i) + 1);
            return *fonts_.front().glyphs;
        }
    }
    cairo_scaled_font_t* f = cairo_scaled_font_reference(base);
    if (k != 1) {
        // The font at k times its size, for glyphs placed in window pixels.
        cairo_matrix_t fm, ctm;
        cairo_scaled_font_get_font_matrix(base, &fm);
        cairo_matrix_scale(&fm, k, k);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* opt = cairo_font_options_create();
        cairo_scaled_font_get_font_options(base, opt);
        // Gives back the reference to the base font, as the scaled font made next takes its place
        // in f.
        cairo_scaled_font_destroy(f);
        f = cairo_scaled_font_create(cairo_scaled_font_get_font_face(base), &fm, &ctm, opt);
        cairo_font_options_destroy(opt);
    }
    // Used entries are moved to the front, so the last one has gone unused the longest. A cache
    // returned earlier may be destroyed here and must not be kept across calls.
    if (fonts_.size() >= kFonts) {
        fonts_.pop_back();
    }
    fonts_.insert(fonts_.begin(), ScaledGlyphs(base, k, std::make_unique<GlyphCache>(f)));
    // Drops this function's own reference; the GlyphCache needs one of its own to keep the font.
    cairo_scaled_font_destroy(f);
    return *fonts_.front().glyphs;
}

// Holding a reference to the base font keeps its address from being reused, so comparing pointers
// in glyphCache() can't mistake a new font for an old one.
CairoRenderer::ScaledGlyphs::ScaledGlyphs(cairo_scaled_font_t* b, double scale,
                                          std::unique_ptr<GlyphCache> g)
    : base(cairo_scaled_font_reference(b)), k(scale), glyphs(std::move(g)) {}

CairoRenderer::ScaledGlyphs::ScaledGlyphs(ScaledGlyphs&& o) noexcept
    : base(o.base), k(o.k), glyphs(std::move(o.glyphs)) {
    // Keeps the destructor of the emptied object from releasing the font a second time.
    o.base = nullptr;
}

// Swapping leaves the old font and glyphs in `o`, whose destructor releases them. The moves of
// fonts_ in glyphCache() rely on this.
CairoRenderer::ScaledGlyphs& CairoRenderer::ScaledGlyphs::operator=(ScaledGlyphs&& o) noexcept {
    std::swap(base, o.base);
    std::swap(k, o.k);
    std::swap(glyphs, o.glyphs);
    return *this;
}

CairoRenderer::ScaledGlyphs::~ScaledGlyphs() {
    if (base) {
        cairo_scaled_font_destroy(base);
    }
}

void CairoRenderer::cairoText(const CairoTextLayout& t, Vec2 o, float k, const Color4F& c) {
    cairo_set_scaled_font(cr_, t.font);
    setSource(c);
    if (std::fabs(k - 1) < 1e-3f) {
        // A buffer kept between calls spares an allocation per label; the layout is const, so its
        // glyphs are moved in this copy.
        thread_local std::vector<cairo_glyph_t> moved;
        moved.assign(t.glyphs.begin(), t.glyphs.end());
        for (auto& g : moved) {
            g.x += snap(o.x);
            g.y += snap(o.y);
        }
        cairo_show_glyphs(cr_, moved.data(), static_cast<int>(moved.size()));
        return;
    }
    cairo_save(cr_);
    // Scaled text keeps its fractional origin, as text() does, so both ways place the glyphs
    // alike.
    cairo_translate(cr_, o.x, o.y);
    cairo_scale(cr_, k, k);
    cairo_show_glyphs(cr_, t.glyphs.data(), static_cast<int>(t.glyphs.size()));
    cairo_restore(cr_);
}

void CairoRenderer::text(const TextLayout& layout, Vec2 topLeft, const Color4F& c) {
    // The cast is unchecked: the layout must be a CairoTextLayout.
    const auto& t = static_cast<const CairoTextLayout&>(layout);
    if (!t.font || t.glyphs.empty()) {
        return;
    }
    Vec2 o = xf_.apply(topLeft);
    // Taken without its sign and used for both axes, so text is neither mirrored nor turned upside
    // down by a flip.
    float k = std::fabs(xf_.sx);
    float w = layout.size.width * k, h = layout.size.height * k;
    // Glyphs can reach beyond their layout box, so a height is added on each side. Text 100 by 20
    // is skipped on the left only when o.x + 120 is still short of the clip.
    if (o.x + w + h < clip_.minX() || o.x - h > clip_.maxX() || o.y + 2 * h < clip_.minY() ||
        o.y - h > clip_.maxY()) {
        return;
    }
    if (!cachedText_) {
        cairoText(t, o, k, c);
        return;
    }
    // Glyphs placed in window pixels and composited from masks kept per font and scale (see
    // GlyphCache): the pixels of cairo_show_glyphs, at a fraction of its cost per label.
    thread_local std::vector<GlyphCache::Placed> placed;
    placed.resize(t.glyphs.size());
    // Stays exactly 1 when k is merely close to it, so glyphCache() uses the base font itself.
    double scale = 1;
    if (std::fabs(k - 1) < 1e-3f) {
        // Unscaled text: the laid-out glyphs moved to a whole-pixel origin.
        double ox = snap(o.x), oy = snap(o.y);
        for (size_t i = 0; i < placed.size(); ++i) {
            placed[i] = {t.glyphs[i].index, t.glyphs[i].x + ox, t.glyphs[i].y + oy};
        }
    } else {
        // Scaled text: the font at the scaled size, each glyph mapped as a transform scaling
        // by k about the origin maps it (k * x + origin), so the pixels are those of drawing
        // the unscaled layout under that transform.
        double ox = o.x, oy = o.y;
        scale = k;
        for (size_t i = 0; i < placed.size(); ++i) {
            placed[i] = {t.glyphs[i].index, scale * t.glyphs[i].x + ox, scale * t.glyphs[i].y + oy};
        }
    }
    // composite() writes into the image directly, so its box must not reach past the image's
    // edges.
    Rect box =
        clip_.intersection(Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)));
    if (box.empty()) {
        return;
    }
    GlyphCache& glyphs = glyphCache(t.font, scale);
    uint32_t pixel = GlyphCache::solidPixel(c.r, c.g, c.b, c.a * opacity_);
    directWrites_ = true;
    // When this returns false all the glyphs are drawn again below, so it must have left the
    // pixels untouched, or translucent text would come out too dark.
    if (glyphs.composite(placed.data(), placed.size(), pixel,
                         cairo_image_surface_get_data(surface_),
                         cairo_image_surface_get_stride(surface_), static_cast<int>(box.minX()),
                         static_cast<int>(box.minY()), static_cast<int>(box.maxX()),
                         static_cast<int>(box.maxY()))) {
        return;
    }
    // Glyphs that share pixels, or a long text: Cairo draws the same placed glyphs.
    thread_local std::vector<cairo_glyph_t> cg;
    cg.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        cg[i] = {placed[i].index, placed[i].x, placed[i].y};
    }
    // This font already has the scaled size and the positions are in pixels, so Cairo needs no
    // cairo_scale here.
    cairo_set_scaled_font(cr_, glyphs.font());
    setSource(c);
    cairo_show_glyphs(cr_, cg.data(), static_cast<int>(cg.size()));
}

void CairoRenderer::image(const Image& img, const Rect& src, const Rect& dst, const Color3B& tint) {
    // An empty source would also make the scales below divide by zero.
    if (img.width() == 0 || img.height() == 0 || src.empty()) {
        return;
    }
    Rect d = xf_.apply(dst);
    if (!d.intersects(clip_)) {
        return;
    }
    float x0 = snap(d.minX()), y0 = snap(d.minY()), x1 = snap(d.maxX()), y1 = snap(d.maxY());
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    cairo_surface_t* s = surfaceOf(img, tint);
    // Scales come from the rounded box: 32 source pixels drawn from 0.2 to 64.3 fill 0 to 64, a
    // scale of exactly 2.
    double kx = (x1 - x0) / src.size.width, ky = (y1 - y0) / src.size.height;
    bool unscaled = std::fabs(kx - 1) < 1e-3 && std::fabs(ky - 1) < 1e-3;
    bool whole = src.minX() == 0 && src.minY() == 0 && src.size.width == img.width() &&
                 src.size.height == img.height();
    // A stretched part of an image must not blur in pixels from beyond its edges.
    cairo_surface_t* part = nullptr;
    // At scale 1 neighbouring pixels are not mixed in, and a whole image has nothing beyond its
    // edges; only a stretched part needs a surface limited to itself.
    if (!unscaled && !whole) {
        part = cairo_surface_create_for_rectangle(s, src.minX(), src.minY(), src.size.width,
                                                  src.size.height);
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr_);
    cairo_translate(cr_, x0, y0);
    cairo_scale(cr_, kx, ky);
    if (part) {
        cairo_set_source_surface(cr_, part, 0, 0);
    } else {
        // Shifts the image so that the corner of src falls on the corner of the box.
        cairo_set_source_surface(cr_, s, -src.minX(), -src.minY());
    }
    // Filter and extend belong to the source pattern, so they are set after the source. Cairo owns
    // this pattern, and it is not destroyed here.
    cairo_pattern_t* p = cairo_get_source(cr_);
    cairo_pattern_set_filter(p, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // Repeats the edge pixels outwards; otherwise smoothing would blend the borders of a stretched
    // image with transparency.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, opacity_);
    cairo_restore(cr_);
    // Only the part is released: `s` belongs to the image's cache and serves later calls.
    if (part) {
        cairo_surface_destroy(part);
    }
}
