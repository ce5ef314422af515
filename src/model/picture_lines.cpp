// Clue lines of a whole picture: black-and-white pictures take the bit-mask path, the rest the
// general one below.
#include "model/picture_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/cell_runs.h"

size_t deriveColumnLines(const Grid& picture, std::vector<NumLine>& columns) {
    if (const std::optional<size_t> most = deriveBlackWhiteColumnLines(picture, columns)) {
        return *most;
    }
    columns.resize(picture.width());
    size_t most = 0;
    for (size_t x = 0; x < picture.width(); ++x) {
        most = std::max(most, columns[x].line2dots(picture[x]));
    }
    return most;
}

size_t deriveRowLines(const Grid& picture, std::vector<NumLine>& rows) {
    if (const std::optional<size_t> most = deriveBlackWhiteRowLines(picture, rows)) {
        return *most;
    }
    const size_t width = picture.width();
    const size_t height = picture.height();
    rows.resize(height);
    if (width == 0 || height == 0) {
        for (NumLine& row : rows) {
            row.dots.clear();
        }
        return 0;
    }
    // The columns are compared pairwise from the right, so the picture is read in its own order
    // instead of gathering every row. Where a cell differs from its left neighbour, the run of
    // its row that began there is complete. Each row collects its runs in its own stretch of
    // scratch (a row of width cells has fewer than width + 1 runs); gaps are written too and
    // then overwritten, so that no branch depends on the picture.
    // The scratch is kept between pages: an issue's pages are prepared one after the other and
    // a warm buffer costs nothing to reuse.
    struct RowState {
        uint32_t blocks;
        uint32_t runEnd;
    };
    thread_local std::vector<NumLine::NumDot> foundBuffer;
    thread_local std::vector<RowState> stateBuffer;
    const size_t stride = width + 1;
    if (foundBuffer.size() < height * stride) {
        foundBuffer.resize(height * stride);
    }
    stateBuffer.assign(height, RowState{0, static_cast<uint32_t>(width)});
    NumLine::NumDot* found = foundBuffer.data();
    RowState* state = stateBuffer.data();
    for (size_t x = width - 1; x > 0; --x) {
        const int32_t* right = picture[x].data();
        const int32_t* left = picture[x - 1].data();
        for (size_t base = 0; base < height; base += 64) {
            uint64_t mask =
                differMask(right + base, left + base, std::min<size_t>(64, height - base));
            while (mask != 0) {
                const size_t y = base + static_cast<size_t>(std::countr_zero(mask));
                mask &= mask - 1;
                const int32_t color = right[y];
                RowState& row = state[y];
                found[y * stride + row.blocks] =
                    NumLine::NumDot{static_cast<int32_t>(row.runEnd - x), color, false};
                row.blocks += color != 0;
                row.runEnd = static_cast<uint32_t>(x);
            }
        }
    }
    const int32_t* first = picture[0].data();
    size_t most = 0;
    for (size_t y = 0; y < height; ++y) {
        NumLine::NumDot* run = &found[y * stride];
        run[state[y].blocks] =
            NumLine::NumDot{static_cast<int32_t>(state[y].runEnd), first[y], false};
        const size_t count = state[y].blocks + (first[y] != 0);
        std::memcpy(rows[y].dots.assignForOverwrite(count), run, count * sizeof(NumLine::NumDot));
        most = std::max(most, count);
    }
    return most;
}
