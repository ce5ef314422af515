// znum check FILE... [--json] [--max-seconds S] [--max-nodes N]: proves every nonogram page of
// issue files and page sources: its number of solutions, whether line logic alone finishes it,
// the effort and grade, and whether its one solution is the page's answer.
#include <cstdint>
#include <iostream>
#include <optional>

#include "commands.h"
#include "import_common.h"
#include "issue_open.h"
#include "page_check.h"
#include "puzzle_import.h"

namespace {

// Runs in three steps: the arguments become a file list and solver limits, readPages turns each
// file into CheckedPage records, and each record is proved from its clues or from its own picture.
// A record whose file contradicts itself skips the proof and carries the conflict into its result.
// Results go to standard output, either a line per page or one JSON document at the end, while
// read errors go to standard error and do not stop the run.
void usage() {
    std::cerr << "usage: znum check FILE... [--json] [--max-seconds S] [--max-nodes N]\n"
                 "FILE: an issue file or a page source znum pack reads.\n"
                 "Exit status 0 when every page has one solution, its answer; 1 otherwise;\n"
                 "2 when a file cannot be read.\n";
}

// The whole text must be a number: "5s" stops after one character and is refused. `value` may be
// changed even when the result is false, so callers use it only on true.
bool parsePositive(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && value > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The pages of one file, each with the clues to prove (empty for a page with a goal: its clues
// are its answer's, which agree with any the file writes); false with a one-line reason.
struct CheckedPage {
    JCData page;
    std::optional<NonogramClues> clues;
    std::string conflict;  // the file's clues and goal differ
};

// Appends to `pages` only once the file has been read, so a failure adds nothing.
bool readPages(const std::string& file, std::vector<CheckedPage>& pages, std::string& error) {
    // The ending of the name alone decides whether the file is read as a page source or as an
    // issue.
    bool source = false;
    for (const char* end : {".non", ".nin", ".xml", ".txt"}) {
        source = source || kimport::endsWith(file, end);
    }
    if (source) {
        std::vector<kimport::SourcePage> read;
        if (!kimport::importSourcePages(file, read, error)) {
            return false;
        }
        for (size_t i = 0; i < read.size(); ++i) {
            CheckedPage checked{std::move(read[i].page), std::nullopt, read[i].conflict};
            // Pages are numbered by their place in the file, from 1.
            checked.page.number = static_cast<int32_t>(i + 1);
            // A page with a goal is made ready for checkPage, and one without gets clues for
            // checkClues. A page with a goal and a conflict needs neither, as cmdCheck does not
            // prove it.
            if (read[i].hasGoal && read[i].conflict.empty()) {
                checked.page.prepareColors();
            } else if (!read[i].hasGoal) {
                checked.clues = kimport::sourceClues(read[i]);
            }
            pages.push_back(std::move(checked));
        }
        return true;
    }
    JCNumber number;
    const OpenedIssue opened = openIssue(file, number);
    if (opened.result != JCNumber::kLoaded) {
        error = resultReason(opened, file);
        return false;
    }
    for (JCData& page : number.pages) {
        pages.push_back(CheckedPage{std::move(page), std::nullopt, ""});
    }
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
        // An option whose value is missing or refused, such as "--max-seconds 0", falls through to
        // the "--" branch below and ends in the usage text.
        if (a == "--json") {
            json = true;
        } else if (a == "--max-seconds" && hasValue && parsePositive(args[i + 1], v)) {
            limits.maxSeconds = v;
            ++i;
        } else if (a == "--max-nodes" && hasValue &&
                   kimport::parseWhole(args[i + 1], 1, UINT64_MAX, limits.maxNodes)) {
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
        std::vector<CheckedPage> pages;
        std::string error;
        // An unreadable file is recorded in the JSON as well, and the remaining files are still
        // checked.
        if (!readPages(file, pages, error)) {
            unreadable = true;
            std::cerr << "znum check: " << error << "\n";
            w.beginObject().field("file", file).field("error", error).endObject();
            continue;
        }
        w.beginObject().field("file", file).beginArray("pages");
        for (const auto& [page, clues, conflict] : pages) {
            pagecheck::PageCheck check;
            if (!conflict.empty()) {
                check.conflict = conflict;
            } else {
                check = clues ? pagecheck::checkClues(page, *clues, limits)
                              : pagecheck::checkPage(page, limits);
            }
            allOk = allOk && check.ok();
            if (json) {
                pagecheck::writeJson(w, page, check);
            } else {
                // Flushed after each page, so its line appears before the next proof, which may
                // take long.
                std::cout << pagecheck::describe(file, page, check) << std::endl;
            }
        }
        w.endArray().endObject();
    }
    w.endArray().field("ok", allOk && !unreadable).endObject();
    if (json) {
        std::cout << w.text() << "\n";
    }
    // An unreadable file outweighs a failed page, so 2 is returned even if both occurred.
    return unreadable ? 2 : allOk ? 0 : 1;
}
