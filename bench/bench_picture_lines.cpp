// Deriving the clue lines of every picture of a 200-page issue packed from the public puzzles.
// The issue is opened once; only the derivation is timed.
#include <benchmark/benchmark.h>

#include "bench_issue.h"
#include "issue/jc_number.h"
#include "model/picture_lines.h"

namespace {

using bench_issue::kPages;

// The pictures of the issue as the reader leaves them.
const std::vector<JCData>& issuePages() {
    static const std::vector<JCData> loaded = [] {
        bench_issue::writeIssue("bench-lines.znum", kimport::IssueFormat::xml);
        JCNumber number;
        number.LoadFile("bench-lines.znum");
        return number.pages;
    }();
    return loaded;
}

void BM_DerivePictureLines(benchmark::State& state) {
    const std::vector<JCData>& pages = issuePages();
    if (pages.size() != kPages) {
        state.SkipWithError("load failed");
        return;
    }
    size_t cells = 0;
    for (const JCData& page : pages) {
        cells += page.picture.width() * page.picture.height();
    }
    std::vector<std::vector<NumLine>> columns(pages.size()), rows(pages.size());
    for (auto _ : state) {
        // Every pass starts from empty line lists, as preparing a page does; they keep their
        // capacity, so growing the lists is not timed.
        state.PauseTiming();
        for (size_t i = 0; i < pages.size(); ++i) {
            columns[i].clear();
            rows[i].clear();
        }
        state.ResumeTiming();
        for (size_t i = 0; i < pages.size(); ++i) {
            benchmark::DoNotOptimize(deriveColumnLines(pages[i].picture, columns[i]));
            benchmark::DoNotOptimize(deriveRowLines(pages[i].picture, rows[i]));
        }
    }
    size_t lines = 0, blocks = 0, blackWhite = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        lines += columns[i].size() + rows[i].size();
        for (const auto* group : {&columns[i], &rows[i]}) {
            for (const NumLine& line : *group) {
                blocks += line.dots.size();
            }
        }
        blackWhite += pages[i].colorCount == 1;
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["bwPages"] = static_cast<double>(blackWhite);
}
BENCHMARK(BM_DerivePictureLines)->Unit(benchmark::kMicrosecond);

}  // namespace
