#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "solver/nonogram_clues.h"

class JCData;

// The complete solver of a nonogram page: the exact line test over rows and columns to a fixed
// point, then probing (every value of every open cell is tried with the line test; a value that
// leads to a contradiction is dropped, and what every surviving value implies is kept), then a
// search that learns: every contradiction becomes a nogood over the cell values that led to it,
// propagated as a line is; the search jumps back past the choices that played no part, chooses
// the cells of recent contradictions, and restarts keeping what it learned (docs/solver.md).
// Without learning, a depth-first search on the cell whose values imply the most, probing again
// at every node. It stops at `maxSolutions` solutions, or when the node or time budget runs out.
struct SolverLimits {
    int maxSolutions = 2;
    uint64_t maxNodes = 200000;
    double maxSeconds = 10.0;
    bool probe = true;  // off: the line test and search only
    bool learn = true;  // off: the depth-first search that probes at every node
};

struct SolverReport {
    enum class Outcome { none, unique, several, unknown };
    Outcome outcome = Outcome::unknown;
    bool exhausted = false;       // every possibility was examined
    bool lineSolved = false;      // the line test alone decided every cell
    int probingRounds = 0;        // rounds of probing before the search, each fixing some cell
    uint64_t nodes = 0;           // search nodes (choices)
    double seconds = 0;           // time taken
    std::vector<Grid> solutions;  // the solutions found, page colour indices, 0 empty
    std::string reason;           // for a page the solver does not take
};

SolverReport solveNonogram(const NonogramClues& clues, const SolverLimits& limits);
// A prepared page's clue lines; a page the solver does not take gives `unknown` and a reason.
SolverReport solvePage(const JCData& page, const SolverLimits& limits);

// Difficulty grade 1 to 5 from the effort the solver spent (docs/solver.md): 1 line logic
// alone, 2 one or two probing rounds, 3 more probing rounds, 4 a search of at most 100 nodes,
// 5 a longer search. 0 unless the page was proven to have one solution.
int difficultyGrade(const SolverReport& report);
