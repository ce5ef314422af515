#pragma once
#include <optional>

#include "game/puzzle_kind.h"
#include "model/grid.h"

// Linked-number pages: a path joins two equal numbers n with exactly n free cells; a removal
// takes one committed path back. Solved when every numbered cell is covered.
class LinkedNumberKind : public PuzzleKind {
  public:
    // Lays the page's numbers out as a grid (the page loses its clue areas).
    void open(JCData& page) override;
    bool apply(JCData& page, const PuzzleMove& move) override;
    // Takes every path back in one undo step: undo brings the paths back with their cells
    // (the page's own clear would keep the covered cells and lose the paths).
    void clear(JCData& page) override;
    PageStatus status(const JCData& page) const override;

    // The page's numbers by [x][y], 0 for a cell without one.
    const Grid& numbers() const { return numbers_; }
    // Whether `path` may join its ends now: both ends hold its length, the cells between hold
    // no number, and no cell of it is covered.
    bool canCommit(const JCData& page, const PhilPath& path) const;
    // The committed path covering `cell`, if one does.
    static std::optional<PhilPath> pathAt(const JCData& page, wxPoint cell);

  private:
    Grid numbers_;
};
