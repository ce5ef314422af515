/*
 * Converts a page's clue lines into the solver's own form and checks filled grids against them.
 * One colour map is shared by the rows and then the columns while the clues are built, so a page
 * colour gets the same number in both directions. The grid check turns that numbering round
 * through pageColor, then compares the runs of each line with the line's blocks.
 */
#include "solver/nonogram_clues.h"

#include <algorithm>
#include <map>

#include "model/jc_data.h"

namespace {

// The line's blocks from its start, with page colours mapped through `index`.
ClueLine lineOf(const NumLine& line, std::map<int32_t, int32_t>& index) {
    ClueLine out;
    out.mixed = line.mixed;
    // The page keeps a line's numbers from its far end, so they are walked backwards; the
    // decrement inside the condition lets the unsigned k stop after index 0.
    for (size_t k = line.dots.size(); k-- > 0;) {
        const NumLine::NumDot& dot = line.dots[k];
        auto it = index.find(dot.color);
        if (it == index.end()) {
            // Numbers are given in order of first appearance, starting at 1, which leaves 0 free
            // for an empty cell.
            it = index.emplace(dot.color, static_cast<int32_t>(index.size()) + 1).first;
        }
        ClueBlock block;
        block.hidden = dot.count < 1;
        block.len = block.hidden ? 1 : dot.count;
        block.color = it->second;
        out.blocks.push_back(block);
    }
    return out;
}

struct Run {
    int32_t len;
    int32_t color;
};

// Maximal runs of equal filled cells; a change of colour starts a new run.
std::vector<Run> runsOf(const std::vector<int32_t>& cells) {
    std::vector<Run> runs;
    // Starting from 0 makes the first filled cell open a run, so runs.back() is never reached on
    // an empty vector. Cells 0 1 1 2 0 2 give the runs (len 2, colour 1), (1, 2), (1, 2).
    int32_t prev = 0;
    for (int32_t c : cells) {
        if (c != 0 && c == prev) {
            ++runs.back().len;
        } else if (c != 0) {
            runs.push_back(Run{1, c});
        }
        prev = c;
    }
    return runs;
}

}  // namespace

bool lineFitsClue(const ClueLine& line, const std::vector<int32_t>& cells) {
    const std::vector<Run> runs = runsOf(cells);
    // Equal counts let the ordered case index both vectors together, and in the mixed case leave
    // exactly as many runs as there are hidden blocks.
    if (runs.size() != line.blocks.size()) {
        return false;
    }
    auto fits = [](const ClueBlock& block, const Run& run) {
        return block.color == run.color && (block.hidden || block.len == run.len);
    };
    if (!line.mixed) {
        for (size_t i = 0; i < runs.size(); ++i) {
            if (!fits(line.blocks[i], runs[i])) {
                return false;
            }
        }
        return true;
    }
    // Any order: the known blocks must be matched one to one by runs, and the hidden ones take
    // the runs of their colour that are left.
    std::vector<Run> left = runs;
    std::vector<ClueBlock> known;
    std::map<int32_t, int> hidden;
    for (const ClueBlock& block : line.blocks) {
        if (block.hidden) {
            ++hidden[block.color];
        } else {
            known.push_back(block);
        }
    }
    // Taking the first fitting run is enough, because runs that fit the same known block are
    // identical. Known blocks go first: with a 3 and a hidden block against runs 3 and 5, a hidden
    // block served first could use up the 3.
    for (const ClueBlock& block : known) {
        auto it = std::find_if(left.begin(), left.end(),
                               [&](const Run& run) { return fits(block, run); });
        if (it == left.end()) {
            return false;
        }
        left.erase(it);
    }
    for (const Run& run : left) {
        // A colour without hidden blocks starts at 0 here and drops to -1, which rejects the line.
        if (--hidden[run.color] < 0) {
            return false;
        }
    }
    return true;
}

bool cluesFromPage(const JCData& page, NonogramClues& clues, std::string& reason) {
    if (page.isPhil()) {
        reason = "linked-number page";
        return false;
    }
    if (page.width == 0 || page.height == 0) {
        reason = "no cells";
        return false;
    }
    if (page.width > kMaxSolverSide || page.height > kMaxSolverSide) {
        reason = "larger than " + std::to_string(kMaxSolverSide) + " cells a side";
        return false;
    }
    // The refusals above leave clues as it was, but the colour count is known only after all lines
    // are read, so clues may be used only when the result is true.
    clues = NonogramClues{};
    clues.width = static_cast<int>(page.width);
    clues.height = static_cast<int>(page.height);
    std::map<int32_t, int32_t> index;
    for (int y = 0; y < clues.height; ++y) {
        clues.rows.push_back(lineOf(page.getNumLine(true, y), index));
    }
    for (int x = 0; x < clues.width; ++x) {
        clues.columns.push_back(lineOf(page.getNumLine(false, x), index));
    }
    if (index.size() > static_cast<size_t>(kMaxSolverColors)) {
        reason = "more than " + std::to_string(kMaxSolverColors) + " colours";
        return false;
    }
    clues.colors = static_cast<int>(index.size());
    clues.pageColor.assign(index.size() + 1, 0);
    for (const auto& [pageColor, own] : index) {
        clues.pageColor[own] = pageColor;
    }
    return true;
}

bool gridFitsClues(const NonogramClues& clues, const Grid& grid) {
    // The sizes must agree before any cell is read, since the loops below run over the clues'
    // width and height.
    if (grid.width() != static_cast<size_t>(clues.width) ||
        grid.height() != static_cast<size_t>(clues.height)) {
        return false;
    }
    // Page colours back to the clues' own numbers; a colour no clue has fits nowhere.
    std::map<int32_t, int32_t> own;
    for (size_t k = 1; k < clues.pageColor.size(); ++k) {
        own[clues.pageColor[k]] = static_cast<int32_t>(k);
    }
    auto ownColor = [&](int32_t v) {
        if (v == 0) {
            return 0;
        }
        auto it = own.find(v);
        return it == own.end() ? -1 : it->second;
    };
    std::vector<int32_t> cells;
    for (int y = 0; y < clues.height; ++y) {
        cells.clear();
        for (int x = 0; x < clues.width; ++x) {
            cells.push_back(ownColor(grid[x][y]));
        }
        // A -1 would otherwise be taken for a filled colour. The rows visit every cell, so the
        // column pass need not look for it again.
        if (std::count(cells.begin(), cells.end(), -1) > 0 || !lineFitsClue(clues.rows[y], cells)) {
            return false;
        }
    }
    for (int x = 0; x < clues.width; ++x) {
        cells.clear();
        for (int y = 0; y < clues.height; ++y) {
            cells.push_back(ownColor(grid[x][y]));
        }
        if (!lineFitsClue(clues.columns[x], cells)) {
            return false;
        }
    }
    return true;
}
