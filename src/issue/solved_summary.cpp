/*
 * Keeps solved and total page counts in one small text file, a line per issue under a header line.
 * store() reads the file, parses it into a map, changes one entry and writes the whole map back
 * through an atomic write, while read() stops after the parse. No state is held between calls, so
 * each call goes back to the file.
 */
#include "issue/solved_summary.h"

#include <charconv>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"

namespace {

bool count(std::string_view text, int& out) {
    // Six digits at most keep the value within an int. from_chars also takes a minus sign, hence
    // the check of the sign below, and "12x" fails because the end is not reached.
    if (text.empty() || text.size() > 6) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// An issue stem is what the issue files are named: digits and dashes.
bool plainStem(std::string_view stem) {
    // With no space or newline let through, a stem cannot break the line format that parse()
    // splits on spaces.
    if (stem.empty() || stem.size() > 64) {
        return false;
    }
    for (char c : stem) {
        if (!(c == '-' || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

SolvedSummary::Counts SolvedSummary::read() {
    Counts counts;
    std::string text;
    if (WholeFile::read(PlatformDataPath::getPath(kFileName), kMaxFile, text) ==
        WholeFile::Result::Ok) {
        parse(text, counts);
    }
    return counts;
}

bool SolvedSummary::store(const std::string& stem, Count value) {
    if (!plainStem(stem)) {
        return true;
    }
    const std::string file = PlatformDataPath::getPath(kFileName);
    std::string text;
    const WholeFile::Result read = WholeFile::read(file, kMaxFile, text);
    if (WholeFile::unreadable(read)) {
        return false;  // the counts of other issues are in it: not written over
    }
    Counts counts;
    // Lines that do not read never reach the map, so a rewrite drops them.
    parse(text, counts);
    auto it = counts.find(stem);
    if (value.solved <= 0) {
        if (it == counts.end()) {
            return true;
        }
        counts.erase(it);
    } else if (it != counts.end() && it->second == value) {
        return true;
    } else {
        counts[stem] = value;
    }
    if (!AtomicFile::write(file, format(counts))) {
        Log::error("%s could not be written", file.c_str());
        return false;
    }
    return true;
}

std::string SolvedSummary::format(const Counts& counts) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [stem, c] : counts) {
        text += stem + " " + std::to_string(c.solved) + " " + std::to_string(c.pages) + "\n";
    }
    return text;
}

bool SolvedSummary::parse(std::string_view text, Counts& counts) {
    bool first = true, whole = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A last line without its newline may have lost digits, so it is not taken; the counts
            // before it stay in the map.
            return false;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            first = false;
            if (line != kHeader) {
                return false;
            }
            continue;
        }
        const size_t a = line.find(' ');
        // A missing first space carries over to b, so one test covers both. In "33-306-2777 4 12"
        // a is 11 and b is 13; further words stay in the last field, which count() then refuses.
        const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        Count c;
        if (b == std::string_view::npos || !plainStem(line.substr(0, a)) ||
            !count(line.substr(a + 1, b - a - 1), c.solved) ||
            !count(line.substr(b + 1), c.pages) || c.solved > c.pages) {
            whole = false;
            continue;
        }
        counts[std::string(line.substr(0, a))] = c;
    }
    return whole && !first;
}

std::string SolvedSummary::stemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The directory is cut off first, so a dot in its name does not matter: "/a.b/33-1" gives
    // "33-1".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
