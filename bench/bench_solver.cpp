// Hint-run speed: the whole-page run on every public puzzle (from blank and from a random half of
// the answer), the run after one stroke on the largest puzzles, single line tests (the median
// against the slowest, with lines made to be hard), and the growth with the page's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "../tests/solver/goal_pages.h"
#include "model/jc_data.h"
#include "solver/field_solver.h"

namespace {

std::vector<goal_pages::GoalPage>& puzzles() {
    static std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    return pages;
}

// A random share (percent) of the answer's cells set, filled cells and crosses alike.
JCData withAnswerShare(const JCData& source, int share, uint32_t seed) {
    JCData page = source;
    std::mt19937 random(seed);
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            if (static_cast<int>(random() % 100) < share) {
                int32_t v = page.getIOField(x, y);
                page.solution.field[x][y] = v == 0 ? -1 : v;
            }
        }
    }
    return page;
}

// The whole-page run as the canvas makes it when a page opens.
void wholePage(benchmark::State& state, const JCData* source, int share) {
    const JCData start = withAnswerShare(*source, share, 7);
    for (auto _ : state) {
        state.PauseTiming();
        JCData page = start;
        state.ResumeTiming();
        page.beginUndoGroup();
        runHints(page, nullptr, 3);
        page.dropUndoGroup();
        benchmark::DoNotOptimize(page.solution.field.data());
    }
    state.counters["cells"] = static_cast<double>(source->width * source->height);
}

// One stroke of k cells along a row, over cells the answer fills (the first row from the middle
// down with such a run), then the run over its lines, as after a move.
void stroke(benchmark::State& state, const JCData* source, int k) {
    JCData start = withAnswerShare(*source, 50, 11);
    start.beginUndoGroup();
    runHints(start, nullptr, 3);
    start.dropUndoGroup();
    const int width = static_cast<int>(source->width);
    const int height = static_cast<int>(source->height);
    wxRect rect{0, 0, 0, 0};
    for (int t = 0; t < height && rect.width == 0; ++t) {
        const int y = (height / 2 + t) % height;
        for (int x = 0, run = 0; x < width; ++x) {
            run = source->getIOField(x, y) == 1 ? run + 1 : 0;
            if (run == k) {
                rect = wxRect{x - k + 1, y, k, 1};
                break;
            }
        }
    }
    if (rect.width == 0) {
        state.SkipWithError("no run of that length in the answer");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        JCData page = start;
        state.ResumeTiming();
        page.beginUndoGroup();
        page.setFieldRect(rect, 1);
        runHints(page, &rect, 3);
        page.endUndoGroup();
        benchmark::DoNotOptimize(page.solution.field.data());
    }
}

// Each line of a page tested alone (level 1, so the page does not change); reports the median
// and the slowest line in microseconds.
void lineSpread(benchmark::State& state, const JCData* source, int share) {
    JCData page = withAnswerShare(*source, share, 5);
    std::vector<double> times;
    for (auto _ : state) {
        JCalc calc(page, 1);
        times.clear();
        for (std::vector<JCalcLine>* lines : {&calc.rows, &calc.columns}) {
            for (JCalcLine& line : *lines) {
                auto t0 = std::chrono::steady_clock::now();
                for (int r = 0; r < 20; ++r) {
                    line.dirty = true;
                    line.TestLine();
                }
                auto t1 = std::chrono::steady_clock::now();
                times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / 20);
            }
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_us"] = median;
    state.counters["max_us"] = times.back();
    state.counters["max_over_median"] = times.back() / median;
}

// One line of `cells` ('-' undecided, '.' dot, '#' filled) with `clues`, tested alone.
JCData oneRow(const std::string& cells, const std::vector<int>& clues) {
    JCData page;
    page.width = cells.size();
    page.height = 1;
    page.colorCount = 1;
    page.helpful = true;
    page.solution.field.assign(cells.size(), 1, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        page.solution.field[i][0] = cells[i] == '#' ? 1 : cells[i] == '.' ? -1 : 0;
    }
    page.solution.lines.assign(2, {});
    page.solution.lines[0].assign(cells.size(), NumLine{});
    NumLine row;
    for (size_t k = clues.size(); k-- > 0;) {
        row.dots.push_back(NumLine::NumDot{clues[k], 1, false});
    }
    page.solution.lines[1].push_back(row);
    return page;
}

void hardLine(benchmark::State& state, std::string cells, std::vector<int> clues) {
    JCData page = oneRow(cells, clues);
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, 1);
    for (auto _ : state) {
        row.dirty = true;
        benchmark::DoNotOptimize(row.TestLine());
    }
}

std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// A random picture of side n, about half filled, for the growth figures.
JCData randomPage(int n) {
    std::vector<std::string> rows(n, std::string(n, '.'));
    std::mt19937 random(static_cast<uint32_t>(n));
    for (auto& row : rows) {
        for (char& c : row) {
            c = random() % 100 < 55 ? '#' : '.';
        }
    }
    JCData page;
    goal_pages::makePage(rows, '.', page);
    return page;
}

const bool registered = [] {
    std::vector<goal_pages::GoalPage>& pages = puzzles();
    std::vector<const goal_pages::GoalPage*> bySize;
    for (const goal_pages::GoalPage& item : pages) {
        benchmark::RegisterBenchmark(("whole_page/blank/" + item.name).c_str(), wholePage,
                                     &item.page, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("whole_page/half/" + item.name).c_str(), wholePage,
                                     &item.page, 50)
            ->Unit(benchmark::kMicrosecond);
        bySize.push_back(&item);
    }
    std::sort(bySize.begin(), bySize.end(), [](const auto* a, const auto* b) {
        return a->page.width * a->page.height > b->page.width * b->page.height;
    });
    for (size_t i = 0; i < std::min<size_t>(3, bySize.size()); ++i) {
        const goal_pages::GoalPage* item = bySize[i];
        for (int k : {1, 5, 15}) {
            benchmark::RegisterBenchmark(
                ("stroke/1x" + std::to_string(k) + "/" + item->name).c_str(), stroke, &item->page,
                k)
                ->Unit(benchmark::kMicrosecond);
        }
        for (int share : {0, 50}) {
            benchmark::RegisterBenchmark(
                ("line_spread/" + std::to_string(share) + "%/" + item->name).c_str(), lineSpread,
                &item->page, share)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
    // Lines made to be hard: many short blocks over scattered filled cells, so fitting the
    // blocks has to move earlier blocks right again and again.
    benchmark::RegisterBenchmark("hard_line/ones_over_alternate_cells", hardLine, repeat("-#", 50),
                                 std::vector<int>(34, 1))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hard_line/twos_over_sparse_cells", hardLine,
                                 repeat("--#", 33) + "-", std::vector<int>(25, 2))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hard_line/filled_tail", hardLine,
                                 repeat("-", 70) + repeat("#-", 15), std::vector<int>(30, 1))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hard_line/long_and_short", hardLine,
                                 repeat("-", 40) + "#" + repeat("-", 20) + "#" + repeat("-", 38),
                                 std::vector<int>{1, 1, 1, 1, 1, 30, 1, 1, 1, 1, 1})
        ->Unit(benchmark::kMicrosecond);
    for (int n : {25, 50, 100}) {
        static std::vector<JCData> growth;
        growth.reserve(3);
        growth.push_back(randomPage(n));
        benchmark::RegisterBenchmark(("growth/blank/" + std::to_string(n)).c_str(), wholePage,
                                     &growth.back(), 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("growth/half/" + std::to_string(n)).c_str(), wholePage,
                                     &growth.back(), 50)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
