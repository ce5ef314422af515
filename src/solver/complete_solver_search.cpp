/*
 * Turns the narrowed cell sets into solutions by choosing values and propagating each choice. The
 * depth-first search recurses, undoing the trail after each value; the learning one loops over a
 * stack of levels and leaves a contradiction by learning a nogood and jumping back. Both share the
 * cells, trail, node count and stop flags, and read the scores and first values that probing left,
 * so these must be set beforehand.
 */
#include "solver/complete_solver_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "model/grid.h"

// The two searches: the one that learns, with restarts, and the depth-first one that probes at
// every node; both record the solutions they meet.

namespace complete_solver {

void Solver::record() {
    Grid grid(W_, H_, 0);
    for (int y = 0; y < H_; ++y) {
        for (int x = 0; x < W_; ++x) {
            const int own = std::countr_zero(cells_[y * W_ + x]);
            grid[x][y] = own == 0 ? 0 : clues_.pageColor[own];
        }
    }
    // Every line was tested exactly after its last change, so the grid fits every clue.
    solutions_.push_back(std::move(grid));
    // Sets stopped_ but not budgetHit_, which tells having enough solutions from running out of
    // nodes or time.
    if (solutions_.size() >= static_cast<size_t>(limits_.maxSolutions)) {
        stopped_ = true;
    }
}

void Solver::probingSearch(int depth, size_t mark) {
    if (open_ == 0) {
        record();
        return;
    }
    if (depth > 0 && limits_.probe && !probeNode(mark)) {
        return;
    }
    if (stopped_ || timeUp()) {
        return;
    }
    // Probing may have decided the last cells; without this second test no open cell would be
    // found and best would stay -1.
    if (open_ == 0) {
        record();
        return;
    }
    // The open cell whose values imply the most; without probing scores, the first.
    int best = -1;
    double bestScore = -1;
    for (size_t idx = 0; idx < cells_.size(); ++idx) {
        if (!single(cells_[idx]) && score_[idx] > bestScore) {
            best = static_cast<int>(idx);
            bestScore = score_[idx];
        }
    }
    uint32_t values = cells_[best];
    while (values != 0 && !stopped_) {
        // The value that implied the most first: it is the likelier to be refuted or to
        // lead straight to a solution.
        int v = std::countr_zero(values);
        if (first_[best] >= 0 && (values >> first_[best] & 1) != 0) {
            v = first_[best];
        }
        values &= ~(uint32_t{1} << v);
        if (++nodes_ > limits_.maxNodes) {
            stopped_ = true;
            budgetHit_ = true;
            return;
        }
        // Taken before the choice, so that undo reverts the choice with all that followed from it,
        // and the next value starts from the same cells.
        const size_t mark = trail_.size();
        set(best, uint32_t{1} << v, -1, kRoot);
        if (propagate()) {
            probingSearch(depth + 1, mark);
        }
        undo(mark);
    }
}

// For i = 3, size grows to 7 and seq to 2; x = 3 then drops to 0 while size shrinks to 1 and seq
// to 0, giving 1.
uint64_t Solver::luby(uint64_t i) {
    uint64_t size = 1, seq = 0;
    while (size < i + 1) {
        ++seq;
        size = 2 * size + 1;
    }
    uint64_t x = i;
    while (size - 1 != x) {
        size = (size - 1) >> 1;
        --seq;
        x %= size;
    }
    return uint64_t{1} << seq;
}

void Solver::search() {
    const size_t cells = cells_.size();
    activity_.assign(cells, 0);
    double most = 0;
    for (size_t i = 0; i < cells; ++i) {
        most = std::max(most, score_[i]);
    }
    heap_.reset(cells);
    for (size_t i = 0; i < cells; ++i) {
        activity_[i] = most > 0 ? kProbeWeight * std::log1p(score_[i]) / std::log1p(most) : 0;
        if (!single(cells_[i])) {
            heap_.insert(static_cast<int>(i), activity_);
        }
    }
    // Forgets values noted by earlier narrowings, so that a cell's first choice falls to first_.
    std::fill(phase_.begin(), phase_.end(), int8_t{-1});
    uint64_t restarts = 0;
    uint64_t untilRestart = kRestartUnit * luby(0);
    for (;;) {
        if (!propagate()) {
            if (!learn()) {
                return;
            }
            // Stays at 0 until propagation succeeds, as the restart waits for a state without
            // contradiction.
            if (untilRestart > 0) {
                --untilRestart;
            }
            continue;
        }
        if (open_ == 0) {
            record();
            if (stopped_ || !excludeSolution()) {
                return;
            }
            continue;
        }
        if (timeUp()) {
            return;
        }
        if (untilRestart == 0) {
            backjump(0);
            untilRestart = kRestartUnit * luby(++restarts);
            continue;
        }
        int cell = -1;
        // Propagation decides cells without taking them off the heap, so stale ones are skipped
        // here; undo puts reopened ones back.
        while (cell < 0 || single(cells_[cell])) {
            cell = heap_.popMax(activity_);
        }
        if (++nodes_ > limits_.maxNodes) {
            stopped_ = true;
            budgetHit_ = true;
            return;
        }
        const uint32_t values = cells_[cell];
        int v = phase_[cell] >= 0 ? phase_[cell] : first_[cell];
        if (v < 0 || (values >> v & 1) == 0) {
            v = std::countr_zero(values);
        }
        // Both come before set: the level must start at its choice's trail entry, and that entry
        // must carry the new level.
        levelStart_.push_back(trail_.size());
        ++level_;
        set(cell, uint32_t{1} << v, -1, kChoice);
    }
}

}  // namespace complete_solver
