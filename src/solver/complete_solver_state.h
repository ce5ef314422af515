#pragma once
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/grid.h"
#include "solver/activity_heap.h"
#include "solver/complete_solver.h"
#include "solver/exact_line.h"
#include "solver/nonogram_clues.h"

// The complete solver's state, shared by its sources: the cells as sets of values with their
// trail, the line queue and cache, the probing scores, the learning tables and the search's
// counters. The small functions every part calls on each narrowing stay inline here; the rest
// is in complete_solver_propagation.cpp (lines and nogoods to a fixed point),
// complete_solver_probing.cpp, complete_solver_learning.cpp (nogoods from contradictions) and
// complete_solver_search.cpp (the two searches). A function that only its own source calls is
// declared inline and defined there, so that the compiler may fold it into its callers (the solver
// is speed-critical). Internal to the solver folder.

namespace complete_solver {

using Clock = std::chrono::steady_clock;

// Exactly one value left (written out: the standard one may call a library routine).
inline bool single(uint32_t mask) {
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// The grid as sets of values per cell (bit 0 empty, bit k colour k), row-major, with a trail of
// changes so that every trial is undone by walking back to a mark.
class Solver {
  public:
    Solver(const NonogramClues& clues, const SolverLimits& limits);

    SolverReport run();

  private:
    enum class Probe { contradiction, changed, nothing };

    const NonogramClues& clues_;
    const SolverLimits& limits_;
    const int W_;
    const int H_;
    std::vector<uint32_t> cells_;
    int64_t open_ = 0;  // cells with more than one value left
    std::vector<std::pair<int32_t, uint32_t>> trail_;
    std::vector<int32_t> queue_;
    size_t queueHead_ = 0;
    std::vector<uint8_t> queued_;
    std::vector<uint32_t> buffer_;
    ExactLine line_;
    struct CacheEntry {
        int line = -1;
        uint64_t hash = 0;
        bool contradiction = false;
        std::vector<uint32_t> in;
        std::vector<uint32_t> out;
    };
    std::vector<CacheEntry> cache_;  // a power of two entries, more for larger pages
    // Probing: what the values of one cell tried so far imply (stamp of the cell's trial,
    // number of values that changed the cell, union of what they left there).
    uint32_t stamp_ = 0;
    std::vector<uint32_t> mergeStamp_;
    std::vector<uint16_t> mergeCount_;
    std::vector<uint32_t> mergeMask_;
    std::vector<int32_t> touched_;
    std::vector<int32_t> candidates_;
    uint32_t lineStamp_ = 0;
    std::vector<uint32_t> lineSeen_;
    std::vector<uint32_t> cellSeen_;
    std::vector<double> score_;
    // Of each cell, the value that implied the most in the last probing round, for branching.
    std::vector<int8_t> first_;
    // Learning: for every trail entry its level and reason; for every atom (cell * V_ + value) the
    // entry that took it away (-1: still there); the nogoods and the atoms they watch.
    const int V_;
    int level_ = 0;
    std::vector<size_t> levelStart_;  // trail index of each level's choice
    std::vector<int32_t> entryLevel_;
    std::vector<int32_t> entryReason_;
    std::vector<int32_t> removedAt_;
    std::vector<std::vector<int32_t>> nogoods_;
    std::vector<std::vector<int32_t>> watches_;
    bool learning_ = false;  // the tables below are kept
    // Largest number of (cell, value) pairs the learning search takes; larger pages are searched
    // without learning.
    static constexpr size_t kMaxLearningAtoms = size_t{1} << 24;
    size_t clauseHead_ = 0;  // trail entries up to here are propagated over the nogoods
    int conflictLine_ = -1;
    int32_t conflictClause_ = -1;
    uint32_t seenStamp_ = 0;
    std::vector<uint32_t> atomSeen_;
    std::vector<uint32_t> entrySeen_;
    std::vector<int32_t> learned_;
    std::vector<uint32_t> explain_;              // a line as far as one of its stretches tells
    std::vector<std::pair<int, int>> windowOf_;  // of each trail entry by a line: its stretch
    std::vector<double> activity_;  // of cells: how often they took part in recent conflicts
    double activityStep_ = 1;
    ActivityHeap heap_;
    std::vector<int8_t> phase_;                 // the value each cell last took
    static constexpr double kProbeWeight = 10;  // the probing score's weight before conflicts
    static constexpr uint64_t kRestartUnit = 100;
    uint64_t nodes_ = 0;
    bool stopped_ = false;
    bool budgetHit_ = false;
    std::vector<Grid> solutions_;
    Clock::time_point start_;
    uint32_t checks_ = 0;

    // The cells of line l (rows 0..H-1, columns H..H+W-1): the i-th is first + i * step.
    struct LineCells {
        bool row;
        int index;  // the row or column number
        int length;
        int first;
        int step;
    };
    LineCells lineCells(int l) const {
        const bool row = l < H_;
        const int index = row ? l : l - H_;
        return {row, index, row ? W_ : H_, row ? index * W_ : index, row ? 1 : W_};
    }

    // Row lines are 0..H-1, column lines H..H+W-1.
    void enqueue(int l) {
        if (!queued_[l]) {
            queued_[l] = 1;
            queue_.push_back(l);
        }
    }

    void clearQueue() {
        for (size_t k = queueHead_; k < queue_.size(); ++k) {
            queued_[queue_[k]] = 0;
        }
        queue_.clear();
        queueHead_ = 0;
    }

    // Narrows cell `idx` to `mask` (a subset of what it holds); `from` is the line that found
    // it, which need not be tested again; `reason` says why (a line, a nogood, a choice, or a
    // fact of the root that needs no explanation).
    void set(int idx, uint32_t mask, int from, int32_t reason) {
        const uint32_t old = cells_[idx];
        if (old == mask) {
            return;
        }
        const int32_t entry = static_cast<int32_t>(trail_.size());
        trail_.emplace_back(idx, old);
        entryLevel_.push_back(level_);
        entryReason_.push_back(reason);
        if (learning_) {
            windowOf_[entry] = {-1, -1};
            for (uint32_t gone = old & ~mask; gone != 0; gone &= gone - 1) {
                removedAt_[static_cast<size_t>(idx) * V_ + std::countr_zero(gone)] = entry;
            }
        }
        if (!single(old) && single(mask)) {
            --open_;
            if (mask != 0) {
                phase_[idx] = static_cast<int8_t>(std::countr_zero(mask));
            }
        }
        cells_[idx] = mask;
        const int row = idx / W_;
        const int column = H_ + idx % W_;
        if (row != from) {
            enqueue(row);
        }
        if (column != from) {
            enqueue(column);
        }
    }

    void undo(size_t mark) {
        while (trail_.size() > mark) {
            const auto [idx, old] = trail_.back();
            trail_.pop_back();
            entryLevel_.pop_back();
            entryReason_.pop_back();
            for (uint32_t gone = old & ~cells_[idx]; learning_ && gone != 0; gone &= gone - 1) {
                removedAt_[static_cast<size_t>(idx) * V_ + std::countr_zero(gone)] = -1;
            }
            if (single(cells_[idx]) && !single(old)) {
                ++open_;
                heap_.insert(idx, activity_);
            }
            cells_[idx] = old;
        }
        clauseHead_ = std::min(clauseHead_, mark);
    }

    bool timeUp() {
        if (stopped_) {
            return true;
        }
        if ((++checks_ & 15) == 0 &&
            std::chrono::duration<double>(Clock::now() - start_).count() > limits_.maxSeconds) {
            stopped_ = true;
            budgetHit_ = true;
        }
        return stopped_;
    }

    // Reasons of trail entries besides a line (0 .. W+H-1) and a nogood (kNogood + its number).
    static constexpr int32_t kChoice = -1;
    static constexpr int32_t kRoot = -2;  // found before any choice: never explained
    static constexpr int32_t kNogood = 1 << 24;

    // An atom is a (cell, value) pair, cell * V_ + value; a nogood is a set of atoms whose values
    // cannot all be gone at once, i.e. one of its cells takes its value there.
    bool gone(int32_t atom) const { return (cells_[atom / V_] >> (atom % V_) & 1) == 0; }
    bool taken(int32_t atom) const { return cells_[atom / V_] == uint32_t{1} << (atom % V_); }

    void bump(int cell) {
        activity_[cell] += activityStep_;
        if (activity_[cell] > 1e100) {
            for (double& a : activity_) {
                a *= 1e-100;
            }
            activityStep_ *= 1e-100;
        }
        heap_.raised(cell, activity_);
    }

    void backjump(int level) {
        if (level < level_) {
            undo(levelStart_[level]);
            levelStart_.resize(level);
            level_ = level;
        }
    }

    // Propagation (complete_solver_propagation.cpp).

    // The line test of line `l` on buffer_, through a cache: probing meets the same line in the
    // same state again and again. False on a contradiction.
    inline bool solveLine(int l, const ClueLine& clue, int length);

    // The line test over every queued line, and the learned nogoods over every narrowing, until
    // nothing is left to do; false on a contradiction (conflictLine_ or conflictClause_ says
    // where).
    bool propagate();

    // Unit propagation over the learned nogoods for every narrowing since the last call: two
    // atoms of each nogood are watched; when all but one are gone, its cell takes that value.
    inline bool propagateNogoods();

    // Probing (complete_solver_probing.cpp).

    // One pass over the open cells. Each value of a cell is tried with the line test: a value
    // that fails is dropped; a cell every surviving value narrows gets the union of what they
    // leave. Also scores every cell for branching.
    Probe probeRound();

    // The open cells of every line a change since `mark` went through, as probing candidates.
    inline void frontier(size_t mark);

    // Probes the cells of candidates_, as probeRound says; stops early when time is up.
    inline Probe probeCells();

    // Probes the cells of the lines changed since `mark`, and again those of the lines the
    // probing changed, until it changes nothing; false on a contradiction.
    bool probeNode(size_t mark);

    // Learning (complete_solver_learning.cpp).

    // Calls f(atom) for every value gone from a cell of line `l` at positions [lo, hi] before
    // trail entry `limit`.
    template <class F>
    inline void lineAtoms(int l, int lo, int hi, int32_t limit, F&& f);

    // Whether line `l`, knowing only what its cells at [lo, hi] had lost before trail entry
    // `limit`, still takes away the values entry `target` took from the cell at `pos` (target
    // -1: still has no layout). The line test is monotone, so those losses explain it.
    inline bool windowImplies(int l, int lo, int hi, int32_t limit, int32_t target, int pos);

    // The smallest stretch of line `l` around `pos` whose losses before `limit` explain `target`
    // (see windowImplies): grown from `pos` by doubling, then each end pulled in by halving.
    // For a contradiction (`target` -1) the stretch starts as the whole line.
    inline std::pair<int, int> explainWindow(int l, int32_t limit, int32_t target, int pos);

    // Calls f(atom) for the losses of line `l` that explain trail entry `entry` (-1: the line's
    // contradiction now).
    template <class F>
    inline void lineReason(int l, int32_t entry, F&& f);

    // The atoms that made trail entry `entry` happen: for a line, what its cells had lost
    // before (the exact line test is monotone: with those values gone the entry follows); for a
    // nogood, its other atoms.
    template <class F>
    inline void reasonAtoms(int32_t entry, F&& f);

    // Adds a nogood (its first atoms those of the cell it narrows) and watches two of its atoms.
    inline int32_t addNogood(std::vector<int32_t> atoms);

    // Learns from the contradiction just found: the nogood over the values gone that led to it,
    // cut at the one entry of the current level every path from the choice goes through; jumps
    // back to the deepest level of its other atoms, past the choices that played no part, and
    // narrows the cell of that entry there. False for a contradiction at the root.
    bool learn();

    // After a solution: a fresh search from the root with the nogood of the choices that led to
    // it, which every other solution breaks. False when it took no choice: then it is the only
    // one.
    bool excludeSolution();

    // The learning search's tables, made when it starts: what the root took away counts as
    // taken by its first entry, of level 0 (never explained, but known to every explanation).
    void startLearning();

    // The searches (complete_solver_search.cpp).

    // Keeps the decided grid as a solution; stops the search once there are as many as wanted.
    inline void record();

    // The search without learning: depth first on the open cell whose values imply the most,
    // probing the changed lines at every node. `mark`: where the trail stood before this node's
    // choice.
    void probingSearch(int depth, size_t mark);

    // 1, 1, 2, 1, 1, 2, 4, ...: conflicts between restarts, in units.
    static inline uint64_t luby(uint64_t i);

    // The search: choose the most active open cell (at first the one whose values implied the
    // most in probing) and its last value (at first the one that implied the most), propagate
    // lines and nogoods; on a contradiction learn a nogood and jump back. Restarts keep what was
    // learned.
    void search();
};

}  // namespace complete_solver
