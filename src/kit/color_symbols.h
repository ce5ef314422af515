#pragma once
#include "platform/ui/core/ui_types.h"

class DrawNode;
class JCOptions;

// Small shapes that tell a page's colours apart without their hue (the setting
// "ColorSymbols"): colour index k always gets the same shape, on every page, on its filled
// cells, clue cells, tool button and swatches. The shapes are bold and simple so that they
// still read when a cell is only a few pixels across.
class ColorSymbols {
  public:
    ColorSymbols() = delete;

    // Different shapes; index k takes shape (k - 1) mod kCount.
    static constexpr int kCount = 12;

    // The setting in `options`, and whether a page of `colorCount` colours shows symbols at
    // all (a black-and-white page has nothing to tell apart).
    static bool enabled(JCOptions& options);
    static bool shownFor(int64_t colorCount, JCOptions& options) {
        return colorCount > 1 && enabled(options);
    }

    // Draws the shape of colour `index` (1 and above; nothing for others) centred at `centre`
    // in a square `size` across, in `ink`.
    static void draw(DrawNode* node, Vec2 centre, float size, int index, const Color4F& ink);
    // The share of a numbered cell's height the symbol's band at its top edge takes; the
    // number sits in the rest, below it.
    static constexpr float kBand = 0.4f;
    // The square the symbol of a numbered cell `cell` across takes, whose top-left corner is
    // `topLeft` (y up): the top-left corner of the band.
    static Rect cornerBox(Vec2 topLeft, float cell);
    // Draws the symbol there, clear of the number below.
    static void drawInCorner(DrawNode* node, Vec2 topLeft, float cell, int index,
                             const Color4F& ink);
};
