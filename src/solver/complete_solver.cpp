/*
 * Sets up the solver's state for one puzzle, runs the stages in order and turns the result into a
 * report and a difficulty grade. The line test runs first, then probing rounds while they still
 * change something, then a search, with or without learning. A contradiction before the search
 * skips the later stages, and so does a stop. The outcome is judged at the end from the number of
 * solutions and from whether a budget cut the work short.
 */
#include "solver/complete_solver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "model/jc_data.h"
#include "solver/complete_solver_state.h"

namespace complete_solver {

Solver::Solver(const NonogramClues& clues, const SolverLimits& limits)
    : clues_(clues),
      limits_(limits),
      W_(clues.width),
      H_(clues.height),
      V_(std::min(clues.colors, 31) + 1) {
    // Each cell is a mask with one bit per value, bit 0 for empty: 2 colours give (2 << 2) - 1 =
    // 7. From 31 colours on, the full mask is written directly, since a shift by 32 or more is
    // undefined.
    const uint32_t all = (clues.colors >= 31 ? ~uint32_t{0} : (uint32_t{2} << clues.colors) - 1);
    cells_.assign(static_cast<size_t>(W_) * H_, all);
    // Without colours the mask is 1, already a single value, so no cell counts as open.
    open_ = clues.colors == 0 ? 0 : static_cast<int64_t>(cells_.size());
    queued_.assign(W_ + H_, 0);
    buffer_.assign(std::max(W_, H_), 0);
    mergeStamp_.assign(cells_.size(), 0);
    mergeCount_.assign(cells_.size(), 0);
    mergeMask_.assign(cells_.size(), 0);
    score_.assign(cells_.size(), 0);
    size_t entries = 256;
    // The size must stay a power of two, because solveLine() masks the hash with size - 1. A 10 by
    // 10 page asks for 5120 entries and gets 8192; the cap is 16384.
    while (entries < size_t{1} << 14 && entries < 256 * static_cast<size_t>(W_ + H_)) {
        entries *= 2;
    }
    cache_.resize(entries);
    first_.assign(cells_.size(), -1);
    lineSeen_.assign(W_ + H_, 0);
    cellSeen_.assign(cells_.size(), 0);
    phase_.assign(cells_.size(), -1);
    activity_.assign(cells_.size(), 0);
    heap_.reset(cells_.size());
    start_ = Clock::now();
}

SolverReport Solver::run() {
    SolverReport report;
    for (int l = 0; l < W_ + H_; ++l) {
        enqueue(l);
    }
    bool alive = propagate();
    report.lineSolved = alive && open_ == 0;
    if (alive && open_ > 0 && limits_.probe) {
        for (;;) {
            const Probe p = probeRound();
            if (p == Probe::contradiction) {
                alive = false;
            }
            if (p != Probe::changed) {
                break;
            }
            ++report.probingRounds;
            if (open_ == 0) {
                break;
            }
        }
    }
    if (alive && !stopped_) {
        // Learning keeps several arrays with an element per cell and value, so a page above the
        // limit takes the search without them.
        if (limits_.learn && cells_.size() * V_ <= kMaxLearningAtoms) {
            startLearning();
            search();
        } else {
            probingSearch(0, trail_.size());
        }
    }
    report.nodes = nodes_;
    report.solutions = std::move(solutions_);
    report.exhausted = !stopped_ || report.solutions.size() >= size_t(limits_.maxSolutions);
    if (budgetHit_) {
        report.exhausted = false;
    }
    const size_t found = report.solutions.size();
    if (found >= 2) {
        report.outcome = SolverReport::Outcome::several;
    } else if (report.exhausted && found == 1 && limits_.maxSolutions >= 2) {
        // Reaching the solution limit also sets `exhausted`, so with maxSolutions 1 a single
        // solution would prove nothing about a second one.
        report.outcome = SolverReport::Outcome::unique;
    } else if (report.exhausted && found == 0) {
        report.outcome = SolverReport::Outcome::none;
    } else {
        report.outcome = SolverReport::Outcome::unknown;
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    return report;
}

}  // namespace complete_solver

SolverReport solveNonogram(const NonogramClues& clues, const SolverLimits& limits) {
    complete_solver::Solver solver(clues, limits);
    return solver.run();
}

SolverReport solvePage(const JCData& page, const SolverLimits& limits) {
    NonogramClues clues;
    SolverReport report;
    if (!cluesFromPage(page, clues, report.reason)) {
        return report;
    }
    return solveNonogram(clues, limits);
}

int difficultyGrade(const SolverReport& report) {
    if (report.outcome != SolverReport::Outcome::unique) {
        return 0;
    }
    if (report.lineSolved) {
        return 1;
    }
    // Solved without a choice: 2 rounds give grade 2, 3 rounds give 3. With choices, 100 nodes
    // give 4 and 101 give 5.
    if (report.nodes == 0) {
        return report.probingRounds <= 2 ? 2 : 3;
    }
    return report.nodes <= 100 ? 4 : 5;
}
