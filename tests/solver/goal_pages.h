/*
 * Turns text drawings into JCData pages that tests can load in bulk or build one at a time.
 * loadAll walks a directory tree, picks a reader by file extension and hands the rows to makePage,
 * which numbers the colours and fills the page. Both readers answer an unusable file with no rows,
 * and loadAll drops such a file, or one whose rows differ in length, without reporting it.
 */
#pragma once
// Pages made from the answers of the public puzzles in tests/data/puzzles: every ".goal"
// sidecar, and every ".non" file with a goal line. The clues come from the answer, as on a
// page of an issue.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/jc_data.h"

namespace goal_pages {

struct GoalPage {
    std::string name;
    JCData page;
};

// `rows` holds H strings of W characters; `background` is the empty cell, every other character
// a colour in order of first appearance.
inline bool makePage(const std::vector<std::string>& rows, char background, JCData& page) {
    if (rows.empty() || rows[0].empty()) {
        return false;
    }
    const size_t width = rows[0].size();
    std::map<char, int> colours;
    for (const std::string& row : rows) {
        // Both false returns come before the first write to page, so a rejected drawing leaves it
        // as it was.
        if (row.size() != width) {
            return false;
        }
        for (char c : row) {
            if (c != background && !colours.count(c)) {
                // Taken before colours[c] inserts the key, so the size doesn't count the new
                // colour yet: with '.' as background, "b.a" makes b 1 and a 2.
                int next = static_cast<int>(colours.size()) + 1;
                colours[c] = next;
            }
        }
    }
    page.width = width;
    page.height = rows.size();
    // A drawing of background alone still gets one colour, so colors then holds entries 0 and 1.
    page.colorCount = std::max<size_t>(colours.size(), 1);
    page.colors.assign(page.colorCount + 1, 0);
    for (size_t k = 1; k < page.colors.size(); ++k) {
        page.colors[k] = static_cast<int64_t>(0x102030 * k) & 0xFFFFFF;
    }
    page.picture.assign(width, rows.size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < width; ++x) {
            char c = rows[y][x];
            // Rows are indexed by line first and picture by column first, hence the swapped
            // indexes.
            page.picture[x][y] = c == background ? 0 : colours[c];
        }
    }
    page.helpful = true;
    page.prepareColors();
    return true;
}

inline std::vector<std::string> readGoalFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            rows.push_back(line);
        }
    }
    return rows;
}

inline std::vector<std::string> readNonGoal(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    size_t width = 0;
    size_t height = 0;
    std::string goal;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "width") {
            words >> width;
        } else if (key == "height") {
            words >> height;
        } else if (key == "goal") {
            size_t open = line.find('"');
            size_t close = line.rfind('"');
            if (open != std::string::npos && close > open) {
                goal = line.substr(open + 1, close - open - 1);
            }
        }
    }
    std::vector<std::string> rows;
    // Checked once the whole file is read, so width and height may follow the goal line. Width 3,
    // height 2 and goal "011010" give "011" and "010"; a goal of five characters gives no rows.
    if (width == 0 || goal.size() != width * height) {
        return rows;
    }
    for (size_t y = 0; y < height; ++y) {
        rows.push_back(goal.substr(y * width, width));
    }
    return rows;
}

inline std::vector<GoalPage> loadAll(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // The directory iterator promises no order; sorting by path keeps the page order the same on
    // each run.
    std::sort(files.begin(), files.end());
    std::vector<GoalPage> pages;
    for (const auto& path : files) {
        std::vector<std::string> rows;
        char background = '.';
        if (path.extension() == ".goal") {
            rows = readGoalFile(path);
        } else if (path.extension() == ".non") {
            rows = readNonGoal(path);
            background = '0';
        }
        GoalPage item;
        item.name = std::filesystem::relative(path, root).string();
        if (!rows.empty() && makePage(rows, background, item.page)) {
            pages.push_back(std::move(item));
        }
    }
    return pages;
}

}  // namespace goal_pages
