/*
 * Tries each value of an open cell on the real grid, propagates, and takes the trial back through
 * the trail. A value that fails is removed for good, and narrowings shared by the surviving values
 * are kept. probeRound() offers the whole grid, while probeNode() repeats on the cells near the
 * latest changes until a round finds nothing. Both fill candidates_ for probeCells(), which also
 * leaves a score and a preferred first value for each cell it probes to the end.
 */
#include "solver/complete_solver_state.h"

#include <bit>
#include <vector>

// Probing: every value of an open cell tried with the line test, a value that fails dropped,
// and what every surviving value implies kept.

namespace complete_solver {

Solver::Probe Solver::probeRound() {
    candidates_.clear();
    for (int idx = 0; idx < static_cast<int>(cells_.size()); ++idx) {
        candidates_.push_back(idx);
    }
    return probeCells();
}

// Collects the open cells that share a row or column with a cell changed since trail position
// `mark`. The new stamp makes old marks in lineSeen_ and cellSeen_ stale without clearing them.
// Columns are numbered after the H_ rows.
void Solver::frontier(size_t mark) {
    ++lineStamp_;
    candidates_.clear();
    auto addLine = [&](int l) {
        if (lineSeen_[l] == lineStamp_) {
            return;
        }
        lineSeen_[l] = lineStamp_;
        const auto [row, index, length, first, step] = lineCells(l);
        for (int i = 0; i < length; ++i) {
            const int idx = first + i * step;
            if (!single(cells_[idx]) && cellSeen_[idx] != lineStamp_) {
                cellSeen_[idx] = lineStamp_;
                candidates_.push_back(idx);
            }
        }
    };
    for (size_t k = mark; k < trail_.size(); ++k) {
        const int idx = trail_[k].first;
        addLine(idx / W_);
        addLine(H_ + idx % W_);
    }
}

Solver::Probe Solver::probeCells() {
    bool changed = false;
    for (int idx : candidates_) {
        if (single(cells_[idx])) {
            continue;
        }
        score_[idx] = 0;
        if (timeUp()) {
            return changed ? Probe::changed : Probe::nothing;
        }
        ++stamp_;
        touched_.clear();
        int branches = 0;
        double score = 1;
        size_t mostImplied = 0;
        uint32_t values = cells_[idx];
        while (values != 0) {
            const int v = std::countr_zero(values);
            values &= values - 1;
            const uint32_t bit = uint32_t{1} << v;
            // Dropping an earlier value may have removed this one too, as `values` was copied
            // before.
            if ((cells_[idx] & bit) == 0) {
                continue;
            }
            const size_t mark = trail_.size();
            set(idx, bit, -1, kRoot);
            if (!propagate()) {
                // The trial is undone before the value is removed, so the removal and its
                // consequences outlast the probe.
                undo(mark);
                set(idx, cells_[idx] & ~bit, -1, kRoot);
                changed = true;
                if (cells_[idx] == 0 || !propagate()) {
                    return Probe::contradiction;
                }
                continue;
            }
            const size_t implied = trail_.size() - mark;
            // The product favours cells where every value has many effects: trails of 4 and 9
            // entries give 5 * 10 = 50, while 1 and 12 give 26.
            score *= 1.0 + static_cast<double>(implied);
            if (implied > mostImplied) {
                mostImplied = implied;
                first_[idx] = static_cast<int8_t>(v);
            }
            // Must run before the undo, while cells_ still shows the result of this value. The
            // first surviving value opens the list of changed cells; later ones can only confirm
            // them.
            for (size_t k = mark; k < trail_.size(); ++k) {
                const int j = trail_[k].first;
                if (branches == 0) {
                    if (mergeStamp_[j] != stamp_) {
                        mergeStamp_[j] = stamp_;
                        mergeCount_[j] = 1;
                        mergeMask_[j] = cells_[j];
                        touched_.push_back(j);
                    }
                } else if (mergeStamp_[j] == stamp_ && mergeCount_[j] == branches) {
                    mergeCount_[j] = static_cast<uint16_t>(branches + 1);
                    mergeMask_[j] |= cells_[j];
                }
            }
            ++branches;
            undo(mark);
        }
        score_[idx] = score;
        if (branches < 2) {
            continue;  // one value left: already set and propagated
        }
        for (int j : touched_) {
            // If one value leaves a cell mask 1 and the other leaves 2, the union is 3, so a cell
            // with mask 7 loses value 2.
            if (mergeCount_[j] == branches && (cells_[j] & mergeMask_[j]) != cells_[j]) {
                set(j, cells_[j] & mergeMask_[j], -1, kRoot);
                changed = true;
            }
        }
        if (!propagate()) {
            return Probe::contradiction;
        }
    }
    return changed ? Probe::changed : Probe::nothing;
}

bool Solver::probeNode(size_t mark) {
    for (;;) {
        frontier(mark);
        // Taken before probing, so the next round looks only around what this round changes.
        mark = trail_.size();
        const Probe p = probeCells();
        if (p == Probe::contradiction) {
            return false;
        }
        if (p == Probe::nothing || open_ == 0 || stopped_) {
            return true;
        }
    }
}

}  // namespace complete_solver
