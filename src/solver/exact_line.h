#pragma once
#include <cstdint>
#include <vector>

#include "solver/nonogram_clues.h"

// The exact test of one line for the complete solver. A cell is a set of values: bit 0 empty,
// bit k colour k. Every value that no layout of the clue blocks over the line's cells gives
// that cell is dropped; what is left is exactly the union of all layouts. Blocks in order are
// laid out by a forward and a backward pass over (cell, blocks placed); a mixed line the same
// way over (cell, which blocks are placed). A mixed line with too many ways to choose its
// blocks is only checked once all its cells are decided.
class ExactLine {
  public:
    enum class Result { contradiction, done, notExact };

    // `cells` holds `length` cell sets; they are narrowed in place. On a contradiction they are
    // left in an unspecified narrowed state.
    Result solve(const ClueLine& line, uint32_t* cells, int length);

  private:
    Result solveOrdered(const ClueLine& line, uint32_t* cells, int length);
    // Blocks in order, all of one colour and of known lengths: the same layouts, worked out on
    // bit sets of line positions, a word of 64 positions at a time.
    Result solveOneColour(const ClueLine& line, uint32_t* cells, int length);
    // Positions reachable from the line's start after each number of blocks, for `solveOneColour`.
    bool layOut(const int32_t* lens, int n, const uint64_t* black, const uint64_t* white,
                uint64_t* empty, uint64_t* ended);
    Result solveMixed(const ClueLine& line, uint32_t* cells, int length);
    Result checkDecided(const ClueLine& line, const uint32_t* cells, int length);
    // bad[slot][i]: cells before i that cannot take the colour of `slot` (slot 0: empty).
    void buildBad(const uint32_t* cells, int length);
    bool canColor(int slot, int from, int to) const {
        const int32_t* b = &bad_[static_cast<size_t>(slot) * (length_ + 1)];
        return b[to] == b[from];
    }

    int length_ = 0;
    std::vector<int32_t> slotOfColor_;  // colour -> slot, 0 for colours the line lacks
    std::vector<int32_t> colorOfSlot_;
    std::vector<int32_t> bad_;
    std::vector<uint8_t> fE_, fB_, gE_, gB_;
    std::vector<uint32_t> mfB_, mgB_;  // mixed lines: type sets of the block before / after
    std::vector<int32_t> cover_;
    std::vector<uint8_t> reach_;
    std::vector<int32_t> decided_;
    std::vector<uint32_t> possible_;
    std::vector<int32_t> minPre_, minSuf_, bLo_, bHi_;
    int words_ = 0;  // 64-bit words of a set of positions 0..length
    std::vector<uint64_t> bits_;
    std::vector<int32_t> lens_;
};
