// The benchmark issue: about 200 pages packed from the public puzzles, written into a
// temporary private files directory.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "issue_writer.h"
#include "model/jc_data.h"
#include "platform/base/environment.h"
#include "platform/base/platform_data_path.h"
#include "puzzle_import.h"

namespace bench_issue {

// The load and clue-line benchmarks compare the page count they read back with this number, so an
// issue must hold exactly this many pages.
constexpr size_t kPages = 200;

struct Packed {
    std::string bytes;  // the issue file
    // Size before compression, which a reader needs to allocate its output, since a raw deflate
    // stream does not record it.
    size_t inflatedSize = 0;
};

inline const std::vector<JCData>& realPages() {
    static const std::vector<JCData> pages = [] {
        std::vector<JCData> all;
        const std::filesystem::path root = std::string(KLETKA_TEST_DATA) + "/puzzles";
        std::vector<std::string> sources;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".non" || ext == ".nin" || ext == ".xml" || ext == ".txt") {
                sources.push_back(entry.path().string());
            }
        }
        // Directory iteration has no specified order; sorting keeps the page order, and so the
        // packed issue, the same from run to run.
        std::sort(sources.begin(), sources.end());
        std::string error;
        for (const std::string& source : sources) {
            kimport::importSource(source, all, error);
        }
        return all;
    }();
    return pages;
}

// Packs kPages of the real pages, repeated as needed, into the issue file `name`.
inline Packed writeIssue(const std::string& name, kimport::IssueFormat format) {
    // Runs on the first call only, and has to come before the path look-up below.
    static const bool dir = [] {
        Environment::current().data.set(
            (std::filesystem::temp_directory_path() / "kletka_bench").string());
        return true;
    }();
    (void)dir;
    const std::vector<JCData>& all = realPages();
    std::vector<JCData> pages;
    std::string scratch, error;
    // The bound counts accepted pages, while i also advances over skipped ones. With 80 source
    // pages, i = 80 takes page 0 again. The emptiness test guards the modulo against zero.
    for (size_t i = 0; pages.size() < kPages && !all.empty(); ++i) {
        const JCData& page = all[i % all.size()];
        // A trial run: only the result matters and the scratch record is dropped. The XML form
        // accepts every page without it.
        if (format == kimport::IssueFormat::binary &&
            !kimport::writeBinaryRecord(page, scratch, error)) {
            continue;  // not every picture fits the binary format
        }
        pages.push_back(page);
    }
    std::string content;
    kimport::buildIssueContent(pages, {"Bench", "2026", format}, content, error);
    Packed issue{kimport::deflateRaw(content), content.size()};
    // The temporary stream closes at the end of this statement, so the file can be opened as soon
    // as the function returns.
    std::ofstream(PlatformDataPath::getPath(name), std::ios::binary) << issue.bytes;
    return issue;
}

}  // namespace bench_issue
