#pragma once
#include <cstdint>
#include <vector>

#include "game/puzzle_kind.h"

// The digit way of playing a nonogram page: every cell hides a colour under a digit. A run
// opens its closed cells, each with its own colour, or closes them again when its top-left
// cell is open. The layout follows from the answer picture through the seeded X3 engine; the
// cells with digit 0 are open from the start and again after every clear. Solved as the
// nonogram is.
class X3Kind : public PuzzleKind {
  public:
    void open(JCData& page) override { makeLayout(page); }
    bool apply(JCData& page, const PuzzleMove& move) override;
    // The page's clear, then the digit-0 cells open again.
    void clear(JCData& page) override;
    PageStatus status(const JCData& page) const override;

    // Builds the layout of the page and opens its digit-0 cells outside the history.
    void makeLayout(JCData& page);
    const std::vector<std::vector<uint8_t>>& digits() const { return digits_; }
    const std::vector<std::vector<uint8_t>>& colours() const { return colours_; }

  private:
    std::vector<std::vector<uint8_t>> digits_;   // [x][y], 0 to 9
    std::vector<std::vector<uint8_t>> colours_;  // [x][y], the colour opening the cell shows
};
