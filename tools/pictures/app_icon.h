#pragma once
#include <cairo.h>

// The app's icon, a small nonogram: a heart on a 5 x 5 grid with its clues above and to the
// left. Drawn in a unit square; `pixels` is the size it will be shown at, so small icons drop
// the clues and put the cells on whole pixels.
void drawAppIcon(cairo_t* cr, int pixels);

// Writes the icon as DIR/<N>x<N>.png for the usual sizes and DIR/scalable.svg; false on a
// failed write.
bool writeAppIcons(const char* dir);
