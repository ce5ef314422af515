// znum check FILE... [--json] [--max-seconds S] [--max-nodes N]: proves every nonogram page of
// issue files and page sources: its number of solutions, whether line logic alone finishes it,
// the effort and grade, and whether its one solution is the page's answer.
#include <charconv>
#include <cstdint>
#include <iostream>

#include "commands.h"
#include "issue_open.h"
#include "page_check.h"
#include "puzzle_import.h"

namespace {

void usage() {
    std::cerr << "usage: znum check FILE... [--json] [--max-seconds S] [--max-nodes N]\n"
                 "FILE: an issue file or a page source znum pack reads.\n"
                 "Exit status 0 when every page has one solution, its answer; 1 otherwise;\n"
                 "2 when a file cannot be read.\n";
}

// Succeeds only when the whole text is a number above zero: "5s" converts as 5 but uses one
// character of two, so it is refused. Text that is no number, or is out of range, makes stod throw
// and ends as false. The value may be overwritten even on false, which is why the caller passes a
// scratch variable and not the limit itself.
bool parsePositive(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && value > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// A whole number of 1 or more (a node budget): no sign, no fraction, no exponent.
bool parseCount(const std::string& text, uint64_t& value) {
    const char* end = text.data() + text.size();
    uint64_t read = 0;
    // For an unsigned target from_chars takes no sign, and it stops at the first character that is
    // not a digit. "1e6" therefore stops at the e, short of the end, and is refused, as is a
    // number too large for 64 bits.
    const auto [at, error] = std::from_chars(text.data(), end, read);
    if (error != std::errc() || at != end || read == 0) {
        return false;
    }
    // Stored only after every test has passed, so the caller can hand over limits.maxNodes
    // directly and keep its default when the text is bad.
    value = read;
    return true;
}

// Decides by the ending alone, and case counts: "a.xml" is a page source, while "a.XML" is opened
// as an issue file.
bool isSource(const std::string& path) {
    for (const char* end : {".non", ".nin", ".xml", ".txt"}) {
        const std::string tail(end);
        if (path.size() >= tail.size() &&
            path.compare(path.size() - tail.size(), tail.size(), tail) == 0) {
            return true;
        }
    }
    return false;
}

// The prepared pages of one file; false with a one-line reason.
bool readPages(const std::string& file, std::vector<JCData>& pages, std::string& error) {
    if (isSource(file)) {
        if (!kimport::importSource(file, pages, error)) {
            return false;
        }
        // Imported pages are numbered here by their position from 1 and get their colours prepared
        // before the check; pages of an issue are taken as openIssue leaves them.
        for (size_t i = 0; i < pages.size(); ++i) {
            pages[i].number = static_cast<int32_t>(i + 1);
            pages[i].prepareColors();
        }
        return true;
    }
    JCNumber number;
    const OpenedIssue opened = openIssue(file, number);
    if (opened.result != JCNumber::kLoaded) {
        error = resultReason(opened, file);
        return false;
    }
    pages = number.pages;
    return true;
}

}  // namespace

int cmdCheck(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool json = false;
    SolverLimits limits;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        double v = 0;
        if (a == "--json") {
            json = true;
        } else if (a == "--max-seconds" && hasValue && parsePositive(args[i + 1], v)) {
            limits.maxSeconds = v;
            ++i;
        } else if (a == "--max-nodes" && hasValue && parseCount(args[i + 1], limits.maxNodes)) {
            // An option with a missing or malformed value matches none of the branches above and
            // falls to the "--" test below, which prints the usage and ends with 2.
            ++i;
        } else if (a.rfind("--", 0) == 0) {
            usage();
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        usage();
        return 2;
    }
    bool allOk = true;
    bool unreadable = false;
    JsonWriter w;
    w.beginObject().beginArray("files");
    for (const std::string& file : files) {
        std::vector<JCData> pages;
        std::string error;
        if (!readPages(file, pages, error)) {
            // One unreadable file does not end the run: its reason goes to stderr and into the
            // JSON, and the remaining files are still checked.
            unreadable = true;
            std::cerr << "znum check: " << error << "\n";
            w.beginObject().field("file", file).field("error", error).endObject();
            continue;
        }
        w.beginObject().field("file", file).beginArray("pages");
        for (const JCData& page : pages) {
            const pagecheck::PageCheck check = pagecheck::checkPage(page, limits);
            // Once false it stays false, yet checkPage has already run for this page, so later
            // pages are still proved and reported.
            allOk = allOk && check.ok();
            if (json) {
                pagecheck::writeJson(w, page, check);
            } else {
                // The flush shows each page's line as soon as its proof ends, which matters when a
                // single page can take long.
                std::cout << pagecheck::describe(file, page, check) << std::endl;
            }
        }
        w.endArray().endObject();
    }
    w.endArray().field("ok", allOk && !unreadable).endObject();
    if (json) {
        std::cout << w.text() << "\n";
    }
    // An unreadable file outweighs a failed page: with both in one run the status is 2.
    return unreadable ? 2 : allOk ? 0 : 1;
}
