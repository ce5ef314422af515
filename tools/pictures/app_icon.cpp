/*
 * Draws the app's icon with cairo and writes it out as PNG files and one SVG. The heart in
 * kPicture is the single source: the filled cells and the clue numbers are both worked out from
 * it. drawAppIcon() expects a context scaled so that the whole image is 1 x 1, and picks by pixel
 * size between the full drawing and the plain cells of smallIcon(). writeAppIcons() sets up that
 * scale for each size.
 */
#include "app_icon.h"
#include "round_rect.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kCells = 5;
// The heart, row by row from the top.
constexpr const char* kPicture[kCells] = {".X.X.", "XXXXX", "XXXXX", ".XXX.", "..X.."};

// Takes 0xRRGGBB and gives cairo its channels from 0 to 1: 0x33 is 51, and 51 / 255 is 0.2.
void rgb(cairo_t* cr, int hex) {
    cairo_set_source_rgb(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0,
                         (hex & 255) / 255.0);
}
constexpr int kGreen = 0x336633;
constexpr int kPaper = 0xF4FAF4;
constexpr int kBand = 0xD4E6D4;
constexpr int kInk = 0x1F3D1F;

bool filled(int row, int col) {
    return kPicture[row][col] == 'X';
}

// The lengths of the blocks of one row or column, as text: "1 1", "5".
std::string clue(bool row, int index) {
    std::string text;
    int run = 0;
    // Runs one step past the end; that extra step counts as an empty cell and closes a block
    // touching the edge. ".X.X." gives "1 1" and "XXXXX" gives "5".
    for (int i = 0; i <= kCells; ++i) {
        bool on = i < kCells && (row ? filled(index, i) : filled(i, index));
        if (on) {
            ++run;
        } else if (run > 0) {
            if (!text.empty()) {
                text += ' ';
            }
            text += std::to_string(run);
            run = 0;
        }
    }
    return text;
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // cairo draws text from a point on its baseline, so the bearings are taken off to put the
    // middle of the visible ink at (cx, cy).
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text.c_str());
}

void face(cairo_t* cr, double line) {
    // The outline is stroked half inside and half outside its path, so the path is moved in by
    // half a line and the stroke ends exactly at the edge of the image.
    roundRect(cr, line / 2, line / 2, 1 - line, 1 - line, 0.16);
    rgb(cr, kPaper);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    rgb(cr, kGreen);
    cairo_stroke(cr);
}

// Below 64 pixels: the cells alone, on whole pixels.
void smallIcon(cairo_t* cr, int pixels) {
    // Undoes the caller's scale, so that one unit is one pixel and whole coordinates give sharp
    // edges.
    cairo_scale(cr, 1.0 / pixels, 1.0 / pixels);
    const int border = pixels <= 24 ? 1 : 2;
    // Integer division keeps the cells whole: 16 pixels give (16 - 2 - 2) / 5 = 2, and 32 give (32
    // - 4 - 2) / 5 = 5.
    const int cell = (pixels - 2 * border - 2) / kCells;
    // When cells are apart, the last one ends a pixel early, and the added 1 makes up for it: at
    // 32 pixels the origin is (32 - 25 + 1) / 2 = 4 and the cells end at 28, leaving 4 on both
    // sides.
    const int origin = (pixels - cell * kCells + (cell >= 5 ? 1 : 0)) / 2;
    roundRect(cr, 0, 0, pixels, pixels, pixels * 0.16);
    rgb(cr, kGreen);
    cairo_fill(cr);
    // The border is what the smaller paper shape leaves of the green one. Its corner radius is
    // less by the border, so the border keeps its width round the corners.
    roundRect(cr, border, border, pixels - 2 * border, pixels - 2 * border, pixels * 0.16 - border);
    rgb(cr, kPaper);
    cairo_fill(cr);
    // From 32 pixels the cells are apart, the empty ones shaded: a grid to fill in.
    const bool grid = cell >= 5;
    const int gap = grid ? 1 : 0;
    for (bool on : {false, true}) {
        if (!on && !grid) {
            continue;
        }
        for (int r = 0; r < kCells; ++r) {
            for (int c = 0; c < kCells; ++c) {
                if (filled(r, c) == on) {
                    cairo_rectangle(cr, origin + c * cell, origin + r * cell, cell - gap,
                                    cell - gap);
                }
            }
        }
        rgb(cr, on ? kGreen : kBand);
        cairo_fill(cr);
    }
}

}  // namespace

void drawAppIcon(cairo_t* cr, int pixels) {
    cairo_save(cr);
    if (pixels < 64) {
        smallIcon(cr, pixels);
        cairo_restore(cr);
        return;
    }
    face(cr, 0.04);
    // The grid in the lower right, the clue bands above it and to its left.
    const double margin = 0.1;
    const double band = 0.27;
    const double x0 = margin + band;
    const double y0 = margin + band;
    // The grid runs from 0.37 to 0.9, so a cell is 0.53 / 5 = 0.106.
    const double cell = (1 - margin - x0) / kCells;
    // Each band is 0.025 short of the grid, which leaves a strip of paper between them.
    rgb(cr, kBand);
    roundRect(cr, x0, margin, cell * kCells, band - 0.025, 0.04);
    cairo_fill(cr);
    roundRect(cr, margin, y0, band - 0.025, cell * kCells, 0.04);
    cairo_fill(cr);

    cairo_rectangle(cr, x0, y0, cell * kCells, cell * kCells);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    rgb(cr, kGreen);
    const double gap = cell * 0.08;
    for (int r = 0; r < kCells; ++r) {
        for (int c = 0; c < kCells; ++c) {
            if (filled(r, c)) {
                cairo_rectangle(cr, x0 + c * cell + gap, y0 + r * cell + gap, cell - 2 * gap,
                                cell - 2 * gap);
            }
        }
    }
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.008);
    rgb(cr, kInk);
    for (int i = 0; i <= kCells; ++i) {
        cairo_move_to(cr, x0 + i * cell, y0);
        cairo_line_to(cr, x0 + i * cell, y0 + cell * kCells);
        cairo_move_to(cr, x0, y0 + i * cell);
        cairo_line_to(cr, x0 + cell * kCells, y0 + i * cell);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.02);
    cairo_rectangle(cr, x0, y0, cell * kCells, cell * kCells);
    cairo_stroke(cr);

    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The size is in units of the image, so the clues grow with the icon.
    cairo_set_font_size(cr, cell * 0.8);
    for (int i = 0; i < kCells; ++i) {
        // Each column of the heart is one block (2, 4, 4, 4, 2), so its clue is a single number
        // that fits above its cell.
        centredText(cr, clue(false, i), x0 + (i + 0.5) * cell, margin + band / 2);
        centredText(cr, clue(true, i), margin + band / 2, y0 + (i + 0.5) * cell);
    }
    cairo_restore(cr);
}

bool writeAppIcons(const char* dir) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, size, size);
        drawAppIcon(cr, size);
        cairo_destroy(cr);
        const std::string path =
            std::string(dir) + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
    }
    const std::string path = std::string(dir) + "/scalable.svg";
    // The file is complete only after cairo_surface_finish(), so the status is read after it and
    // before the surface is destroyed.
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), 512, 512);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 512, 512);
    drawAppIcon(cr, 512);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    // The font caches go before the exit, so a leak check sees only our own memory.
    cairo_debug_reset_static_data();
    // fontconfig goes last, because cairo's cached fonts still use its data until they are
    // released.
    FcFini();
    return ok;
}
