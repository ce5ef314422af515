#include "model/num_line.h"

#include <bit>
#include <memory>

namespace {

// One run found, before it becomes a block (plain data: the buffer needs no initialising).
struct Run {
    int32_t count;
    int32_t color;
};

constexpr size_t kLocalCells = 1024;

}  // namespace

size_t NumLine::line2dots(const std::vector<int32_t>& cells) {
    dots.clear();
    const size_t n = cells.size();
    if (n == 0) {
        return 0;
    }
    // Pictures are noisy, so a branch per cell mispredicts often. Instead the run boundaries
    // (cells that differ from the one before) are gathered as bits, 64 cells per word; the runs
    // are then visited from the line's end and written without a branch on their colour.
    const int32_t* c = cells.data();
    const size_t wordCount = (n + 63) / 64;
    uint64_t localWords[kLocalCells / 64];
    Run localRuns[kLocalCells];
    std::unique_ptr<uint64_t[]> heapWords;
    std::unique_ptr<Run[]> heapRuns;
    uint64_t* words = localWords;
    Run* found = localRuns;
    if (n > kLocalCells) {
        heapWords.reset(new uint64_t[wordCount]);
        heapRuns.reset(new Run[n]);
        words = heapWords.get();
        found = heapRuns.get();
    }
    for (size_t w = 0; w < wordCount; ++w) {
        const size_t base = w * 64;
        const size_t end = base + 64 < n ? base + 64 : n;
        uint64_t mask = 0;
        for (size_t i = base == 0 ? 1 : base; i < end; ++i) {
            mask |= static_cast<uint64_t>(c[i] != c[i - 1]) << (i - base);
        }
        words[w] = mask;
    }
    size_t blocks = 0;
    size_t runEnd = n;
    for (size_t w = wordCount; w-- > 0;) {
        uint64_t mask = words[w];
        while (mask != 0) {
            const int bit = 63 - std::countl_zero(mask);
            mask &= ~(uint64_t{1} << bit);
            const size_t start = w * 64 + static_cast<size_t>(bit);
            found[blocks] = Run{static_cast<int32_t>(runEnd - start), c[start]};
            blocks += c[start] != 0;
            runEnd = start;
        }
    }
    found[blocks] = Run{static_cast<int32_t>(runEnd), c[0]};
    blocks += c[0] != 0;
    dots.reserve(blocks);
    for (size_t b = 0; b < blocks; ++b) {
        dots.push_back(NumDot{found[b].count, found[b].color, false});
    }
    return blocks;
}
