#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"

class JCData;

// The clues of a nonogram page in the form the complete solver works on: every line's blocks
// from the line's start, with colours renumbered 1..k over the colours the clues use.
struct ClueBlock {
    int32_t len = 1;  // 1 or more; ignored when hidden
    int32_t color = 1;
    bool hidden = false;  // any length of 1 or more
};

struct ClueLine {
    std::vector<ClueBlock> blocks;  // from the line's start
    bool mixed = false;             // the blocks may stand in the line in any order
};

struct NonogramClues {
    int width = 0;
    int height = 0;
    int colors = 0;                  // colours in use, 1..colors
    std::vector<int32_t> pageColor;  // page colour index of each colour, [0] = 0
    std::vector<ClueLine> rows;      // top to bottom
    std::vector<ClueLine> columns;   // left to right
};

// Largest side and number of distinct clue colours the complete solver takes.
constexpr int kMaxSolverSide = 1024;
constexpr int kMaxSolverColors = 31;

// The clue lines of a prepared page. False with a one-line reason for a page the solver does not
// take: a linked-number page, no cells, a side over kMaxSolverSide or more clue colours than
// kMaxSolverColors.
bool cluesFromPage(const JCData& page, NonogramClues& clues, std::string& reason);

// Whether decided cells (the clues' colour numbers, 0 empty) fit one clue line.
bool lineFitsClue(const ClueLine& line, const std::vector<int32_t>& cells);

// Whether `grid` (page colour indices, 0 empty) of the clues' size fits every clue line.
bool gridFitsClues(const NonogramClues& clues, const Grid& grid);
