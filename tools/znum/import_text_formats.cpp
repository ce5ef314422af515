/*
 * Imports two plain-text puzzle formats, taking the pictures from goal sidecars and leaving the
 * clues in the text unread. importPynogram reads just the colour section, which decides how
 * sidecar characters map to palette entries, and adds at most one page. importGridText adds a
 * black-and-white page for each GRID line and pairs it with a numbered sidecar. Neither knows the
 * size beforehand, so both pass 0 for width and height, which turns off the sidecar's size check.
 */
#include <sstream>

#include "import_common.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

// The value has red in the lowest byte, as rgb() gives it: orange, with red 255 and green 165, is
// 0x00A5FF.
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

bool colorFromDescription(const std::string& description, int64_t& value) {
    const std::string d = trim(description);
    // Hex is tried first, then three decimal numbers with commas, then the names, which must match
    // in lower case. Spaces around the numbers are skipped, so "255, 0, 0" works.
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

std::string baseName(const std::string& path) {
    std::string name = fileName(path);
    // Only the last extension goes: "a.b.txt" becomes "a.b".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

bool importPynogram(const std::string& path, const std::string& text, std::vector<JCData>& pages,
                    std::string& error) {
    std::string section;
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> chars;
    for (const std::string& raw : splitLines(text)) {
        // Everything from the first "#" or ";" is a comment, so a hex colour in this section has
        // to be written without its "#". With neither character present the whole line is kept.
        std::string line = raw.substr(0, raw.find_first_of("#;"));
        line = trim(line);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            section = line;
            continue;
        }
        // A section lasts until the next line that starts with "[", and its header must be exactly
        // "[colors]" after trimming.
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
        // The name doubles as the sidecar character, hence a single character.
        if (name.size() != 1 ||
            !colorFromDescription(line.substr(open + 1, close - open - 1), value)) {
            error = "bad colour line: " + line;
            return false;
        }
        palette.push_back(value);
        chars[name[0]] = static_cast<int32_t>(palette.size() - 1);
    }
    // Blocks without a colour are black; the sidecar writes them "#".
    std::string goal;
    // This early look only finds out whether "#" occurs; the result is not checked, as
    // readGoalSidecar gets the same path below and its failure ends the import. With two named
    // colours and a "#" in the goal, black becomes entry 3.
    readTextFile(path + ".goal", goal);
    if (palette.size() == 1 || goal.find('#') != std::string::npos) {
        palette.push_back(0);
        chars['#'] = static_cast<int32_t>(palette.size() - 1);
    }
    JCData page = makePage(baseName(path), "", palette);
    if (!readGoalSidecar(path + ".goal", page, chars, 0, 0, error)) {
        return false;
    }
    pages.push_back(std::move(page));
    return true;
}

bool importGridText(const std::string& path, const std::string& text, std::vector<JCData>& pages,
                    std::string& error) {
    size_t position = 0;
    for (const std::string& raw : splitLines(text)) {
        // True for lines that do not begin with "GRID " in the first column; an indented one does
        // not count.
        if (raw.rfind("GRID ", 0) != 0) {
            continue;
        }
        ++position;
        JCData page = makePage(trim(raw.substr(5)), "", {0xFFFFFF, 0});
        // The number is present even for a single puzzle, so the first sidecar is "PATH.1.goal".
        const std::string sidecar = path + "." + std::to_string(position) + ".goal";
        if (!readGoalSidecar(sidecar, page, {}, 0, 0, error)) {
            return false;
        }
        pages.push_back(std::move(page));
    }
    if (position == 0) {
        error = "no GRID puzzle";
        return false;
    }
    return true;
}

}  // namespace kimport
