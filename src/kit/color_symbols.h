#pragma once
#include "platform/ui/core/ui_types.h"

class DrawNode;

// Small shapes that tell a page's colours apart without their hue (the setting
// "ColorSymbols"): colour index k always gets the same shape, on every page, on its filled
// cells, clue cells, tool button and swatches. The shapes are bold and simple so that they
// still read when a cell is only a few pixels across.
class ColorSymbols {
  public:
    ColorSymbols() = delete;

    // Different shapes; index k takes shape (k - 1) mod kCount.
    static constexpr int kCount = 12;

    // The setting, and whether a page of `colorCount` colours shows symbols at all (a
    // black-and-white page has nothing to tell apart).
    static bool enabled();
    static bool shownFor(int64_t colorCount) { return colorCount > 1 && enabled(); }

    // Draws the shape of colour `index` (1 and above; nothing for others) centred at `centre`
    // in a square `size` across, in `ink`.
    static void draw(DrawNode* node, Vec2 centre, float size, int index, const Color4F& ink);
    // The same in the top-left corner of a cell whose top-left corner is `topLeft` (y up), out
    // of the way of a number in the middle.
    static void drawInCorner(DrawNode* node, Vec2 topLeft, float cell, int index,
                             const Color4F& ink);
};
