/*
 * Runs a hint pass over a whole page. One line object is made for each row and column, those
 * through the given area are flagged dirty, and rows and columns are tested in turn until a whole
 * pass places no dot. A dot placed by one line flags the line crossing it, so work spreads only
 * from cells that changed.
 */
#include "solver/field_solver.h"

#include <algorithm>
#include <cstdint>

#include "model/jc_data.h"

namespace {
// Line lengths, indices and cell positions past a line's end travel as 16-bit numbers.
constexpr uint64_t kMaxSide = 10000;
}  // namespace

JCalc::JCalc(JCData& page, int hints) {
    // One side over the limit leaves both vectors empty, and TestAll then has nothing to test.
    const bool fits = page.width <= kMaxSide && page.height <= kMaxSide;
    const int width = fits ? static_cast<int>(page.width) : 0;
    const int height = fits ? static_cast<int>(page.height) : 0;
    columns.reserve(width);
    rows.reserve(height);
    for (int x = 0; x < width; ++x) {
        // Each line keeps the address of the crossing vector, which is still empty for the columns
        // here.
        columns.emplace_back(page, false, static_cast<short>(x), rows, hints);
    }
    for (int y = 0; y < height; ++y) {
        rows.emplace_back(page, true, static_cast<short>(y), columns, hints);
    }
}

void JCalc::TestAll(const wxRect* area) {
    const int width = static_cast<int>(columns.size());
    const int height = static_cast<int>(rows.size());
    if (area == nullptr) {
        for (JCalcLine& line : rows) {
            line.dirty = true;
        }
        for (JCalcLine& line : columns) {
            line.dirty = true;
        }
    } else {
        // Clipped to the page: a caller outside the canvas may pass any rectangle.
        int64_t y0 = std::max<int64_t>(area->y, 0);
        int64_t y1 = std::min<int64_t>(int64_t{area->y} + area->height, height);
        int64_t x0 = std::max<int64_t>(area->x, 0);
        int64_t x1 = std::min<int64_t>(int64_t{area->x} + area->width, width);
        for (int64_t y = y0; y < y1; ++y) {
            rows[y].dirty = true;
        }
        for (int64_t x = x0; x < x1; ++x) {
            columns[x].dirty = true;
        }
    }
    // Dots go only on cells that are not filled, and only a changed cell counts, so the passes
    // must run out.
    bool changed = true;
    while (changed) {
        changed = false;
        for (JCalcLine& line : rows) {
            changed = line.TestLine() || changed;
        }
        for (JCalcLine& line : columns) {
            changed = line.TestLine() || changed;
        }
    }
}

bool runHints(JCData& page, const wxRect* area, int level) {
    if (level <= 0 || !page.helpful) {
        return false;
    }
    JCalc calc(page, level);
    calc.TestAll(area);
    return true;
}
