#pragma once
#include <map>
#include <string>
#include <vector>

#include "model/jc_data.h"
#include "solver/nonogram_clues.h"

// A page as a source file gives it: the page (its picture the goal when the file has one) and
// the clue lines the file writes, their colours the page's palette indices.
namespace kimport {

struct SourcePage {
    JCData page;
    bool hasGoal = false;
    bool hasClues = false;
    std::vector<ClueLine> rows;     // top to bottom
    std::vector<ClueLine> columns;  // left to right
    std::string conflict;           // how the clues and the goal differ; empty when they agree
};

// Longest block, and most clue lines of one side, a source may write.
inline constexpr int32_t kMaxSourceSide = kMaxSolverSide;

// One clue line of text: blocks separated by blanks or commas, "0" or nothing for an empty line.
// A block is a length, with or without a colour name right after it ("3", "3b"); a colour name
// alone sets the colour of the lengths after it ("red 1 1 yellow 4"). A length without a colour
// takes `plain` (-1: the line is refused). False with a reason on a length over kMaxSourceSide
// or a colour `names` does not hold.
bool parseClueLine(const std::string& text, const std::map<std::string, int32_t>& names,
                   int32_t plain, ClueLine& line, std::string& error);

// A clue line for messages: "2 1", "0" for an empty line; on a page of several colours each
// block is followed by its colour, "2c1 1c3".
std::string clueText(const ClueLine& line, bool colours);

// Makes a page whole once its file is read. With a goal and clues, the two must agree: where
// they do not, `conflict` names the first line that differs. With clues alone, the page takes
// their size and an empty picture. False with a reason for a page with neither, or clues
// without a row or a column.
bool settleSource(SourcePage& source, std::string& error);

// The clue lines of a source with clues, as the complete solver takes them (colour k the page's
// colour k).
NonogramClues sourceClues(const SourcePage& source);

}  // namespace kimport
