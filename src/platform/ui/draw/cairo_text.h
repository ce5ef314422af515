#pragma once
#include <cairo.h>

#include <vector>

#include "platform/ui/draw/text_layout.h"

// Text set by Cairo: glyphs of one scaled font, placed from the layout's top-left corner
// (glyph y is the baseline).
class CairoTextLayout : public TextLayout {
  public:
    ~CairoTextLayout() override;
    cairo_scaled_font_t* font = nullptr;
    std::vector<cairo_glyph_t> glyphs;
};
