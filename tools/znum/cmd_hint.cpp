// znum hint FILE [--solution SOL] [--level L] [--page N] [--out SOL2]: one whole-page hint run
// per page (or on page N), as the puzzle screen runs it when a page is opened; prints the pages
// with their resulting cells and marks, and writes the solution file when asked.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "commands.h"
#include "issue_json.h"
#include "issue_open.h"
#include "platform/base/atomic_file.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "solution_json.h"
#include "solver/field_solver.h"

namespace {

struct HintArgs {
    std::string file;
    std::string solution;
    std::string out;
    int level = -1;  // -1: the user's setting
    int page = 0;    // 1-based; 0: every page
};

// Takes a whole number from low to high. "3x" is refused because only one of its two characters
// was used, and stoi throws on text without a number or beyond int, which also gives false. The
// value is written only on success.
bool parseNumber(const std::string& text, int low, int high, int& value) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used != text.size() || v < low || v > high) {
            return false;
        }
        value = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseArgs(const std::vector<std::string>& args, HintArgs& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--solution" && hasValue) {
            out.solution = args[++i];
        } else if (a == "--out" && hasValue) {
            out.out = args[++i];
        } else if (a == "--level" && hasValue) {
            if (!parseNumber(args[++i], 0, 3, out.level)) {
                return false;
            }
        } else if (a == "--page" && hasValue) {
            // The upper bound here is only a coarse limit, since the issue is not open yet;
            // cmdHint compares the number with the real page count after loading.
            if (!parseNumber(args[++i], 1, 1 << 20, out.page)) {
                return false;
            }
        } else if (out.file.empty() && a.rfind("--", 0) != 0) {
            out.file = a;
        } else {
            return false;
        }
    }
    return !out.file.empty();
}

// The user's hint level, as the app keeps it; the built-in one when the app has not made its
// data folder yet: reading a setting must not make the folder.
int userLevel() {
    std::error_code ec;
    if (!std::filesystem::is_directory(PlatformDataPath::peekDir(), ec)) {
        return JCOptions::instance().defaultOf(OptionKeys::kOpt);
    }
    return JCOptions::instance().getHints();
}

bool writeSolutionFile(const std::string& file, const JCNumber& number) {
    // Records of all the pages are joined in page order, including pages that got no hint run, so
    // the file covers the whole issue. They are gathered in memory first and handed over in one
    // write.
    std::ostringstream records;
    for (const JCData& page : number.pages) {
        page.writeSolTo(records);
    }
    return AtomicFile::write(file, records.str());
}

}  // namespace

int cmdHint(const std::vector<std::string>& argv) {
    HintArgs args;
    if (!parseArgs(argv, args)) {
        std::cerr << "usage: znum hint FILE [--solution SOL] [--level 0-3] [--page N] "
                     "[--out SOL2]\n";
        return 2;
    }
    JCNumber number;
    const OpenedIssue opened = openIssue(args.file, number);
    const bool ok = opened.result == JCNumber::kLoaded;
    if (!ok) {
        std::cerr << resultReason(opened, args.file) << "\n";
        return 1;
    }
    if (args.page > static_cast<int>(number.pages.size())) {
        std::cerr << args.file << ": has no page " << args.page << "\n";
        return 1;
    }
    if (!args.solution.empty()) {
        const std::string problem = readSolutionFile(args.solution, number);
        if (!problem.empty()) {
            std::cerr << problem << "\n";
            return 1;
        }
    }
    const int level = args.level >= 0 ? args.level : userLevel();

    std::vector<bool> hinted(number.pages.size(), false);
    for (size_t i = 0; i < number.pages.size(); ++i) {
        JCData& page = number.pages[i];
        if (args.page != 0 && page.number != args.page) {
            continue;
        }
        // As on opening a page: the hints change the page but make no step of its history.
        page.beginUndoGroup();
        hinted[i] = runHints(page, nullptr, level);
        page.dropUndoGroup();
    }

    JsonWriter w;
    issue_json::writeIssue(
        w, opened, number,
        [&](JsonWriter& out, const JCData& page) {
            out.key("hinted").value(static_cast<bool>(hinted[page.number - 1]));
            solution_json::writeSolution(out, page);
        },
        [&](const JCData& page) { return args.page == 0 || page.number == args.page; });
    std::cout << w.text() << "\n";

    if (!args.out.empty() && !writeSolutionFile(args.out, number)) {
        std::cerr << args.out << ": cannot be written\n";
        return 1;
    }
    return 0;
}
