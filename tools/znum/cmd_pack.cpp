// znum pack OUT.znum SOURCE... [options]: builds an issue file from page sources.
#include <array>
#include <iostream>
#include <optional>
#include <set>

#include "commands.h"
#include "issue_writer.h"
#include "page_check.h"
#include "platform/base/usual.h"
#include "puzzle_import.h"

namespace {

// Collects pages from all sources into one list, applies the command-line settings to them,
// optionally proves them, and only then builds and writes the issue. `pages` and `clues` run in
// parallel: clues[i] is set just for a page that came without a goal, and checkPages later fills
// in that page's picture from its solution. The order matters, since the settings touch every page
// after numbering, and a failed check returns before anything is written.
void usage() {
    std::cerr << "usage: znum pack OUT.znum SOURCE... [--format binary|xml] [--title T] "
                 "[--date D]\n"
                 "       [--helpful] [--helpful-pages N,N...] [--realtime] [--xa3a] [--trid]\n"
                 "       [--konkurs N] [--difficulty N] [--answer-template T]\n"
                 "       [--ciphers X:Y,X:Y...] [--letters ABCD] [--check [--force]]\n"
                 "Sources: .non .nin .txt puzzle files (goal in the file or in NAME.goal),\n"
                 "puzzle XML, or XML page elements in the issue's own form. A puzzle file of\n"
                 "clues alone is packed with --check, its one solution as the answer.\n";
}

// "X:Y,X:Y,...": at most five contest cells; the cells not given stay (-1, -1).
bool parseCiphers(const std::string& text, std::array<wxPoint, 5>& out) {
    // Done before any check, so `out` loses its old contents even when the text is refused.
    out.fill(wxPoint{-1, -1});
    const std::vector<std::string> cells = Usual::split(text, ',');
    if (cells.empty() || cells.size() > out.size()) {
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::vector<std::string> xy = Usual::split(cells[i], ':');
        // Only digits are let through, so a sign cannot get in and no given cell can be mistaken
        // for (-1, -1). Empty parts need their own test, because the search finds nothing wrong in
        // them.
        if (xy.size() != 2 || xy[0].empty() || xy[1].empty() ||
            xy[0].find_first_not_of("0123456789") != std::string::npos ||
            xy[1].find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const long x = Usual::str2long(xy[0]), y = Usual::str2long(xy[1]);
        if (x > 255 || y > 255) {
            return false;
        }
        // "3:4,10:0" sets the first two cells to (3, 4) and (10, 0) and leaves the other three at
        // (-1, -1).
        out[i] = wxPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
    return true;
}

// Four Russian letters, small or capital; each is kept as its capital.
bool parseLetters(const std::string& text, std::array<std::string, 4>& out) {
    // Counts characters rather than bytes; a Russian letter takes two bytes in UTF-8.
    const std::vector<uint32_t> chars = Usual::str2unicode(text);
    if (chars.size() != out.size()) {
        return false;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        const uint32_t c = Usual::upperRus(chars[i]);
        // The range holds the 32 capitals from U+0410 to U+042F, tested after the change to
        // capitals so that small letters pass as well. The code of the letter Yo, U+0401, lies
        // outside it.
        if (c < 0x0410 || c > 0x042F) {
            return false;
        }
        out[i] = Usual::uChar2string(c);
    }
    return true;
}

// Proves every page as znum check does; prints the line of each page that fails. False when
// one fails and `force` is not given. A page of clues alone (`clues[i]` set) takes its one
// solution as its answer; one without exactly one solution has no answer to pack, and is
// refused even with `force`.
bool checkPages(const std::string& out, std::vector<JCData>& pages,
                const std::vector<std::optional<NonogramClues>>& clues, bool force) {
    // Pages of clues alone go first: a failure there is final whatever `force` says, so it returns
    // before the other pages are proved.
    bool ok = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!clues[i]) {
            continue;
        }
        const pagecheck::PageCheck result =
            pagecheck::checkClues(pages[i], *clues[i], SolverLimits{});
        if (!result.ok()) {
            std::cerr << "znum pack: " << pagecheck::describe(out, pages[i], result) << "\n"
                      << "znum pack: " << out << " not written: page " << i + 1
                      << " has clues alone and not exactly one solution, so no answer\n";
            return false;
        }
        // Stored in the caller's page, so the solution found is what gets packed.
        pages[i].picture = result.report.solutions[0];
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (clues[i]) {
            continue;
        }
        // Works on a copy, so that what prepareColors changes does not reach the packed page.
        JCData page = pages[i];
        page.prepareColors();
        const pagecheck::PageCheck result = pagecheck::checkPage(page, SolverLimits{});
        if (!result.ok()) {
            // Goes on after a failure, so that one run names every failing page.
            ok = false;
            std::cerr << "znum pack: " << pagecheck::describe(out, page, result) << "\n";
        }
    }
    // With `force` the failures have still been printed above, but the result is true.
    if (!ok && !force) {
        std::cerr << "znum pack: " << out << " not written: a page has not exactly one "
                  << "solution equal to its answer (--force packs it anyway)\n";
        return false;
    }
    return true;
}

}  // namespace

int cmdPack(const std::vector<std::string>& args) {
    if (args.empty()) {
        usage();
        return 2;
    }
    // The first argument is the output, even if it looks like an option.
    const std::string out = args[0];
    kimport::IssueHeader header;
    std::vector<std::string> sources;
    bool helpful = false, realtime = false, xa3a = false, trid = false;
    bool check = false, force = false;
    std::set<unsigned long> helpfulPages;
    // -1 means not given; the pages then keep the values their sources set.
    int konkurs = -1, difficulty = -1;
    std::optional<std::string> answerTemplate;
    std::optional<std::array<wxPoint, 5>> ciphers;
    std::optional<std::array<std::string, 4>> letters;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--format" && hasValue) {
            const std::string f = args[++i];
            if (f != "binary" && f != "xml") {
                usage();
                return 2;
            }
            header.format =
                f == "binary" ? kimport::IssueFormat::binary : kimport::IssueFormat::xml;
        } else if (a == "--title" && hasValue) {
            header.title = args[++i];
        } else if (a == "--date" && hasValue) {
            header.date = args[++i];
        } else if (a == "--konkurs" && hasValue) {
            konkurs = static_cast<int>(Usual::str2long(args[++i]));
        } else if (a == "--difficulty" && hasValue) {
            difficulty = static_cast<int>(Usual::str2long(args[++i]));
        } else if (a == "--answer-template" && hasValue) {
            answerTemplate = args[++i];
        } else if (a == "--ciphers" && hasValue) {
            // Parsed straight into the new value; a refused text ends the command, so a
            // half-filled one is never applied.
            ciphers.emplace();
            if (!parseCiphers(args[++i], *ciphers)) {
                std::cerr << "znum pack: --ciphers wants up to five cells X:Y,X:Y... (0 to 255)\n";
                return 2;
            }
        } else if (a == "--letters" && hasValue) {
            letters.emplace();
            if (!parseLetters(args[++i], *letters)) {
                std::cerr << "znum pack: --letters wants four Russian letters\n";
                return 2;
            }
        } else if (a == "--helpful-pages" && hasValue) {
            for (const std::string& n : Usual::split(args[++i], ',')) {
                // Numbers count pages across the whole issue: with sources of 3 and 2 pages, 4 is
                // the first page of the second source. A number without a page has no effect.
                helpfulPages.insert(static_cast<unsigned long>(Usual::str2long(n)));
            }
        } else if (a == "--helpful") {
            helpful = true;
        } else if (a == "--realtime") {
            realtime = true;
        } else if (a == "--xa3a") {
            xa3a = true;
        } else if (a == "--trid") {
            trid = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--force") {
            force = true;
        } else if (a.rfind("--", 0) == 0) {
            // A known option given last without its value also ends up here.
            std::cerr << "znum pack: unknown option " << a << "\n";
            usage();
            return 2;
        } else {
            sources.push_back(a);
        }
    }
    if (sources.empty()) {
        usage();
        return 2;
    }
    std::vector<JCData> pages;
    std::vector<std::optional<NonogramClues>> clues;  // of the pages with clues alone
    std::string error;
    for (const std::string& source : sources) {
        std::vector<kimport::SourcePage> read;
        if (!kimport::importSourcePages(source, read, error)) {
            std::cerr << "znum pack: " << error << "\n";
            return 1;
        }
        for (size_t k = 0; k < read.size(); ++k) {
            const std::string which = read.size() > 1 ? " puzzle " + std::to_string(k + 1) : "";
            // Tested first and regardless of the options: neither --check nor --force lets a
            // conflicting page through.
            if (!read[k].conflict.empty()) {
                std::cerr << "znum pack: " << source << which << ": " << read[k].conflict << "\n";
                return 1;
            }
            if (!read[k].hasGoal && !check) {
                std::cerr << "znum pack: " << source << which
                          << ": no goal, only clues; --check finds their answer\n";
                return 1;
            }
            // Adds an entry for a page with a goal too, though an empty one, to keep the indexes
            // of both vectors equal. It is taken before the page is moved out of the record below.
            clues.push_back(read[k].hasGoal ? std::nullopt
                                            : std::optional(kimport::sourceClues(read[k])));
            pages.push_back(std::move(read[k].page));
        }
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        JCData& page = pages[i];
        page.number = static_cast<int32_t>(i + 1);
        // These switches can only turn a setting on; without them a page keeps what its source
        // said.
        if (helpful || helpfulPages.count(i + 1)) {
            page.helpful = true;
        }
        if (xa3a) {
            page.xa3aPable = true;
        }
        // Comes after --xa3a on purpose of order: when both are given, the page ends with
        // xa3aPable false.
        if (realtime) {
            page.realtime = true;
            page.xa3aPable = false;
        }
        if (trid) {
            page.trid = true;
        }
        if (konkurs >= 0) {
            page.konkurs = konkurs;
        }
        if (difficulty >= 0) {
            page.difficulty = difficulty;
        }
        // Every page gets the same text, replacing the name read from its source.
        if (answerTemplate) {
            page.name = *answerTemplate;
        }
        if (ciphers) {
            page.ciphers = *ciphers;
        }
        if (letters) {
            page.letters = *letters;
        }
    }
    // `force` is used only in this call, so without --check it has no effect.
    if (check && !checkPages(out, pages, clues, force)) {
        return 1;
    }
    std::string packed;
    // Building comes first in the condition, so a failed build leaves the output file untouched.
    if (!kimport::buildIssue(pages, header, packed, error) ||
        !kimport::writeFileAtomically(out, packed, error)) {
        std::cerr << "znum pack: " << error << "\n";
        return 1;
    }
    return 0;
}
