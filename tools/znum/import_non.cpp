/*
 * Imports two line-based puzzle formats, one built of key words and one that is a size line
 * followed by clues. importNon goes over the lines once for the size, colours and inline goal and
 * only notes where the clue lists start; it parses the clues afterwards, when all colours are
 * known. importNin takes the size line and then the row and column clues in one run. Both read
 * clues with readClueLines, can take the goal from a ".goal" sidecar, and add a page only if it
 * has clues or a goal.
 */
#include <sstream>

#include "import_common.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

// Takes the text between the first and the last quote, so quotes inside it stay. With fewer than
// two quotes the whole rest is used, trimmed, so an unquoted goal is read too.
std::string quoted(const std::string& rest) {
    const size_t first = rest.find('"');
    const size_t last = rest.rfind('"');
    if (first == std::string::npos || last == first) {
        return trim(rest);
    }
    return rest.substr(first + 1, last - first - 1);
}

// Reads `count` clue lines from lines[at + 1 ...]; false with a reason when the file ends first
// or a line is bad.
bool readClueLines(const std::vector<std::string>& lines, size_t& at, uint64_t count,
                   const char* side, const std::map<std::string, int32_t>& names, int32_t plain,
                   std::vector<ClueLine>& out, std::string& error) {
    if (count == 0) {
        error = std::string(side) + " before the size";
        return false;
    }
    out.clear();
    for (uint64_t k = 0; k < count; ++k) {
        // On entry `at` is the line before the first clue; on success it is left on the last clue
        // line, so a second call carries straight on. No line is skipped: a blank one counts
        // towards `count`.
        if (++at >= lines.size()) {
            error = std::to_string(k) + " " + side + " clue lines of " + std::to_string(count);
            return false;
        }
        ClueLine line;
        if (!parseClueLine(trim(lines[at]), names, plain, line, error)) {
            error = std::string(side) + " " + std::to_string(k + 1) + ": " + error;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

}  // namespace

bool importNon(const std::string& path, const std::string& text, std::vector<SourcePage>& pages,
               std::string& error) {
    std::string title, author, goal;
    uint64_t width = 0, height = 0;
    bool hasGoal = false;
    // Colours: the dialect with "color NAME RRGGBB CHAR" names its sidecar characters; the
    // other one writes colour letters in its goal ("color a #ff0000"). Clues name the colour
    // after a length ("3a") or before the lengths ("red 1 1").
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> goalChars{{'0', 0}};
    std::map<char, int32_t> sidecarChars;
    std::map<std::string, int32_t> names;
    const std::vector<std::string> lines = splitLines(text);
    std::vector<size_t> rowsAt, columnsAt;  // where the clue lists start
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string line = trim(lines[at]);
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        if (key == "title") {
            title = quoted(rest);
        } else if (key == "by") {
            author = quoted(rest);
        } else if (key == "width" || key == "height") {
            uint64_t& side = key == "width" ? width : height;
            if (!parseWhole(trim(rest), 1, kMaxSourceSide, side)) {
                error = "bad " + key + " line: " + line;
                return false;
            }
        } else if (key == "goal") {
            goal = quoted(rest);
            hasGoal = true;
        } else if (key == "rows" && trim(rest).empty()) {
            rowsAt.push_back(at);
            // Steps over the clue lines so that they are not taken for keys. With "rows" at index
            // 4 and a height of 3, the clues are at 5 to 7; `at` becomes 7 and the loop goes on at
            // 8.
            at += height;
        } else if (key == "columns" && trim(rest).empty()) {
            columnsAt.push_back(at);
            at += width;
        } else if (key == "color") {
            std::istringstream parts(rest);
            std::string name, hex, ch;
            parts >> name >> hex >> ch;
            int64_t value = 0;
            if (!parseHex(hex, value)) {
                error = "bad colour line: " + line;
                return false;
            }
            palette.push_back(value);
            const int32_t index = static_cast<int32_t>(palette.size() - 1);
            names[name] = index;
            if (!ch.empty()) {
                sidecarChars[ch[0]] = index;
            }
            // A colour with a one-letter name is also a character of the inline goal: if "color a
            // #ff0000" is the first colour line, each "a" there is colour 1, as 0 is the
            // background.
            if (name.size() == 1) {
                goalChars[name[0]] = index;
            }
        }
    }
    // This has to come before `plain` and makePage, so that colour 1 exists even in a file without
    // colour lines.
    if (palette.size() == 1) {
        palette.push_back(0);  // black and white
        goalChars['1'] = 1;
    }
    // A length with no colour is black, else the first colour declared.
    const int32_t plain = names.count("black") ? names["black"] : 1;
    SourcePage source;
    source.page = makePage(title.empty() ? fileName(path) : title, author, palette);
    JCData& page = source.page;
    // Leaves either no list or one of each, so testing `rowsAt` alone below covers the columns
    // too.
    if (rowsAt.size() > 1 || columnsAt.size() > 1 || rowsAt.size() != columnsAt.size()) {
        error = "rows and columns must each be given once";
        return false;
    }
    if (!rowsAt.empty()) {
        size_t at = rowsAt[0];
        if (!readClueLines(lines, at, height, "row", names, plain, source.rows, error)) {
            return false;
        }
        at = columnsAt[0];
        if (!readClueLines(lines, at, width, "column", names, plain, source.columns, error)) {
            return false;
        }
        source.hasClues = true;
    }
    // An inline goal wins; the sidecar is then not looked for.
    if (hasGoal) {
        // Without the zero tests an empty goal in a file with no size would pass, as 0 equals 0 *
        // 0. The cells run row by row: at width 5, the row with y = 2 starts at character 10.
        if (width == 0 || height == 0 || goal.size() != width * height) {
            error = "goal of " + std::to_string(goal.size()) + " cells for a " +
                    std::to_string(width) + "x" + std::to_string(height) + " puzzle";
            return false;
        }
        std::vector<std::string> rows;
        for (uint64_t y = 0; y < height; ++y) {
            rows.push_back(goal.substr(y * width, width));
        }
        if (!setGoal(page, rows, goalChars, error)) {
            return false;
        }
        source.hasGoal = true;
    } else if (!readOptionalGoalSidecar(path + ".goal", page, sidecarChars, width, height,
                                        source.hasGoal, error)) {
        return false;
    } else if (!source.hasGoal && !source.hasClues) {
        error = "no goal: " + path + ".goal cannot be read";
        return false;
    }
    pages.push_back(std::move(source));
    return true;
}

bool importNin(const std::string& path, const std::string& text, std::vector<SourcePage>& pages,
               std::string& error) {
    const std::vector<std::string> lines = splitLines(text);
    size_t at = 0;
    while (at < lines.size() && trim(lines[at]).empty()) {
        ++at;
    }
    std::istringstream size(at < lines.size() ? lines[at] : "");
    std::string w, h, more;
    uint64_t width = 0, height = 0;
    // The line must hold exactly two whole numbers, so reading a third word has to fail. If the
    // file has no line left, the stream is empty and the first read fails.
    if (!(size >> w >> h) || (size >> more) || !parseWhole(w, 1, kMaxSourceSide, width) ||
        !parseWhole(h, 1, kMaxSourceSide, height)) {
        error = "no size line";
        return false;
    }
    SourcePage source;
    source.page = makePage(fileName(path), "", {0xFFFFFF, 0});
    // A file of its size line alone has no clues.
    size_t last = lines.size();
    // `last` only tells whether a line that is not blank follows the size line; readClueLines
    // still gets all the lines.
    while (last > at + 1 && trim(lines[last - 1]).empty()) {
        --last;
    }
    if (last > at + 1) {
        // The rows must be read first, as they leave `at` where the columns begin. For "5 3" at
        // index 0, the 3 rows are at 1 to 3 and the 5 columns at 4 to 8.
        if (!readClueLines(lines, at, height, "row", {}, 1, source.rows, error) ||
            !readClueLines(lines, at, width, "column", {}, 1, source.columns, error)) {
            return false;
        }
        source.hasClues = true;
    }
    if (!readOptionalGoalSidecar(path + ".goal", source.page, {}, width, height, source.hasGoal,
                                 error)) {
        return false;
    }
    if (!source.hasGoal && !source.hasClues) {
        error = "no goal: " + path + ".goal cannot be read";
        return false;
    }
    pages.push_back(std::move(source));
    return true;
}

}  // namespace kimport
