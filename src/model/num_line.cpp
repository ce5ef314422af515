#include "model/num_line.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "model/cell_runs.h"

namespace {

constexpr size_t kLocalCells = 1024;

}  // namespace

size_t NumLine::line2dots(std::span<const int32_t> cells) {
    dots.clear();
    const size_t n = cells.size();
    if (n == 0) {
        return 0;
    }
    // The run boundaries (cells that differ from the one before) are gathered as bits, 64 cells
    // per word; the runs are then visited from the line's end and written without a branch on
    // their colour.
    const int32_t* c = cells.data();
    const size_t wordCount = (n + 63) / 64;
    uint64_t localWords[kLocalCells / 64];
    // Raw storage: the runs are written before they are read, so nothing is initialised.
    alignas(NumDot) unsigned char localRuns[kLocalCells * sizeof(NumDot)];
    std::unique_ptr<uint64_t[]> heapWords;
    std::unique_ptr<NumDot[]> heapRuns;
    uint64_t* words = localWords;
    NumDot* found = std::launder(reinterpret_cast<NumDot*>(localRuns));
    if (n > kLocalCells) {
        heapWords.reset(new uint64_t[wordCount]);
        heapRuns.reset(new NumDot[n]);
        words = heapWords.get();
        found = heapRuns.get();
    }
    // Bit 0 of the first word compares the first cell with nothing: never a boundary.
    words[0] = differMask(c + 1, c, std::min<size_t>(63, n - 1)) << 1;
    for (size_t w = 1; w < wordCount; ++w) {
        const size_t base = w * 64;
        words[w] = differMask(c + base, c + base - 1, std::min<size_t>(64, n - base));
    }
    size_t blocks = 0;
    size_t runEnd = n;
    for (size_t w = wordCount; w-- > 0;) {
        uint64_t mask = words[w];
        while (mask != 0) {
            const int bit = 63 - std::countl_zero(mask);
            mask &= ~(uint64_t{1} << bit);
            const size_t start = w * 64 + static_cast<size_t>(bit);
            found[blocks] = NumDot{static_cast<int32_t>(runEnd - start), c[start], false};
            blocks += c[start] != 0;
            runEnd = start;
        }
    }
    found[blocks] = NumDot{static_cast<int32_t>(runEnd), c[0], false};
    blocks += c[0] != 0;
    std::memcpy(dots.assignForOverwrite(blocks), found, blocks * sizeof(NumDot));
    return blocks;
}
