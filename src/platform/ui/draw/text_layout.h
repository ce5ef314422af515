#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/ui_types.h"

class Director;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// Text set once in a font and size: lines broken, glyphs placed. Labels keep it between frames
// and lay out again only when their text, font, size or box width change.
class TextLayout {
  public:
    virtual ~TextLayout() = default;
    // Extent of the set text: width of the widest line, height of all lines.
    Size size;
};

// Sets text into glyph runs. Positions inside a layout run from its top-left corner downwards;
// lines are aligned inside `boxWidth` when it is positive, else inside the widest line. Lines
// longer than a positive box width wrap at spaces.
class TextShaper {
  public:
    virtual ~TextShaper() = default;
    virtual std::shared_ptr<TextLayout> layout(const std::string& fontFile, float fontSize,
                                               const std::string& utf8, float boxWidth,
                                               TextHAlign align) = 0;

    // The director's shaper (the Cairo one), made on first use; it goes with the director.
    static TextShaper& of(Director& director);
};
