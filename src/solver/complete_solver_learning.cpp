/*
 * Turns a contradiction into a nogood: a set of atoms, each meaning that one value is gone from
 * one cell, that must not all hold together. An atom is numbered cell * V_ + value, and removedAt_
 * gives the trail entry that removed it, or -1 while the value is possible. learn() walks the
 * trail backwards, asking reasonAtoms() why each entry happened, then jumps back and narrows a
 * cell with what it found. Line reasons are not stored during propagation but worked out on demand
 * by running the line test again on fewer cells. startLearning() must run first, since it sizes
 * the arrays used here.
 */
#include "solver/complete_solver_state.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

// Learning: a contradiction explained back to the values gone that led to it and kept as a
// nogood, the jump back past the choices that played no part, and the nogood that shuts out a
// solution found.

namespace complete_solver {

// Passes to f the atoms of cells lo to hi of line l that were gone before trail entry `limit`.
template <class F>
void Solver::lineAtoms(int l, int lo, int hi, int32_t limit, F&& f) {
    const auto [row, index, length, first, step] = lineCells(l);
    for (int i = lo; i <= hi; ++i) {
        const int32_t base = (first + i * step) * V_;
        for (int u = 0; u < V_; ++u) {
            const int32_t at = removedAt_[base + u];
            if (at >= 0 && at < limit) {
                f(base + u);
            }
        }
    }
}

// Tests whether the removals inside the window, made before `limit`, are enough to explain the
// event. Cells outside the window are given every value again. With a target, the line test must
// remove at `pos` each value that entry removed, or fail outright; with a negative target, it must
// fail.
bool Solver::windowImplies(int l, int lo, int hi, int32_t limit, int32_t target, int pos) {
    const auto [row, index, length, first, step] = lineCells(l);
    const uint32_t all = (uint32_t{2} << (V_ - 1)) - 1;
    for (int i = 0; i < length; ++i) {
        uint32_t m = all;
        if (i >= lo && i <= hi) {
            const int32_t base = (first + i * step) * V_;
            for (int u = 0; u < V_; ++u) {
                const int32_t at = removedAt_[base + u];
                if (at >= 0 && at < limit) {
                    m &= ~(uint32_t{1} << u);
                }
            }
        }
        explain_[i] = m;
    }
    const ClueLine& clue = row ? clues_.rows[index] : clues_.columns[index];
    if (line_.solve(clue, explain_.data(), length) == ExactLine::Result::contradiction) {
        return true;
    }
    if (target < 0) {
        return false;
    }
    const int32_t base = (first + pos * step) * V_;
    for (int u = 0; u < V_; ++u) {
        if (removedAt_[base + u] == target && (explain_[pos] >> u & 1) != 0) {
            return false;
        }
    }
    return true;
}

// Shrinks the part of the line needed as an explanation, since fewer cells give a shorter nogood.
// For a target the window doubles around pos: at pos 10 of 20 cells it tries 9..11, 8..12, then
// 6..14. The whole line is accepted untested, because it caused the event. The binary searches
// work because a wider window can only imply more, and they never move an end past pos.
std::pair<int, int> Solver::explainWindow(int l, int32_t limit, int32_t target, int pos) {
    const int length = l < H_ ? W_ : H_;
    int lo = 0, hi = length - 1;
    if (target >= 0) {
        for (int r = 1;; r *= 2) {
            lo = std::max(0, pos - r);
            hi = std::min(length - 1, pos + r);
            if ((lo == 0 && hi == length - 1) || windowImplies(l, lo, hi, limit, target, pos)) {
                break;
            }
        }
    }
    // The largest lo that still explains it, then the smallest hi.
    int a = lo, b = target >= 0 ? pos : hi;
    while (a < b) {
        // Rounding up lets `a = mid` make progress when a and b are neighbours.
        const int mid = (a + b + 1) / 2;
        if (windowImplies(l, mid, hi, limit, target, pos)) {
            a = mid;
        } else {
            b = mid - 1;
        }
    }
    lo = a;
    a = target >= 0 ? pos : lo;
    b = hi;
    while (a < b) {
        const int mid = (a + b) / 2;
        if (windowImplies(l, lo, mid, limit, target, pos)) {
            b = mid;
        } else {
            a = mid + 1;
        }
    }
    return {lo, b};
}

template <class F>
void Solver::lineReason(int l, int32_t entry, F&& f) {
    const int32_t limit = entry < 0 ? INT32_MAX : entry;
    int pos = 0;
    if (entry >= 0) {
        const int idx = trail_[entry].first;
        pos = l < H_ ? idx % W_ : idx / W_;
    }
    std::pair<int, int> window;
    if (entry < 0) {
        window = explainWindow(l, limit, entry, pos);
    } else {
        // The window of an entry is kept, as one entry may be asked about in several conflicts; a
        // contradiction has no entry to keep it under.
        if (windowOf_[entry].first < 0) {
            windowOf_[entry] = explainWindow(l, limit, entry, pos);
        }
        window = windowOf_[entry];
    }
    lineAtoms(l, window.first, window.second, limit, f);
}

// Reports the atoms that forced an entry. Reasons from kNogood up name a nogood, smaller ones from
// 0 a line, and a negative reason yields nothing. Only atoms gone before the entry count, which
// leaves out those of the narrowed cell that the nogood kept possible.
template <class F>
void Solver::reasonAtoms(int32_t entry, F&& f) {
    const int32_t reason = entryReason_[entry];
    if (reason >= kNogood) {
        for (const int32_t atom : nogoods_[reason - kNogood]) {
            const int32_t at = removedAt_[atom];
            if (at >= 0 && at < entry) {
                f(atom);
            }
        }
    } else if (reason >= 0) {
        lineReason(reason, entry, f);
    }
}

// Needs at least two atoms: the first two are the watched ones, and propagateNogoods() relies on
// that order.
int32_t Solver::addNogood(std::vector<int32_t> atoms) {
    const int32_t c = static_cast<int32_t>(nogoods_.size());
    watches_[atoms[0]].push_back(c);
    watches_[atoms[1]].push_back(c);
    nogoods_.push_back(std::move(atoms));
    return c;
}

bool Solver::learn() {
    // No choice is left to undo, so the contradiction holds for the whole puzzle.
    if (level_ == 0) {
        return false;
    }
    ++seenStamp_;
    learned_.clear();
    int pending = 0;
    auto mark = [&](int32_t atom) {
        if (atomSeen_[atom] == seenStamp_) {
            return;
        }
        atomSeen_[atom] = seenStamp_;
        const int32_t e = removedAt_[atom];
        const int level = entryLevel_[e];
        // Removals at level 0 depend on no choice and are left out of the nogood.
        if (level == 0) {
            return;
        }
        bump(atom / V_);
        // Atoms of earlier levels go straight into the nogood. Those of the current level are
        // counted by entry, since one entry may remove several values and is explained once.
        if (level < level_) {
            learned_.push_back(atom);
        } else if (entrySeen_[e] != seenStamp_) {
            entrySeen_[e] = seenStamp_;
            ++pending;
        }
    };
    if (conflictClause_ >= 0) {
        for (const int32_t atom : nogoods_[conflictClause_]) {
            mark(atom);
        }
    } else {
        lineReason(conflictLine_, -1, mark);
    }
    // Going backwards, each marked entry is replaced by its reason until a single one of the
    // current level remains. That entry alone, with the earlier atoms, leads to the contradiction.
    int32_t uip = -1;
    for (int32_t e = static_cast<int32_t>(trail_.size()) - 1; e >= 0 && pending > 0; --e) {
        if (entrySeen_[e] != seenStamp_) {
            continue;
        }
        if (pending == 1) {
            uip = e;
            break;
        }
        --pending;
        reasonAtoms(e, mark);
    }
    // Raising the step weights recent conflicts more without touching old scores; it about doubles
    // in 14 conflicts.
    activityStep_ /= 0.95;
    if (uip < 0) {
        backjump(level_ - 1);  // cannot happen: a contradiction follows from a change
        return true;
    }
    // Drop an atom whose own reason lies inside the nogood already.
    size_t kept = 0;
    for (const int32_t atom : learned_) {
        const int32_t e = removedAt_[atom];
        bool implied = entryReason_[e] >= 0;
        if (implied) {
            // The support may itself be dropped: reasons point only to earlier entries, so the
            // chain ends in kept atoms or at level 0.
            reasonAtoms(e, [&](int32_t a) {
                implied =
                    implied && (atomSeen_[a] == seenStamp_ || entryLevel_[removedAt_[a]] == 0);
            });
        }
        if (!implied) {
            learned_[kept++] = atom;
        }
    }
    learned_.resize(kept);
    const int cell = trail_[uip].first;
    std::vector<int32_t> atoms;
    uint32_t keep = 0;
    // At least one of the marked values this entry removed must stay possible. If values 1 and 3
    // are marked, keep is 2 + 8 = 10.
    for (int u = 0; u < V_; ++u) {
        const int32_t atom = cell * V_ + u;
        if (removedAt_[atom] == uip && atomSeen_[atom] == seenStamp_) {
            atoms.push_back(atom);
            keep |= uint32_t{1} << u;
        }
    }
    // The jump goes to the deepest level among the other atoms, where they are still all gone and
    // the nogood narrows the cell at once.
    int back = 0;
    size_t deepest = 0;
    for (size_t k = 0; k < learned_.size(); ++k) {
        const int level = entryLevel_[removedAt_[learned_[k]]];
        if (level > back) {
            back = level;
            deepest = k;
        }
    }
    if (!learned_.empty()) {
        std::swap(learned_[0], learned_[deepest]);
    }
    backjump(back);
    if (learned_.empty()) {
        set(cell, cells_[cell] & keep, -1, kRoot);
        return true;
    }
    atoms.insert(atoms.end(), learned_.begin(), learned_.end());
    // With several atoms of the narrowed cell, the deepest earlier atom is brought to the second
    // watched place. For 3 cell atoms and 2 learned ones it moves from index 5 - 2 = 3 to index 1.
    if (atoms.size() > learned_.size() + 1) {
        std::swap(atoms[1], atoms[atoms.size() - learned_.size()]);
    }
    // Two atoms of the cell narrowed stay watched with one of the deepest level.
    const int32_t c = addNogood(std::move(atoms));
    set(cell, cells_[cell] & keep, -1, kNogood + c);
    return true;
}

// Forbids the present combination of choices by collecting what the first entry of each level
// removed. This must be read before the jump to level 0 undoes it. False means there were no
// choices, so no other solution remains.
bool Solver::excludeSolution() {
    std::vector<int32_t> atoms;
    for (const size_t e : levelStart_) {
        const int cell = trail_[e].first;
        for (int u = 0; u < V_; ++u) {
            if (removedAt_[cell * V_ + u] == static_cast<int32_t>(e)) {
                atoms.push_back(cell * V_ + u);
            }
        }
    }
    backjump(0);
    if (atoms.empty()) {
        return false;
    }
    const int cell = atoms[0] / V_;
    // All atoms lie in one cell, so the rule becomes a plain narrowing: if values 0 and 2 were
    // removed, keep is 5.
    if (atoms.back() / V_ == cell) {
        uint32_t keep = 0;
        for (const int32_t atom : atoms) {
            keep |= uint32_t{1} << (atom % V_);
        }
        set(cell, cells_[cell] & keep, -1, kRoot);
    } else {
        addNogood(std::move(atoms));
    }
    return true;
}

void Solver::startLearning() {
    const size_t atoms = cells_.size() * V_;
    removedAt_.assign(atoms, -1);
    watches_.assign(atoms, {});
    atomSeen_.assign(atoms, 0);
    entrySeen_.assign(atoms + 1, 0);
    windowOf_.assign(atoms + 1, {-1, -1});
    explain_.assign(std::max(W_, H_), 0);
    const uint32_t all = (uint32_t{2} << (V_ - 1)) - 1;
    // Values already gone are booked under entry 0, so explanations treat them as level 0 facts.
    // With V_ 3 and mask 2, the atoms of values 0 and 2 are marked.
    for (size_t idx = 0; idx < cells_.size() && !trail_.empty(); ++idx) {
        for (uint32_t gone = all & ~cells_[idx]; gone != 0; gone &= gone - 1) {
            removedAt_[idx * V_ + std::countr_zero(gone)] = 0;
        }
    }
    clauseHead_ = trail_.size();
    learning_ = true;
}

}  // namespace complete_solver
