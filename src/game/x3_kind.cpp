/*
 * Turns the answer picture into two tables, digits and colours, and plays runs from them.
 * makeLayout() passes the answer through the engine, fills in missing colours and splits each cell
 * into its low four bits, the digit, and the bits above, the colour. apply() refuses moves until
 * these tables exist, and clear() runs makeLayout() again after the page's own clear.
 */
#include "game/x3_kind.h"

#include <algorithm>
#include <utility>

#include "game/nonogram_kind.h"
#include "model/jc_data.h"
#include "solver/x3_random.h"
#include "solver/xa3ap.h"

namespace {

constexpr uint32_t kColorBits = 0xF0;
constexpr int kTries = 9;

// Gives every cell without a colour the colour of a random neighbour that has one, pass after
// pass, continuing the engine's random sequence. A page without any coloured cell has nothing
// to give, and its empty cells stay without a colour.
void colourEmptyCells(std::vector<uint32_t>& cells, int32_t width, int32_t height) {
    // Without a colour to spread, the loop below would never end.
    const bool anyColour =
        std::any_of(cells.begin(), cells.end(), [](uint32_t v) { return (v & kColorBits) != 0; });
    if (!anyColour) {
        return;
    }
    bool again = true;
    while (again) {
        again = false;
        for (int32_t i = 0; i < width * height; ++i) {
            if (cells[i] > 15) {
                continue;
            }
            const int32_t x = i % width, y = i / width;
            bool done = false;
            // A cell that misses nine times waits for the next pass; cells coloured earlier in
            // this pass already serve as neighbours.
            for (int t = 0; t < kTries && !done; ++t) {
                const int32_t dx = X3Random::next() % 3 - 1;
                const int32_t dy = X3Random::next() % 3 - 1;
                const int32_t nx = x + dx, ny = y + dy;
                // Both offsets are drawn before this test, so a rejected neighbour also uses up
                // random numbers; drawing differently would change the layout.
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const uint32_t bits = cells[ny * width + nx] & kColorBits;
                if (bits != 0) {
                    // The cell has no colour bits yet, so adding keeps its digit: 0x05 beside 0x23
                    // becomes 0x25, later digit 5 and colour 2.
                    cells[i] += bits;
                    done = true;
                }
            }
            again = again || !done;
        }
    }
}

}  // namespace

void X3Kind::makeLayout(JCData& page) {
    if (page.width == 0 || page.height == 0) {
        return;
    }
    const auto w = static_cast<int32_t>(page.width);
    const auto h = static_cast<int32_t>(page.height);
    std::vector<uint32_t> cells(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = page.getIOField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
            cells[x + y * w] = a > 0 ? static_cast<uint32_t>(a) : 0;
        }
    }
    { xa3ap engine(w, cells); }
    colourEmptyCells(cells, w, h);

    digits_.assign(w, std::vector<uint8_t>(h, 0));
    colours_.assign(w, std::vector<uint8_t>(h, 0));
    std::vector<std::pair<int32_t, int32_t>> open;
    for (int32_t i = 0; i < w * h; ++i) {
        const int32_t x = i % w, y = i / w;
        digits_[x][y] = static_cast<uint8_t>(cells[i] & 0x0F);
        colours_[x][y] = static_cast<uint8_t>(cells[i] >> 4);
        if (digits_[x][y] == 0) {
            open.emplace_back(x, y);
        }
    }
    page.openSolAvoidUndo(open);
}

bool X3Kind::apply(JCData& page, const PuzzleMove& move) {
    if (move.type != PuzzleMove::Type::Run || colours_.empty()) {
        return false;
    }
    const int32_t x0 = move.run.x, y0 = move.run.y;
    const int32_t x1 = x0 + move.run.width - 1, y1 = y0 + move.run.height - 1;
    // Both ends are inclusive: x 2 with width 3 covers 2 to 4, and width 0 puts x1 below x0 and is
    // refused.
    if (x0 < 0 || y0 < 0 || x1 >= static_cast<int32_t>(colours_.size()) ||
        y1 >= static_cast<int32_t>(colours_[0].size()) || x1 < x0 || y1 < y0) {
        return false;
    }
    // Read once before writing: the loop changes this corner first, and a fresh read could flip
    // the direction for the remaining cells.
    const bool close = page.getField(static_cast<uint64_t>(x0), static_cast<uint64_t>(y0)) != 0;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            page.setFieldSingle(static_cast<uint64_t>(x), static_cast<uint64_t>(y),
                                close ? 0 : colours_[x][y]);
        }
    }
    return true;
}

void X3Kind::clear(JCData& page) {
    page.clearSol();
    makeLayout(page);
}

PageStatus X3Kind::status(const JCData& page) const {
    return NonogramKind::pictureStatus(page);
}
