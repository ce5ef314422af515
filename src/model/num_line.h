#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/inline_vector.h"

// One clue line (a row or a column). The blocks are kept with the one nearest the line's END
// first: dots[0] is the rightmost block of a row, the bottom-most of a column.
struct NumLine {
    struct NumDot {
        int32_t count = 0;  // block length; -1 = hidden length, shown as "*"
        int32_t color = 0;  // colour index
        bool marked = false;
    };

    // Written out so that a vector of lines does not zero every line's whole inline buffer
    // before constructing it (what value-initialising a class without one does).
    NumLine() noexcept {}

    bool mixed = false;            // blocks given sorted by length instead of in line order
    NumDot blank;                  // what every lookup outside the line yields
    InlineVector<NumDot, 8> dots;  // 91 % of real lines have at most 8 blocks

    // Block i, or `blank` when i is outside the line.
    const NumDot& dot(size_t i) const { return i < dots.size() ? dots[i] : blank; }
    // Sets the mark of block i; ignored outside the line.
    void setMarked(size_t i, bool on) {
        if (i < dots.size()) {
            dots[i].marked = on;
        }
    }

    // Rebuilds `dots` from the cells of the line in line order (walked from the last cell);
    // returns the number of blocks.
    size_t line2dots(std::span<const int32_t> cells);
};
