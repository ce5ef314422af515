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

    // The values each cell may take, gathered by the passes of solveOrdered and solveMixed:
    // `possible_` cleared, and a difference array per colour slot for blocks of known length
    // (`cover_`: +1 where a start is allowed, -1 past its end).
    void beginPossible(int length);
    // A block of hidden length in slot `s`: a cell takes its colour when a start allowed from
    // the left (startOk(i)) reaches it through cells of that colour, and an end allowed from
    // the right (endOk(i): the block may end before cell i) does too.
    template <class Start, class End>
    void addHiddenBlock(int s, int length, Start startOk, End endOk) {
        uint8_t* left = &reach_[0];
        uint8_t* right = &reach_[static_cast<size_t>(length) + 1];
        for (int i = 0; i < length; ++i) {
            left[i] = canColor(s, i, i + 1) && (startOk(i) || (i > 0 && left[i - 1]));
        }
        for (int i = length - 1; i >= 0; --i) {
            right[i] = canColor(s, i, i + 1) && (endOk(i + 1) || (i + 1 < length && right[i + 1]));
        }
        const uint32_t bit = uint32_t{1} << colorOfSlot_[s];
        for (int i = 0; i < length; ++i) {
            if (left[i] && right[i]) {
                possible_[i] |= bit;
            }
        }
    }
    // The colours the covers of blocks of known length give, added to `possible_`.
    void addCovers(int length);
    // Each cell narrowed to `possible`; a cell left with nothing is a contradiction.
    static Result narrow(uint32_t* cells, const uint32_t* possible, int length);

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
