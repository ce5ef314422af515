// Draws the app's pictures as flat icons: every name at 32, 64 and 128 pixels, written as
// "<size>_<name>.png" into the output directory. With --app-icon it draws the app's own icon
// for the desktop instead (app_icon.h).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app_icon.h"
#include "round_rect.h"

namespace {

// Draws each picture as vector shapes in a unit square, x to the right and y down, which main
// scales to the pixel size wanted. The table from pictures() pairs a file name with a function
// that draws on the context it is given. Icons on a button face call face for the ground and ink
// for the colour that shows on it, so both must get the same `on`. Colour, line width and cap stay
// set on the context until changed, and a fill or stroke clears the path unless its _preserve form
// is used.
struct Rgb {
    // Channels run from 0 to 1, as cairo takes them, hence the divisions by 255 in kGreen.
    double r, g, b;
};
const Rgb kGreen{51 / 255.0, 102 / 255.0, 51 / 255.0};
const Rgb kLight{0.93, 0.97, 0.93};
const Rgb kMid{0.72, 0.85, 0.72};
const Rgb kWhite{1, 1, 1};
const Rgb kDark{0.2, 0.2, 0.2};

void color(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// The rounded button face every tool icon sits on; `on` is the pressed or selected look.
void face(cairo_t* cr, bool on) {
    // The outline is centred on the path, so with a width of 0.04 it reaches from 0.02 to 0.98 and
    // is not cut off at the picture's edge.
    roundRect(cr, 0.04, 0.04, 0.92, 0.92, 0.16);
    color(cr, on ? kGreen : kLight);
    // Keeps the path, so that the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    color(cr, on ? kLight : kGreen);
    cairo_stroke(cr);
}

// The counterpart of face: white on the green pressed face, green on the light one.
Rgb ink(bool on) {
    return on ? kWhite : kGreen;
}

void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double s) {
    // A filled triangle pointing along (dx, dy) with its tip at (x, y).
    double len = std::hypot(dx, dy);
    // Brings the direction to length 1, so callers may pass one of any length except zero, which
    // would divide by zero.
    dx /= len;
    dy /= len;
    cairo_move_to(cr, x, y);
    // The base lies `s` behind the tip and reaches 0.7 * s to each side. For leaveIcon's tip
    // (0.22, 0.5), direction (-1, 0) and s = 0.2 the base corners are (0.42, 0.36) and (0.42,
    // 0.64).
    cairo_line_to(cr, x - dx * s - dy * s * 0.7, y - dy * s + dx * s * 0.7);
    cairo_line_to(cr, x - dx * s + dy * s * 0.7, y - dy * s - dx * s * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void curvedArrow(cairo_t* cr, bool on, bool mirror) {
    face(cr, on);
    // Turns x into 1 - x for what follows, so one set of coordinates serves both undo and redo.
    // The transform is not undone here; main gives each picture a new context.
    if (mirror) {
        cairo_translate(cr, 1, 0);
        cairo_scale(cr, -1, 1);
    }
    color(cr, ink(on));
    cairo_set_line_width(cr, 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise because y points down: the arc covers 1.5 * pi, or 270 degrees, from
    // the left over the top and the right to just past the bottom.
    cairo_arc(cr, 0.52, 0.56, 0.22, -M_PI * 0.95, M_PI * 0.55);
    cairo_stroke(cr);
    arrowHead(cr, 0.22, 0.4, -0.05, 0.3, 0.16);
}

void clearIcon(cairo_t* cr, bool on) {
    face(cr, on);
    color(cr, ink(on));
    cairo_set_line_width(cr, 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A bin: lid, body and three ribs.
    cairo_move_to(cr, 0.26, 0.3);
    cairo_line_to(cr, 0.74, 0.3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0.42, 0.2, 0.16, 0.1);
    cairo_stroke(cr);
    // The body is left open at the top, under the lid line, so the path is not closed.
    cairo_move_to(cr, 0.31, 0.34);
    cairo_line_to(cr, 0.35, 0.8);
    cairo_line_to(cr, 0.65, 0.8);
    cairo_line_to(cr, 0.69, 0.34);
    cairo_stroke(cr);
    // The three ribs gather in one path; the thinner width set after the loop still applies to
    // them, as cairo reads the width when it strokes.
    for (double x : {0.43, 0.5, 0.57}) {
        cairo_move_to(cr, x, 0.42);
        cairo_line_to(cr, x, 0.72);
    }
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
}

void markIcon(cairo_t* cr, bool on) {
    face(cr, on);
    color(cr, ink(on));
    // A pencil lying from the lower left to the upper right, and a small diamond mark.
    cairo_save(cr);
    // Moves the origin to the centre and turns the x axis to the upper right, so the pencil can be
    // described lying flat. Its tip at (-0.34, 0) lands near (0.26, 0.74).
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, -M_PI / 4);
    cairo_rectangle(cr, -0.22, -0.07, 0.36, 0.14);
    cairo_fill(cr);
    cairo_move_to(cr, -0.22, -0.07);
    cairo_line_to(cr, -0.34, 0);
    cairo_line_to(cr, -0.22, 0.07);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Starts 0.03 past the end of the body, at 0.14, so the face shows through as a thin gap.
    cairo_rectangle(cr, 0.17, -0.07, 0.08, 0.14);
    cairo_fill(cr);
    // The diamond is given in plain unit coordinates, so the rotation has to end first.
    cairo_restore(cr);
    cairo_move_to(cr, 0.7, 0.62);
    cairo_line_to(cr, 0.78, 0.7);
    cairo_line_to(cr, 0.7, 0.78);
    cairo_line_to(cr, 0.62, 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void crossIcon(cairo_t* cr, bool on) {
    face(cr, on);
    color(cr, ink(on));
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0.3, 0.3);
    cairo_line_to(cr, 0.7, 0.7);
    cairo_move_to(cr, 0.7, 0.3);
    cairo_line_to(cr, 0.3, 0.7);
    cairo_stroke(cr);
}

// Check on demand: a magnifying glass over a small tick.
void checkIcon(cairo_t* cr, bool on) {
    face(cr, on);
    color(cr, ink(on));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.07);
    cairo_arc(cr, 0.44, 0.44, 0.19, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.1);
    // The handle starts about 0.198 from the lens centre (0.14 in x and in y), which is on the
    // ring of radius 0.19, so no gap shows.
    cairo_move_to(cr, 0.58, 0.58);
    cairo_line_to(cr, 0.76, 0.76);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 0.35, 0.45);
    cairo_line_to(cr, 0.42, 0.52);
    cairo_line_to(cr, 0.54, 0.37);
    cairo_stroke(cr);
}

// The colour toggle lies over a tinted button: only a frame, thicker and with a tick when on.
void gcolorIcon(cairo_t* cr, bool on) {
    // Nothing is filled, so the middle stays transparent. The thicker frame, 0.1 wide around an
    // edge at 0.06, still ends at 0.01, inside the picture.
    roundRect(cr, 0.06, 0.06, 0.88, 0.88, 0.14);
    cairo_set_line_width(cr, on ? 0.1 : 0.04);
    color(cr, on ? kWhite : kDark, on ? 1 : 0.6);
    cairo_stroke(cr);
    if (on) {
        cairo_set_line_width(cr, 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 0.3, 0.52);
        cairo_line_to(cr, 0.45, 0.67);
        cairo_line_to(cr, 0.72, 0.36);
        color(cr, kWhite);
        // The same tick is stroked twice: white at 0.09, then dark at 0.03. That leaves a white
        // rim of 0.03 on both sides, so the tick stands out on light and dark tints alike.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.03);
        color(cr, kDark);
        cairo_stroke(cr);
    }
}

// White face for tinting, and its pressed look.
void gbuttonIcon(cairo_t* cr, bool on) {
    roundRect(cr, 0.04, 0.04, 0.92, 0.92, 0.16);
    // White and greys only, with equal channels, so the picture brings no hue of its own to the
    // tint.
    color(cr, on ? Rgb{0.8, 0.8, 0.8} : kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    color(cr, Rgb{0.55, 0.55, 0.55});
    cairo_stroke(cr);
}

// Back to the main screen: an arrow pointing left.
void leaveIcon(cairo_t* cr, bool on) {
    face(cr, on);
    color(cr, ink(on));
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0.74, 0.5);
    // The shaft stops at 0.4, inside the head, which spans 0.22 to 0.42; its round end stays
    // hidden there.
    cairo_line_to(cr, 0.4, 0.5);
    cairo_stroke(cr);
    arrowHead(cr, 0.22, 0.5, -1, 0, 0.2);
}

// Tab header background: a flat band, the selected one light.
void backIcon(cairo_t* cr, bool on) {
    cairo_rectangle(cr, 0, 0, 1, 1);
    color(cr, on ? kLight : kMid);
    cairo_fill(cr);
    // Inset by half the line width, so the frame covers exactly the outer 0.04 of the square.
    cairo_rectangle(cr, 0.02, 0.02, 0.96, 0.96);
    cairo_set_line_width(cr, 0.04);
    color(cr, kGreen, 0.7);
    cairo_stroke(cr);
}

// `look` is 0 for the plain box, 1 for the pressed one and 2 for the mark. The mark has no ground
// of its own, and its coordinates fit the box drawn by the other two looks.
void checkboxIcon(cairo_t* cr, int look) {
    if (look == 2) {  // the check mark alone, drawn over the box
        cairo_set_line_width(cr, 0.14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 0.24, 0.52);
        cairo_line_to(cr, 0.44, 0.72);
        cairo_line_to(cr, 0.78, 0.3);
        color(cr, kGreen);
        cairo_stroke(cr);
        return;
    }
    roundRect(cr, 0.08, 0.08, 0.84, 0.84, 0.12);
    color(cr, look == 1 ? kMid : kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.07);
    color(cr, kGreen);
    cairo_stroke(cr);
}

void editBoxIcon(cairo_t* cr) {
    roundRect(cr, 0.04, 0.04, 0.92, 0.92, 0.14);
    color(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    color(cr, kGreen);
    cairo_stroke(cr);
}

void cornerArrowsIcon(cairo_t* cr, bool on) {
    cairo_arc(cr, 0.5, 0.5, 0.46, 0, 2 * M_PI);
    // Slightly transparent in both looks, so a little of what lies beneath shows through the disc.
    color(cr, on ? kGreen : kLight, on ? 0.95 : 0.8);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    color(cr, kGreen);
    cairo_stroke(cr);
    color(cr, ink(on));
    cairo_set_line_width(cr, 0.06);
    // The shafts end at 0.24 and 0.76, while the heads' bases lie at 0.25 and 0.75; the overlap of
    // 0.01 keeps them joined.
    cairo_move_to(cr, 0.5, 0.24);
    cairo_line_to(cr, 0.5, 0.76);
    cairo_move_to(cr, 0.24, 0.5);
    cairo_line_to(cr, 0.76, 0.5);
    cairo_stroke(cr);
    arrowHead(cr, 0.5, 0.12, 0, -1, 0.13);
    arrowHead(cr, 0.5, 0.88, 0, 1, 0.13);
    arrowHead(cr, 0.12, 0.5, -1, 0, 0.13);
    arrowHead(cr, 0.88, 0.5, 1, 0, 0.13);
}

// Sets its own colour and draws no ground, so it serves both as a plain picture and inside
// pressedRow.
void triangle(cairo_t* cr, bool down) {
    color(cr, kGreen);
    if (down) {
        cairo_move_to(cr, 0.18, 0.3);
        cairo_line_to(cr, 0.82, 0.3);
        cairo_line_to(cr, 0.5, 0.76);
    } else {
        cairo_move_to(cr, 0.3, 0.18);
        cairo_line_to(cr, 0.76, 0.5);
        cairo_line_to(cr, 0.3, 0.82);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void monitorIcon(cairo_t* cr) {
    roundRect(cr, 0.1, 0.16, 0.8, 0.54, 0.06);
    color(cr, kGreen);
    cairo_fill(cr);
    // The lighter screen is laid over the green slab, leaving a border of 0.06 on all sides, so
    // the slab must be drawn first.
    cairo_rectangle(cr, 0.16, 0.22, 0.68, 0.42);
    color(cr, kLight);
    cairo_fill(cr);
    color(cr, kGreen);
    cairo_rectangle(cr, 0.44, 0.7, 0.12, 0.1);
    cairo_fill(cr);
    roundRect(cr, 0.28, 0.8, 0.44, 0.07, 0.03);
    cairo_fill(cr);
}

void globeIcon(cairo_t* cr) {
    cairo_arc(cr, 0.5, 0.5, 0.38, 0, 2 * M_PI);
    color(cr, kLight);
    cairo_fill_preserve(cr);
    color(cr, kGreen);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.035);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    // Squeezes a unit circle into an ellipse, the globe's meridians. The transform is restored
    // before the stroke: otherwise the pen would be squeezed too, to 0.035 * 0.16 = 0.0056 across.
    cairo_scale(cr, 0.16, 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.5, 0.12);
    cairo_line_to(cr, 0.5, 0.88);
    cairo_move_to(cr, 0.12, 0.5);
    cairo_line_to(cr, 0.88, 0.5);
    // At 0.2 from the centre the circle is about 0.32 wide to each side, so lines from 0.2 to 0.8
    // do not stick out of it.
    cairo_move_to(cr, 0.2, 0.3);
    cairo_line_to(cr, 0.8, 0.3);
    cairo_move_to(cr, 0.2, 0.7);
    cairo_line_to(cr, 0.8, 0.7);
    cairo_stroke(cr);
}

// The pressed look of a list row's icon: the icon on a light face. The picture's last column
// stays clear, as the rows stretch only that column under their titles.
void pressedRow(cairo_t* cr, const std::function<void(cairo_t*)>& icon) {
    // The face ends at 0.95. At 32 pixels that is 30.4, so the last column, which starts at 31,
    // stays untouched; an icon passed in must keep clear of it too.
    roundRect(cr, 0.03, 0.03, 0.92, 0.94, 0.14);
    color(cr, kMid);
    cairo_fill(cr);
    icon(cr);
}

// `name` becomes part of the file name, and `draw` expects a context already scaled to the unit
// square.
struct Picture {
    const char* name;
    std::function<void(cairo_t*)> draw;
};

// Names must differ, since a repeated one would overwrite the earlier picture's files. The `_h`
// entries are the pressed or selected looks.
std::vector<Picture> pictures() {
    return {
        {"undo", [](cairo_t* c) { curvedArrow(c, false, false); }},
        {"undo_h", [](cairo_t* c) { curvedArrow(c, true, false); }},
        {"redo", [](cairo_t* c) { curvedArrow(c, false, true); }},
        {"redo_h", [](cairo_t* c) { curvedArrow(c, true, true); }},
        {"clear", [](cairo_t* c) { clearIcon(c, false); }},
        {"clear_h", [](cairo_t* c) { clearIcon(c, true); }},
        {"mark", [](cairo_t* c) { markIcon(c, false); }},
        {"mark_h", [](cairo_t* c) { markIcon(c, true); }},
        {"cross", [](cairo_t* c) { crossIcon(c, false); }},
        {"cross_h", [](cairo_t* c) { crossIcon(c, true); }},
        {"check", [](cairo_t* c) { checkIcon(c, false); }},
        {"check_h", [](cairo_t* c) { checkIcon(c, true); }},
        {"gcolor", [](cairo_t* c) { gcolorIcon(c, false); }},
        {"gcolor_h", [](cairo_t* c) { gcolorIcon(c, true); }},
        {"gbutton", [](cairo_t* c) { gbuttonIcon(c, false); }},
        {"gbutton_h", [](cairo_t* c) { gbuttonIcon(c, true); }},
        {"leave", [](cairo_t* c) { leaveIcon(c, false); }},
        {"leave_h", [](cairo_t* c) { leaveIcon(c, true); }},
        {"back", [](cairo_t* c) { backIcon(c, false); }},
        {"back_h", [](cairo_t* c) { backIcon(c, true); }},
        {"checkbox", [](cairo_t* c) { checkboxIcon(c, 0); }},
        {"checkbox_h", [](cairo_t* c) { checkboxIcon(c, 1); }},
        {"checkbox_checked", [](cairo_t* c) { checkboxIcon(c, 2); }},
        {"edit_box", [](cairo_t* c) { editBoxIcon(c); }},
        {"corner_arrows", [](cairo_t* c) { cornerArrowsIcon(c, false); }},
        {"corner_arrows_h", [](cairo_t* c) { cornerArrowsIcon(c, true); }},
        {"arrow_down", [](cairo_t* c) { triangle(c, true); }},
        {"arrow_right", [](cairo_t* c) { triangle(c, false); }},
        {"monitor", [](cairo_t* c) { monitorIcon(c); }},
        {"globe", [](cairo_t* c) { globeIcon(c); }},
        {"arrow_down_h", [](cairo_t* c) { pressedRow(c, [](cairo_t* d) { triangle(d, true); }); }},
        {"arrow_right_h",
         [](cairo_t* c) { pressedRow(c, [](cairo_t* d) { triangle(d, false); }); }},
        {"monitor_h", [](cairo_t* c) { pressedRow(c, monitorIcon); }},
        {"globe_h", [](cairo_t* c) { pressedRow(c, globeIcon); }},
    };
}

}  // namespace

// Returns 0 on success, 1 when a picture cannot be written and 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--app-icon") {
        return writeAppIcons(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR | --app-icon OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    int written = 0;
    for (const Picture& p : pictures()) {
        for (int size : {32, 64, 128}) {
            // A new surface starts transparent, and a new context for each size keeps line
            // settings and transforms, such as the mirroring in curvedArrow, from reaching the
            // next picture.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
            cairo_t* cr = cairo_create(s);
            // Line widths scale along with the shapes: 0.04 is 1.28 pixels at size 32 and 5.12 at
            // 128.
            cairo_scale(cr, size, size);
            p.draw(cr);
            // The surface has its own reference and outlives the context, so it can still be
            // written below.
            cairo_destroy(cr);
            std::string path = out + "/" + std::to_string(size) + "_" + p.name + ".png";
            // Stops at the first failure; files written before it stay. The output directory must
            // already exist, as nothing here creates it.
            if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                cairo_surface_destroy(s);
                return 1;
            }
            cairo_surface_destroy(s);
            ++written;
        }
    }
    std::printf("%d pictures in %s\n", written, out.c_str());
    return 0;
}
