/*
 * Imports two text formats, one with sections for colours and clues and one that holds several
 * puzzles, each started by a GRID line. importPynogram goes over its lines twice, first for the
 * colours and then, in readPynogramClues, for the clues, which need the colour names; blocks
 * without a colour keep a placeholder until black has its place in the palette. importGridText
 * knows only black on white and collects its puzzles before it looks for their numbered sidecars.
 * Both refuse a puzzle that has neither clues nor a goal.
 */
#include <sstream>

#include "import_common.h"
#include "platform/base/usual.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

// `value` is laid out as rgb() makes it, red in the lowest byte, so orange, with red 255, green
// 165 and blue 0, is 0x00A5FF.
struct NamedColor {
    const char* name;
    int64_t value;
};

// The colour names these files use, with their standard values.
constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0x0000FF},    {"green", 0x008000},
    {"blue", 0xFF0000},   {"yellow", 0x00FFFF}, {"orange", 0x00A5FF}, {"brown", 0x2A2AA5},
    {"purple", 0x800080}, {"gray", 0x808080},   {"grey", 0x808080},   {"pink", 0xCBC0FF},
    {"lime", 0x00FF00},   {"navy", 0x800000},   {"cyan", 0xFFFF00},   {"magenta", 0xFF00FF},
    {"maroon", 0x000080}, {"olive", 0x008080},  {"teal", 0x808000},   {"silver", 0xC0C0C0},
};

// Tries hex digits, then three numbers with commas, then the names, which must match exactly, in
// lower case. "255, 128, 0" is no hex colour, so the second step reads it and gives 0x0080FF.
bool colorFromDescription(const std::string& description, int64_t& value) {
    const std::string d = trim(description);
    if (parseHex(d, value)) {
        return true;
    }
    int r = 0, g = 0, b = 0;
    char c1 = 0, c2 = 0;
    std::istringstream in(d);
    if (in >> r >> c1 >> g >> c2 >> b && c1 == ',' && c2 == ',') {
        value = rgb(r, g, b);
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (d == named.name) {
            value = named.value;
            return true;
        }
    }
    return false;
}

// The folders go first, so a dot in a folder name does not count: "a.b/c.d.txt" gives "c.d".
std::string baseName(const std::string& path) {
    std::string name = fileName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The "[clues]" lists of a pynogram file: "columns =" and "rows =", each clue line ended by a
// new line or a comma, maybe quoted. Blocks without a colour get colour -2 until the palette is
// known. False with a reason on a bad clue.
bool readPynogramClues(const std::vector<std::string>& lines,
                       const std::map<std::string, int32_t>& names, SourcePage& source,
                       std::string& error) {
    std::string section;
    std::vector<ClueLine>* list = nullptr;
    for (const std::string& raw : lines) {
        std::string line = trim(raw.substr(0, raw.find_first_of("#;")));
        if (line.empty()) {
            continue;
        }
        // A new section closes the open list, so clue lines after it need a "rows" or "columns"
        // key again.
        if (line.front() == '[') {
            section = line;
            list = nullptr;
            continue;
        }
        if (section != "[clues]") {
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            const std::string key = trim(line.substr(0, eq));
            list = key == "rows" ? &source.rows : key == "columns" ? &source.columns : nullptr;
            if (list == nullptr) {
                error = "unknown clue list \"" + key + "\"";
                return false;
            }
            // A list given twice starts afresh, so the later one replaces the earlier. `list`
            // stays set for the lines that follow.
            list->clear();
            source.hasClues = true;
            // Clues may start right after the "=", so "rows = 3, 1 1" adds two clue lines here.
            line = line.substr(eq + 1);
        }
        if (list == nullptr) {
            error = "a clue line outside rows and columns: " + line;
            return false;
        }
        for (std::string piece : Usual::split(line, ',')) {
            piece = trim(piece);
            if (piece.size() >= 2 && (piece.front() == '\'' || piece.front() == '"') &&
                piece.back() == piece.front()) {
                piece = trim(piece.substr(1, piece.size() - 2));
            }
            // Skips what a trailing comma or a line ending in "=" leaves behind, so that it adds
            // no clue line.
            if (piece.empty()) {
                continue;
            }
            if (list->size() >= static_cast<size_t>(kMaxSourceSide)) {
                error = "more than " + std::to_string(kMaxSourceSide) + " clue lines";
                return false;
            }
            ClueLine clue;
            if (!parseClueLine(piece, names, -2, clue, error)) {
                return false;
            }
            list->push_back(std::move(clue));
        }
    }
    return true;
}

}  // namespace

bool importPynogram(const std::string& path, const std::string& text,
                    std::vector<SourcePage>& pages, std::string& error) {
    std::string section;
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> chars;
    std::map<std::string, int32_t> names;
    const std::vector<std::string> lines = splitLines(text);
    for (const std::string& raw : lines) {
        std::string line = raw.substr(0, raw.find_first_of("#;"));
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            section = line;
            continue;
        }
        if (section != "[colors]") {
            continue;
        }
        const size_t eq = line.find('=');
        const size_t open = line.find('(');
        const size_t close = line.find(')');
        if (eq == std::string::npos || open == std::string::npos || close < open) {
            error = "bad colour line: " + line;
            return false;
        }
        const std::string name = trim(line.substr(0, eq));
        int64_t value = 0;
        // The name must be one character, because it also stands for the colour in the sidecar.
        if (name.size() != 1 ||
            !colorFromDescription(line.substr(open + 1, close - open - 1), value)) {
            error = "bad colour line: " + line;
            return false;
        }
        palette.push_back(value);
        chars[name[0]] = static_cast<int32_t>(palette.size() - 1);
        names[name] = static_cast<int32_t>(palette.size() - 1);
    }
    SourcePage source;
    if (!readPynogramClues(lines, names, source, error)) {
        return false;
    }
    // Blocks without a colour are black; the sidecar writes them "#".
    bool plain = false;
    for (const std::vector<ClueLine>* side : {&source.rows, &source.columns}) {
        for (const ClueLine& line : *side) {
            for (const ClueBlock& block : line.blocks) {
                plain = plain || block.color == -2;
            }
        }
    }
    std::string goal;
    // The result is not needed: this read only serves the search for "#", and
    // readOptionalGoalSidecar below reads the file again and reports any failure other than a
    // missing file.
    readTextFile(path + ".goal", goal);
    // Black goes in last, so the indexes the clues already hold stay valid: with two colours
    // declared as 1 and 2 it becomes 3. With none declared it is added in every case, as 1. "#"
    // cannot clash with a declared colour, since it starts a comment in the puzzle file.
    if (palette.size() == 1 || plain || goal.find('#') != std::string::npos) {
        palette.push_back(0);
        chars['#'] = static_cast<int32_t>(palette.size() - 1);
    }
    for (std::vector<ClueLine>* side : {&source.rows, &source.columns}) {
        for (ClueLine& line : *side) {
            for (ClueBlock& block : line.blocks) {
                // A -2 found here means `plain` was true, so "#" is already in `chars` and the
                // lookup adds no entry.
                if (block.color == -2) {
                    block.color = chars['#'];
                }
            }
        }
    }
    source.page = makePage(baseName(path), "", palette);
    // No size is read from this format, so 0, 0 leaves out the size check.
    if (!readOptionalGoalSidecar(path + ".goal", source.page, chars, 0, 0, source.hasGoal, error)) {
        return false;
    }
    if (!source.hasGoal && !source.hasClues) {
        error = "no goal: " + path + ".goal cannot be read";
        return false;
    }
    pages.push_back(std::move(source));
    return true;
}

bool importGridText(const std::string& path, const std::string& text,
                    std::vector<SourcePage>& pages, std::string& error) {
    size_t position = 0;
    std::vector<ClueLine>* list = nullptr;
    const std::vector<std::string> lines = splitLines(text);
    std::vector<SourcePage> read;
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        // Tests the untrimmed line, so an indented GRID does not start a puzzle.
        if (raw.rfind("GRID ", 0) == 0) {
            ++position;
            read.emplace_back();
            read.back().page = makePage(trim(raw.substr(5)), "", {0xFFFFFF, 0});
            // `list` points into the puzzle before this one, and growing `read` can move its
            // elements, so the pointer must not be used after emplace_back.
            list = nullptr;
            continue;
        }
        if (read.empty() || line.empty() || line[0] == '#') {
            continue;
        }
        if (line == "ROWS" || line == "COLUMNS") {
            list = line == "ROWS" ? &read.back().rows : &read.back().columns;
            read.back().hasClues = true;
            continue;
        }
        const size_t open = line.find('['), close = line.rfind(']');
        ClueLine clue;
        // A ROWS or COLUMNS line must have come first, and the brackets must be the first and last
        // characters. In "[2 1]" `close` is 4, so substr(1, 3) gives "2 1". The message below
        // replaces the reason parseClueLine gave.
        if (list == nullptr || open != 0 || close != line.size() - 1 ||
            !parseClueLine(line.substr(1, close - 1), {}, 1, clue, error)) {
            error = "GRID " + std::to_string(position) + ": bad clue line \"" + line + "\"";
            return false;
        }
        if (list->size() >= static_cast<size_t>(kMaxSourceSide)) {
            error = "GRID " + std::to_string(position) + ": too many clue lines";
            return false;
        }
        list->push_back(std::move(clue));
    }
    if (position == 0) {
        error = "no GRID puzzle";
        return false;
    }
    // `pages` is untouched until here, so a bad clue line adds no puzzle, while a bad sidecar
    // leaves the puzzles before it added. Sidecars are numbered even for a lone puzzle: q.txt
    // looks for q.txt.1.goal.
    for (size_t i = 0; i < read.size(); ++i) {
        SourcePage& source = read[i];
        const std::string sidecar = path + "." + std::to_string(i + 1) + ".goal";
        if (!readOptionalGoalSidecar(sidecar, source.page, {}, 0, 0, source.hasGoal, error)) {
            return false;
        }
        if (!source.hasGoal && !source.hasClues) {
            error = "no goal: " + sidecar + " cannot be read";
            return false;
        }
        pages.push_back(std::move(source));
    }
    return true;
}

}  // namespace kimport
