/*
 * Keeps a text file with a header line and one line per issue, holding its stem, its solved pages
 * and its pages. No counts stay in memory between calls: storing one issue reads the file, changes
 * that entry, drops the oldest issues if the text grew too long, and replaces the file. The text
 * form is shared by the writer, the parser and the size trimming, so a change to it must be
 * carried through all three.
 */
#include "issue/solved_summary.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "issue/header_lines.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"

namespace {

// Six characters at most keep the value far inside an int. from_chars() accepts a minus sign and
// stops at the first stray character, so "-5" and "12x" need the sign and end checks. `out` may
// already be changed when this returns false.
bool count(std::string_view text, int& out) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// An issue stem is what the issue files are named: digits and dashes.
bool plainStem(std::string_view stem) {
    if (stem.empty() || stem.size() > 64) {
        return false;
    }
    // Spaces and line breaks separate the fields and lines of the file, so a stem must not contain
    // them.
    for (char c : stem) {
        if (!(c == '-' || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// The issue's number: the last number of its stem ("33-306-2777" is issue 2777), which grows
// from issue to issue; 0 when the stem ends without one.
long issueNumber(std::string_view stem) {
    const size_t dash = stem.rfind('-');
    const std::string_view last = dash == std::string_view::npos ? stem : stem.substr(dash + 1);
    long number = 0;
    const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), number);
    // An empty last part, as in "33-306-", or one too large for a long gives 0, which sorts the
    // issue among the oldest.
    return ec == std::errc() && end == last.data() + last.size() ? number : 0;
}

// Leaves out the lines of the oldest issues (the lowest numbers) but that of `kept` until the
// text is within `most` bytes.
void dropOldest(SolvedSummary::Counts& counts, const std::string& kept, size_t most) {
    size_t size = SolvedSummary::format(counts).size();
    if (size <= most) {
        return;
    }
    // The names are copied because erasing an entry destroys its key. `kept` stays out of the
    // list, so the issue just stored survives even with the lowest number.
    std::vector<std::string> byAge;
    for (const auto& entry : counts) {
        if (entry.first != kept) {
            byAge.push_back(entry.first);
        }
    }
    std::stable_sort(byAge.begin(), byAge.end(), [](const std::string& a, const std::string& b) {
        return issueNumber(a) < issueNumber(b);
    });
    for (const std::string& stem : byAge) {
        if (size <= most) {
            break;
        }
        // One entry formatted alone, less the header and its line break, is the length of its
        // line: "33-306-2777 5 12" takes 17 bytes with its line break. This saves formatting the
        // whole map again after each removal.
        size -= SolvedSummary::format({{stem, counts.at(stem)}}).size() -
                std::char_traits<char>::length(SolvedSummary::kHeader) - 1;
        counts.erase(stem);
    }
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
        // A stem that parse() would refuse is never written; skipping it does not count as a
        // failure.
        return true;
    }
    const std::string file = PlatformDataPath::getPath(kFileName);
    std::string text;
    const WholeFile::Result read = WholeFile::read(file, kMaxFile, text);
    if (WholeFile::unreadable(read)) {
        return false;  // the counts of other issues are in it: not written over
    }
    Counts counts;
    // The new text is built only from the lines taken here, so a line that does not read
    // disappears at the next write.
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
    // Never beyond what read() takes: a longer file would read as no counts at all.
    dropOldest(counts, stem, kMaxFile);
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
    return readHeaderLines(text, kHeader, [&counts](std::string_view line) {
        // In "33-306-2777 5 12" the spaces are at 11 and 13, which leaves "5" and "12" as the
        // counts. A further space falls into the last field, where count() refuses it.
        const size_t a = line.find(' ');
        const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        Count c;
        // The missing space must be tested first: with b at npos, b + 1 wraps to 0 and the last
        // field would be the whole line.
        if (b == std::string_view::npos || !plainStem(line.substr(0, a)) ||
            !count(line.substr(a + 1, b - a - 1), c.solved) ||
            !count(line.substr(b + 1), c.pages) || c.solved > c.pages) {
            return false;
        }
        // When a stem appears twice, the later line wins.
        counts[std::string(line.substr(0, a))] = c;
        return true;
    });
}

std::string SolvedSummary::stemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The directory is cut off first, so a dot in a directory name cannot end the stem. Only the
    // last extension goes.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
