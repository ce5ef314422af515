/*
 * Holds the solving time and solved mark of each page in memory and carries them to and from a
 * text file. load() ties the object to one file and page count; add() and solve() then change
 * pages and mark them unsaved, and save() writes only when that mark is set. A file that exists
 * but cannot be read locks saving until another load() or clear() resets the lock.
 */
#include "issue/solving_times.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "issue/header_lines.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/whole_file.h"

namespace {

// A whole decimal number from `text` (digits only); false when it is not one or too large.
bool number(std::string_view text, int64_t most, int64_t& out) {
    // Eighteen digits always fit an int64_t, whose largest value has nineteen. `out` is set only
    // on success.
    if (text.empty() || text.size() > 18) {
        return false;
    }
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > most) {
        return false;
    }
    out = v;
    return true;
}

// The next word of `line` (up to a space); `line` moves on past it.
std::string_view word(std::string_view& line) {
    // Without a space the whole rest is the word and `line` becomes empty. Two spaces in a row
    // give an empty word, which number() refuses.
    const size_t space = line.find(' ');
    std::string_view w = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return w;
}

}  // namespace

SolvingTimes::Loaded SolvingTimes::load(const std::string& file, size_t pages) {
    if (file == path_ && changed_ && pages == pages_.size()) {
        return Loaded::Ok;  // what is in memory is newer than the file
    }
    // Everything is reset before the file is touched, so each return below leaves blank pages of
    // the requested count and no times of the previous issue.
    path_ = file;
    pages_.assign(pages, Page{});
    changed_ = false;
    locked_ = false;
    if (file.empty()) {
        return Loaded::Missing;
    }
    std::string text;
    const WholeFile::Result read = WholeFile::read(file, kMaxFile, text);
    if (read == WholeFile::Result::Missing) {
        return Loaded::Missing;
    }
    if (read != WholeFile::Result::Ok) {
        // The pages are blank now, and saving them would replace times that could not be read.
        locked_ = true;
        Log::warning("%s: %s; the solving times are not saved", file.c_str(),
                     WholeFile::describe(read));
        return Loaded::Unreadable;
    }
    // Lines go straight into pages_, so those that read stay even when the result is false.
    // changed_ is still false, so a damaged file stays as it is until a time changes and is saved.
    if (parse(text, pages_)) {
        return Loaded::Ok;
    }
    Log::warning("%s is damaged: the times that read are kept", file.c_str());
    return Loaded::Damaged;
}

bool SolvingTimes::save() {
    if (path_.empty() || locked_) {
        // With no file there is nothing to write and the save counts as done; a locked file
        // reports failure.
        return !locked_;
    }
    if (!changed_) {
        return true;
    }
    if (!AtomicFile::write(path_, format(pages_))) {
        Log::error("%s could not be written", path_.c_str());
        return false;
    }
    // Cleared only after the write succeeded: until then load() keeps these times for the same
    // file and page count, and the next save() tries again.
    changed_ = false;
    return true;
}

void SolvingTimes::clear() {
    path_.clear();
    pages_.clear();
    changed_ = false;
    locked_ = false;
}

SolvingTimes::Page SolvingTimes::page(size_t index) const {
    return index < pages_.size() ? pages_[index] : Page{};
}

void SolvingTimes::add(size_t index, int64_t millis) {
    if (index >= pages_.size() || pages_[index].solved || millis <= 0) {
        return;
    }
    Page& p = pages_[index];
    // `millis` is capped before the addition, so the sum is at most twice the limit and cannot
    // overflow. A page at 999,999,000 given 5,000 more stops at 1,000,000,000.
    p.millis = std::min(kMaxMillis, p.millis + std::min(millis, kMaxMillis));
    changed_ = true;
}

bool SolvingTimes::solve(size_t index) {
    if (index >= pages_.size() || pages_[index].solved) {
        return false;
    }
    // From here on add() ignores the page, so its last stretch of time must be added before this
    // call.
    pages_[index].solved = true;
    changed_ = true;
    return true;
}

int SolvingTimes::solvedCount() const {
    return static_cast<int>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.solved; }));
}

int64_t SolvingTimes::totalMillis() const {
    int64_t sum = 0;
    for (const Page& p : pages_) {
        sum += p.millis;
    }
    return sum;
}

std::string SolvingTimes::format(const std::vector<Page>& pages) {
    std::string text = std::string(kHeader) + "\n";
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        // A page solved with no time counted differs from a blank one and still gets its line.
        if (p == Page{}) {
            continue;  // a page not begun takes no line
        }
        text += std::to_string(i) + " " + std::to_string(p.millis) + " " +
                (p.solved ? "solved" : "solving") + "\n";
    }
    return text;
}

bool SolvingTimes::parse(std::string_view text, std::vector<Page>& pages) {
    return readHeaderLines(text, kHeader, [&pages](std::string_view line) {
        std::string_view rest = line;
        // The three words are taken in this order, each call moving `rest` past its word; whatever
        // then remains makes the line invalid.
        const std::string_view indexText = word(rest), millisText = word(rest), state = word(rest);
        int64_t index = 0, millis = 0;
        // The index limit makes the subscript below valid. With no pages the limit is -1, so every
        // line is refused.
        if (!rest.empty() || !number(indexText, static_cast<int64_t>(pages.size()) - 1, index) ||
            !number(millisText, kMaxMillis, millis) || (state != "solved" && state != "solving")) {
            return false;
        }
        pages[static_cast<size_t>(index)] = Page{millis, state == "solved"};
        return true;
    });
}

std::string SolvingTimes::clockText(int64_t millis) {
    // Negative times show as zero and part seconds are cut: 59,999 gives "0:59", and 3,723,000 is
    // 3,723 seconds, shown as "1:02:03".
    const int64_t s = std::max<int64_t>(0, millis) / 1000;
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60));
    }
    return text;
}
