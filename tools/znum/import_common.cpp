/*
 * Turns raw files and text into the pieces a page is built from: contents, lines, numbers, colours
 * and a filled JCData. An importer makes a page with makePage, then fills its picture through
 * setGoal, either straight from goal text in the puzzle file or by way of the sidecar readers.
 * That order matters, because readGoalSidecar goes by the colour count makePage sets. No state is
 * kept between calls; failures come back as false.
 */
#include "import_common.h"

#include <charconv>

namespace kimport {

bool readTextFile(const std::string& path, std::string& text, std::string* error) {
    const WholeFile::Result result = WholeFile::read(path, kMaxInputFile, text);
    if (result != WholeFile::Result::Ok && error != nullptr) {
        *error = fileProblem(path, result);
    }
    return result == WholeFile::Result::Ok;
}

std::string fileProblem(const std::string& path, WholeFile::Result result) {
    switch (result) {
        case WholeFile::Result::Ok:
            return "";
        case WholeFile::Result::Missing:
            return path + ": no such file";
        case WholeFile::Result::NotRegular:
            return path + ": not a file";
        case WholeFile::Result::TooLarge:
            return path + ": too large";
        case WholeFile::Result::ReadError:
            break;
    }
    return path + ": cannot be read";
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final newline ends the last line and starts no new one: "a\n\nb\n" gives "a", "" and "b",
    // and an empty text gives no lines.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string fileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first, as the subtraction below would wrap round for a text shorter than
    // the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool parseWhole(const std::string& text, uint64_t low, uint64_t high, uint64_t& value) {
    const char* end = text.data() + text.size();
    uint64_t read = 0;
    const auto [at, problem] = std::from_chars(text.data(), end, read);
    // from_chars stops at the first character that is no digit, so `at != end` refuses "12a", and
    // a number too large for 64 bits shows up in `problem`. Parsing into `read` keeps `value`
    // untouched on failure.
    if (text.empty() || problem != std::errc() || at != end || read < low || read > high) {
        return false;
    }
    value = read;
    return true;
}

int64_t rgb(int r, int g, int b) {
    return static_cast<int64_t>(r & 0xFF) | static_cast<int64_t>(g & 0xFF) << 8 |
           static_cast<int64_t>(b & 0xFF) << 16;
}

bool parseHex(const std::string& text, int64_t& value) {
    std::string t = trim(text);
    if (!t.empty() && t[0] == '#') {
        t.erase(0, 1);
    }
    if (t.size() != 3 && t.size() != 6) {
        return false;
    }
    int digits[6];
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits[i] = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digits[i] = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digits[i] = c - 'A' + 10;
        } else {
            return false;
        }
    }
    if (t.size() == 3) {
        // Times 17 doubles a hex digit: F gives 15 * 17 = 255, so "F80" means FF8800 and yields
        // 0x0088FF, red lowest.
        value = rgb(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    } else {
        value =
            rgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
    }
    return true;
}

JCData makePage(const std::string& name, const std::string& author,
                const std::vector<int64_t>& palette) {
    JCData page;
    page.name = name;
    page.author = author;
    page.colors = palette;
    // The background is not counted: white and black give 1, which readGoalSidecar takes to mean
    // black and white.
    page.colorCount = palette.empty() ? 0 : palette.size() - 1;
    for (auto& c : page.ciphers) {
        c = wxPoint{-1, -1};
    }
    return page;
}

bool setGoal(JCData& page, const std::vector<std::string>& rows, const std::map<char, int32_t>& map,
             std::string& error) {
    if (rows.empty() || rows[0].empty()) {
        error = "empty goal";
        return false;
    }
    const size_t width = rows[0].size();
    page.width = width;
    page.height = rows.size();
    // Size and picture are set before the rows are checked, so on false the page may be partly
    // filled.
    page.picture.assign(width, rows.size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != width) {
            error = "goal row " + std::to_string(y + 1) + " has " + std::to_string(rows[y].size()) +
                    " cells, not " + std::to_string(width);
            return false;
        }
        for (size_t x = 0; x < width; ++x) {
            auto it = map.find(rows[y][x]);
            if (it == map.end()) {
                error = std::string("unknown goal character '") + rows[y][x] + "'";
                return false;
            }
            page.picture[x][y] = it->second;
        }
    }
    return true;
}

bool readOptionalGoalSidecar(const std::string& path, JCData& page, std::map<char, int32_t> map,
                             uint64_t width, uint64_t height, bool& found, std::string& error) {
    std::string text;
    // Only a missing file counts as not found. One that exists but is too large or unreadable sets
    // `found`, and readGoalSidecar then reads it again and reports the failure.
    found = WholeFile::read(path, kMaxInputFile, text) != WholeFile::Result::Missing;
    return !found || readGoalSidecar(path, page, std::move(map), width, height, error);
}

bool readGoalSidecar(const std::string& path, JCData& page, std::map<char, int32_t> map,
                     uint64_t width, uint64_t height, std::string& error) {
    std::string text;
    if (!readTextFile(path, text)) {
        error = "no goal: " + path + " cannot be read";
        return false;
    }
    // `map` is a copy, so these entries do not reach the caller. "." is the background whatever
    // the caller mapped it to, while "#" is added only in a one-colour puzzle and does not replace
    // an entry the caller gave.
    map['.'] = 0;
    if (page.colorCount == 1 && !map.count('#')) {
        map['#'] = 1;
    }
    std::vector<std::string> rows = splitLines(text);
    // A blank line after the last row counts as a row of 0 cells, which setGoal refuses.
    if (!setGoal(page, rows, map, error)) {
        error = path + ": " + error;
        return false;
    }
    if ((width != 0 && page.width != width) || (height != 0 && page.height != height)) {
        error = path + ": goal is " + std::to_string(page.width) + "x" +
                std::to_string(page.height) + ", the puzzle " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    return true;
}

}  // namespace kimport
