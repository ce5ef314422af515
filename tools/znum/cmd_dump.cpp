// znum dump FILE [--solution SOL] [--history HIST]: the issue and every prepared page as one
// JSON document, with the saved solutions and histories of its pages when given.
#include <iostream>

#include "commands.h"
#include "issue_json.h"
#include "issue_open.h"
#include "platform/base/json_writer.h"
#include "solution_json.h"

namespace {

struct DumpArgs {
    std::string file;
    std::string solution;
    std::string history;
};

bool parseArgs(const std::vector<std::string>& args, DumpArgs& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--solution" || args[i] == "--history") && i + 1 < args.size()) {
            // Both options share one branch, and the reference picks the field to fill. The next
            // argument is taken as the value whatever it looks like, and a repeated option keeps
            // its last value.
            std::string& target = args[i] == "--solution" ? out.solution : out.history;
            target = args[++i];
        } else if (out.file.empty() && args[i].rfind("--", 0) != 0) {
            // Only the first plain argument becomes the file; a second one, an unknown option or
            // an option without its value ends in the refusal below.
            out.file = args[i];
        } else {
            return false;
        }
    }
    return !out.file.empty();
}

}  // namespace

int cmdDump(const std::vector<std::string>& argv) {
    DumpArgs args;
    if (!parseArgs(argv, args)) {
        std::cerr << "usage: znum dump FILE [--solution SOL] [--history HIST]\n";
        return 2;
    }
    JCNumber number;
    const OpenedIssue opened = openIssue(args.file, number);
    const bool ok = opened.result == JCNumber::kLoaded;
    // Saved solutions and histories are read only into an issue that loaded. A problem with either
    // ends the command before any JSON is printed.
    if (ok && !args.solution.empty()) {
        const std::string problem = readSolutionFile(args.solution, number);
        if (!problem.empty()) {
            std::cerr << problem << "\n";
            return 1;
        }
    }
    if (ok && !args.history.empty()) {
        std::string problem;
        const std::string text = solution_json::readHistoryText(args.history, problem);
        if (!problem.empty()) {
            std::cerr << problem << "\n";
            return 1;
        }
        number.loadHistoryDocument(text);
    }
    JsonWriter w;
    // The callback adds to a page's JSON just the parts whose option was given, so a plain dump
    // carries neither.
    issue_json::writeIssue(w, opened, number, [&](JsonWriter& out, const JCData& page) {
        if (!args.solution.empty()) {
            solution_json::writeSolution(out, page);
        }
        if (!args.history.empty()) {
            solution_json::writeHistory(out, page);
        }
    });
    // The document is printed even when the issue did not load; the reason then follows on stderr
    // and the status is 1. Scripts should therefore go by the status, not by whether there was
    // output.
    std::cout << w.text() << "\n";
    if (!ok) {
        std::cerr << resultReason(opened, args.file) << "\n";
        return 1;
    }
    return 0;
}
