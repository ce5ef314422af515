#pragma once
#include <string_view>

// The lines of a small text file whose first line names its format. `onLine` gets each line
// after the header, without its line feed, and answers whether it read. The result is false
// when the text was not whole: no header or another one (nothing is given then), a line that
// did not read, or a last line without its line feed (not given).
template <typename OnLine>
bool readHeaderLines(std::string_view text, std::string_view header, OnLine&& onLine) {
    bool first = true;
    bool whole = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return false;  // a line cut short
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            first = false;
            if (line != header) {
                return false;
            }
            continue;
        }
        whole = onLine(line) && whole;
    }
    return whole && !first;
}
