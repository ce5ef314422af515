// Complete-solver speed on the public puzzles, each beside the hint run's own time on the same
// blank page (counter hint_run_ms) and beside the same clues as clauses solved by cadical in the
// same run (cadical_ms, cadical_solutions, znum_per_cadical; skipped without the program): the
// line-solvable ones (proof of one solution), those line logic does not finish (probing and
// search), the two with many solutions (two found), and a 100 x 100 page of four colours.
// Measured (Release, shared loaded machine, one run): line-solvable pages <= 2.6 ms (tiger
// 75 x 50 2.5 ms, sun 1.8 ms; cadical 3-4 s on those two, 7 ms-1.4 s on the others); probing
// pages <= 11 ms; 9-Dom 0.45 s (cadical 0.32 s), Forever 19 ms (0.23 s), LalaFrogKK 2+ in 66 ms
// (2.6 s); frans_faase "unknown" for both at the 300 s budget; the four-colour page 4.8 ms
// (cadical: unknown at 10 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "../tests/solver/goal_pages.h"
#include "bench_complete_solver_cnf.h"
#include "model/jc_data.h"
#include "solver/complete_solver.h"
#include "solver/field_solver.h"

namespace {

std::vector<goal_pages::GoalPage>& puzzles() {
    static std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    return pages;
}

// The whole-page hint run on the blank page, as the canvas makes it when a page opens.
double hintRunMs(const JCData& source) {
    using Clock = std::chrono::steady_clock;
    int runs = 0;
    const auto t0 = Clock::now();
    double elapsed = 0;
    while (elapsed < 0.05 || runs < 3) {
        JCData page = source;
        page.beginUndoGroup();
        runHints(page, nullptr, 3);
        page.dropUndoGroup();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return elapsed * 1000 / runs;
}

void solve(benchmark::State& state, const JCData* page, double budgetSeconds) {
    SolverLimits limits;
    limits.maxSeconds = budgetSeconds;
    limits.maxNodes = UINT64_MAX;
    SolverReport report;
    for (auto _ : state) {
        report = solvePage(*page, limits);
        benchmark::DoNotOptimize(report.solutions.data());
    }
    state.counters["solutions"] = static_cast<double>(report.solutions.size());
    state.counters["proven"] = report.exhausted ? 1 : 0;
    state.counters["rounds"] = report.probingRounds;
    state.counters["nodes"] = static_cast<double>(report.nodes);
    state.counters["hint_run_ms"] = hintRunMs(*page);
    // The same clues through the reference, timed in this run: its time and znum's share of it.
    NonogramClues clues;
    std::string reason;
    if (cluesFromPage(*page, clues, reason)) {
        const cnf_reference::Result reference = cnf_reference::solve(clues, budgetSeconds);
        if (reference.answer != cnf_reference::Answer::skipped) {
            const double ms = state.iterations() == 0 ? 0 : report.seconds * 1000;
            state.counters["cadical_ms"] = reference.seconds * 1000;
            state.counters["cadical_solutions"] =
                reference.answer == cnf_reference::Answer::none      ? 0
                : reference.answer == cnf_reference::Answer::unique  ? 1
                : reference.answer == cnf_reference::Answer::several ? 2
                                                                     : -1;
            state.counters["znum_per_cadical"] = ms / (reference.seconds * 1000);
        }
    }
}

// A 100 x 100 picture of four colours: blobs of random size and colour on a background (this
// seed gives one with a single solution).
JCData fourColourPage() {
    std::vector<std::string> rows(100, std::string(100, '.'));
    std::mt19937 random(1);
    for (int blob = 0; blob < 1500; ++blob) {
        const int x0 = static_cast<int>(random() % 100), y0 = static_cast<int>(random() % 100);
        const int w = 1 + static_cast<int>(random() % 7), h = 1 + static_cast<int>(random() % 7);
        const char colour = "abcd"[random() % 4];
        for (int y = y0; y < std::min(100, y0 + h); ++y) {
            for (int x = x0; x < std::min(100, x0 + w); ++x) {
                rows[y][x] = colour;
            }
        }
    }
    JCData page;
    goal_pages::makePage(rows, '.', page);
    return page;
}

bool named(const std::string& name, std::initializer_list<const char*> parts) {
    for (const char* p : parts) {
        if (name.find(p) != std::string::npos) {
            return true;
        }
    }
    return false;
}

const bool registered = [] {
    for (const goal_pages::GoalPage& item : puzzles()) {
        std::string group = "line_solvable/";
        double budget = 10;
        if (named(item.name, {"LalaFrog", "frans_faase"})) {
            group = "many_solutions/";
            budget = named(item.name, {"frans_faase"}) ? 300 : 10;
        } else if (named(item.name, {"data120", "winter", "bucks", "mum", "edge", "petroglyph",
                                     "wild", "forever", "domino"})) {
            group = "hard/";
        }
        benchmark::RegisterBenchmark(("complete/" + group + item.name).c_str(), solve, &item.page,
                                     budget)
            ->Unit(benchmark::kMillisecond);
    }
    static const JCData four = fourColourPage();
    benchmark::RegisterBenchmark("complete/four_colours/100x100", solve, &four, 10.0)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
