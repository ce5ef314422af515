// znum dump FILE [--solution SOL] [--history HIST]: the issue and every prepared page as one
// JSON document, with the saved solutions and histories of its pages when given.
#include <fstream>
#include <iostream>

#include "commands.h"
#include "issue/memory_stream.h"
#include "issue_open.h"
#include "json_writer.h"
#include "page_json.h"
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
            std::string& target = args[i] == "--solution" ? out.solution : out.history;
            target = args[++i];
        } else if (out.file.empty() && args[i].rfind("--", 0) != 0) {
            out.file = args[i];
        } else {
            return false;
        }
    }
    return !out.file.empty();
}

// Reads the solution records of all pages, in page order, the way the app does; false when
// the file cannot be opened.
bool readSolutions(const std::string& file, JCNumber& number) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryInStream records(bytes.data(), bytes.size());
    for (JCData& page : number.pages) {
        page.readSolFrom(records);
    }
    return true;
}

}  // namespace

int cmdDump(const std::vector<std::string>& argv) {
    DumpArgs args;
    if (!parseArgs(argv, args)) {
        std::cerr << "usage: znum dump FILE [--solution SOL] [--history HIST]\n";
        return 2;
    }
    JCNumber& number = JCNumber::instance();
    const OpenedIssue opened = openIssue(args.file, number);
    const bool ok = opened.result == JCNumber::kLoaded;
    if (ok && !args.solution.empty() && !readSolutions(args.solution, number)) {
        std::cerr << args.solution << ": cannot be opened\n";
        return 1;
    }
    if (ok && !args.history.empty()) {
        number.loadHistoryDocument(solution_json::readHistoryText(args.history));
    }
    JsonWriter w;
    w.beginObject();
    w.key("result").value(opened.result);
    w.key("title").value(ok ? number.title : "");
    w.key("date").value(ok ? number.date : "");
    w.key("version").value(opened.version);
    w.key("pages").beginArray();
    if (ok) {
        for (const JCData& page : number.pages) {
            w.beginObject();
            page_json::writeHeader(w, page);
            page_json::writeContest(w, page);
            page_json::writeFlags(w, page);
            page_json::writeLines(w, page);
            page_json::writePicture(w, page);
            page_json::writePhilDots(w, page);
            if (!args.solution.empty()) {
                solution_json::writeSolution(w, page);
            }
            if (!args.history.empty()) {
                solution_json::writeHistory(w, page);
            }
            w.endObject();
        }
    }
    w.endArray();
    w.endObject();
    std::cout << w.text() << "\n";
    if (!ok) {
        std::cerr << resultReason(opened.result, args.file) << "\n";
        return 1;
    }
    return 0;
}
