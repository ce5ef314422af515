#pragma once
#include "game/puzzle_kind.h"

class JCOptions;

// Nonogram pages, black-and-white and colour: a run paints, crosses or erases its cells;
// pencil marks are written cell by cell (crosses only with the setting "ActiveEmptyPomet");
// the hints follow every move. Solved when every cell holds the answer's colour.
class NonogramKind : public PuzzleKind {
  public:
    // The crosses of pencil marks follow the setting in `options` at each move.
    explicit NonogramKind(JCOptions& options) : options_(options) {}

    bool apply(JCData& page, const PuzzleMove& move) override;
    bool hinted() const override { return true; }
    PageStatus status(const JCData& page) const override;

    // The cells against the answer: a cross where the answer holds a colour is wrong. Shared
    // by the kinds whose pages are pictures.
    static PageStatus pictureStatus(const JCData& page);

  private:
    JCOptions& options_;
};
