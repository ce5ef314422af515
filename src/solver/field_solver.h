#pragma once
#include <vector>

#include "model/geometry.h"
#include "solver/line_solver.h"

class JCData;

// Runs the line solver over the rows and columns of one page until a whole pass places no dot.
// Refers to the page without owning it; lives for one hint run.
class JCalc {
  public:
    std::vector<JCalcLine> rows;
    std::vector<JCalcLine> columns;

    // `hints` is the hint level 0 to 3 (the setting "Opt").
    JCalc(JCData& page, int hints);
    virtual ~JCalc() = default;
    JCalc(const JCalc&) = delete;
    JCalc& operator=(const JCalc&) = delete;

    // Tests the lines through `area` (every line when null), then every line a dot touches.
    virtual void TestAll(const wxRect* area);
};

// The hint run of a nonogram page: nothing at level 0 or on a page without `helpful`; else one
// JCalc over the page, tested from the lines through `area` (the whole page when null). The
// caller owns the undo grouping. Returns whether a run took place.
bool runHints(JCData& page, const wxRect* area, int level);
