/*
 * Turns puzzle text into pages whose pictures come from a goal, not from solving the clues.
 * importNon gathers title, size, palette and goal line by line and builds the page afterwards, so
 * the keys may come in different orders. importNin takes just the size from the text. Where the
 * text gives no goal, the picture is read from the sidecar at the path plus ".goal". A page joins
 * `pages` once its picture is set, so a false return leaves that list unchanged.
 */
#include <sstream>

#include "import_common.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

std::string quoted(const std::string& rest) {
    const size_t first = rest.find('"');
    const size_t last = rest.rfind('"');
    // Without two separate quote marks the trimmed text is taken as it stands, a lone mark
    // included. Otherwise the cut runs from the first mark to the last, so inner quotes survive.
    if (first == std::string::npos || last == first) {
        return trim(rest);
    }
    return rest.substr(first + 1, last - first - 1);
}

}  // namespace

bool importNon(const std::string& path, const std::string& text, std::vector<JCData>& pages,
               std::string& error) {
    std::string title, author, goal;
    uint64_t width = 0, height = 0;
    bool hasGoal = false;
    // Colours: the dialect with "color NAME RRGGBB CHAR" names its sidecar characters; the
    // other one writes colour letters in its goal ("color a #ff0000").
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> goalChars{{'0', 0}};
    std::map<char, int32_t> sidecarChars;
    for (const std::string& raw : splitLines(text)) {
        const std::string line = trim(raw);
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        if (key == "title") {
            title = quoted(rest);
        } else if (key == "by") {
            author = quoted(rest);
        } else if (key == "width") {
            // The leading "0" lets a missing or non-numeric value parse as 0 instead of making
            // stoull throw; "20" becomes "020", still 20 in base ten.
            width = std::stoull("0" + trim(rest));
        } else if (key == "height") {
            height = std::stoull("0" + trim(rest));
        } else if (key == "goal") {
            goal = quoted(rest);
            hasGoal = true;
        } else if (key == "color") {
            std::istringstream parts(rest);
            std::string name, hex, ch;
            parts >> name >> hex >> ch;
            int64_t value = 0;
            if (!parseHex(hex, value)) {
                error = "bad colour line: " + line;
                return false;
            }
            // Entry 0 stays the white background, so the first colour line gets index 1, the
            // second 2.
            palette.push_back(value);
            const int32_t index = static_cast<int32_t>(palette.size() - 1);
            if (!ch.empty()) {
                sidecarChars[ch[0]] = index;
            }
            if (name.size() == 1) {
                goalChars[name[0]] = index;
            }
        }
    }
    if (palette.size() == 1) {
        palette.push_back(0);  // black and white
        goalChars['1'] = 1;
    }
    JCData page = makePage(title.empty() ? fileName(path) : title, author, palette);
    if (hasGoal) {
        // The goal is one unbroken string, so its length must match the size before it is cut:
        // with width 5, row 1 is characters 5 to 9.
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
    } else if (!readGoalSidecar(path + ".goal", page, sidecarChars, width, height, error)) {
        return false;
    }
    pages.push_back(std::move(page));
    return true;
}

bool importNin(const std::string& path, const std::string& text, std::vector<JCData>& pages,
               std::string& error) {
    std::istringstream in(text);
    uint64_t width = 0, height = 0;
    if (!(in >> width >> height) || width == 0 || height == 0) {
        error = "no size line";
        return false;
    }
    JCData page = makePage(fileName(path), "", {0xFFFFFF, 0});
    if (!readGoalSidecar(path + ".goal", page, {}, width, height, error)) {
        return false;
    }
    pages.push_back(std::move(page));
    return true;
}

}  // namespace kimport
