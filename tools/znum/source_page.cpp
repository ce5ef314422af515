/*
 * Reads and writes clue lines and brings a source's clues and goal together. parseClueLine turns
 * text into blocks. settleSource takes a filled SourcePage, gives a page without a goal its size
 * and an empty picture, and otherwise derives each line from the goal with goalLine and compares
 * it with the written clues. A disagreement goes into source.conflict and still counts as success;
 * false is kept for sources that cannot be used. sourceClues then packs the lines for the solver.
 */
#include "source_page.h"

#include "import_common.h"

namespace kimport {

namespace {

// The blocks of a line of the goal, from its start.
ClueLine goalLine(const JCData& page, bool row, size_t index) {
    ClueLine line;
    const size_t length = row ? page.width : page.height;
    int32_t previous = 0;
    for (size_t i = 0; i < length; ++i) {
        const int32_t c = row ? page.picture[i][index] : page.picture[index][i];
        // A block ends at an empty cell or a change of colour: cells 1 1 2 0 2 give lengths 2, 1,
        // 1 in colours 1, 2, 2. After an empty cell previous is 0, so the next coloured cell
        // starts a new block.
        if (c != 0 && c == previous) {
            ++line.blocks.back().len;
        } else if (c != 0) {
            line.blocks.push_back(ClueBlock{1, c, false});
        }
        previous = c;
    }
    return line;
}

bool sameLine(const ClueLine& a, const ClueLine& b) {
    if (a.blocks.size() != b.blocks.size()) {
        return false;
    }
    for (size_t k = 0; k < a.blocks.size(); ++k) {
        if (a.blocks[k].len != b.blocks[k].len || a.blocks[k].color != b.blocks[k].color) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A token is a length, a colour name or both. A name alone sets the colour for the lengths after
// it, while a name joined to a length colours that block only: with r as 1 and b as 2, "r 3 2b 1"
// gives 3 of colour 1, 2 of colour 2 and 1 of colour 1. A plain of -1 means that there is no
// default colour. On failure the line may hold the blocks read so far.
bool parseClueLine(const std::string& text, const std::map<std::string, int32_t>& names,
                   int32_t plain, ClueLine& line, std::string& error) {
    line = ClueLine{};
    int32_t current = plain;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string::npos) {
            break;
        }
        // For the last token this becomes npos, which also ends the loop.
        at = text.find_first_of(" \t,", start);
        const std::string token = text.substr(start, at == std::string::npos ? at : at - start);
        const size_t digits = token.find_first_not_of("0123456789");
        const std::string number = token.substr(0, digits);
        const std::string name = digits == std::string::npos ? "" : token.substr(digits);
        int32_t colour = current;
        if (!name.empty()) {
            const auto it = names.find(name);
            if (it == names.end()) {
                error = "unknown colour \"" + name + "\" in clue \"" + text + "\"";
                return false;
            }
            colour = it->second;
            if (number.empty()) {
                current = colour;
                continue;
            }
        }
        uint64_t len = 0;
        if (!parseWhole(number, 0, kMaxSourceSide, len)) {
            error = "bad clue \"" + text + "\"";
            return false;
        }
        // Zero adds no block, so "0" is an empty line. The test comes before the one for a missing
        // colour, so "0" needs none.
        if (len == 0) {
            continue;
        }
        if (colour == -1) {
            error = "a block without a colour in clue \"" + text + "\"";
            return false;
        }
        line.blocks.push_back(ClueBlock{static_cast<int32_t>(len), colour, false});
    }
    return true;
}

// An empty line becomes "0", which parseClueLine reads back as empty. With colours, 2 cells of
// colour 1 and 1 of colour 3 become "2c1 1c3".
std::string clueText(const ClueLine& line, bool colours) {
    if (line.blocks.empty()) {
        return "0";
    }
    std::string text;
    for (const ClueBlock& block : line.blocks) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(block.len);
        if (colours) {
            text += 'c';
            text += std::to_string(block.color);
        }
    }
    return text;
}

bool settleSource(SourcePage& source, std::string& error) {
    JCData& page = source.page;
    if (!source.hasClues) {
        if (!source.hasGoal) {
            error = "neither clues nor a goal";
        }
        return source.hasGoal;
    }
    if (source.rows.empty() || source.columns.empty()) {
        error = "no cells: " + std::to_string(source.columns.size()) + " column and " +
                std::to_string(source.rows.size()) + " row clue lines";
        return false;
    }
    const size_t width = source.columns.size(), height = source.rows.size();
    // With clues alone the size comes from the number of clue lines, one column line for each x
    // and one row line for each y.
    if (!source.hasGoal) {
        page.width = width;
        page.height = height;
        page.picture.assign(width, height, 0);
        return true;
    }
    // Sizes must agree before lines are compared, because goalLine indexes the picture by the clue
    // line's number.
    if (page.width != width || page.height != height) {
        source.conflict = "the clues are " + std::to_string(width) + "x" + std::to_string(height) +
                          ", the goal " + std::to_string(page.width) + "x" +
                          std::to_string(page.height);
        return true;
    }
    const bool colours = page.colorCount > 1;
    for (const bool row : {true, false}) {
        const std::vector<ClueLine>& lines = row ? source.rows : source.columns;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ClueLine fromGoal = goalLine(page, row, i);
            // The first difference ends the comparison, rows before columns, so a conflict names a
            // single line.
            if (!sameLine(lines[i], fromGoal)) {
                source.conflict = std::string("clues and goal differ: ") +
                                  (row ? "row " : "column ") + std::to_string(i + 1) + " is \"" +
                                  clueText(lines[i], colours) + "\" in the clues, \"" +
                                  clueText(fromGoal, colours) + "\" in the goal";
                return true;
            }
        }
    }
    return true;
}

NonogramClues sourceClues(const SourcePage& source) {
    NonogramClues clues;
    clues.width = static_cast<int>(source.columns.size());
    clues.height = static_cast<int>(source.rows.size());
    clues.colors = static_cast<int>(source.page.colorCount);
    // Colours keep their page numbers, so the table maps each to itself, background included: two
    // colours give 0, 1, 2.
    for (int k = 0; k <= clues.colors; ++k) {
        clues.pageColor.push_back(k);
    }
    clues.rows = source.rows;
    clues.columns = source.columns;
    return clues;
}

}  // namespace kimport
