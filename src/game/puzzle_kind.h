#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/jc_do.h"

class JCData;

// One move of the user on a page, as the canvas hands it over.
struct PuzzleMove {
    enum class Type {
        Run,         // the cells of `run` with `value` (a stroke, a key)
        Marks,       // `cells`, each with its value (pencil marks applied)
        AddPath,     // `path` joins two equal numbers
        RemovePath,  // the path covering `cell` goes
    };
    Type type = Type::Run;
    wxRect run;
    int32_t value = 0;
    std::vector<std::pair<wxPoint, int32_t>> cells;
    PhilPath path;
    wxPoint cell;
};

// The page's cells against what solves it.
enum class PageStatus { Unfinished, Wrong, Correct };

// What one kind of puzzle knows of its pages: how a move changes the page and when the page is
// solved. The mid-end holds the undo step open around apply() and runs the hints after it.
class PuzzleKind {
  public:
    virtual ~PuzzleKind() = default;

    // Prepares a page just shown, outside the history.
    virtual void open(JCData& /*page*/) {}
    // Applies `move` to the page; false when it does not apply (nothing changed then).
    virtual bool apply(JCData& page, const PuzzleMove& move) = 0;
    // Whether the hint run follows the moves of this kind.
    virtual bool hinted() const { return false; }
    // Clears the page as one undo step (the page's own clear by default); what must show from
    // the start shows again, outside the history.
    virtual void clear(JCData& page);
    virtual PageStatus status(const JCData& page) const = 0;
};
