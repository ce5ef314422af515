#include "solver/complete_solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "model/jc_data.h"
#include "solver/activity_heap.h"
#include "solver/exact_line.h"

namespace {

using Clock = std::chrono::steady_clock;

// Exactly one value left (written out: the standard one may call a library routine).
inline bool single(uint32_t mask) {
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// The grid as sets of values per cell (bit 0 empty, bit k colour k), row-major, with a trail of
// changes so that every trial is undone by walking back to a mark.
class Solver {
  public:
    Solver(const NonogramClues& clues, const SolverLimits& limits)
        : clues_(clues),
          limits_(limits),
          W_(clues.width),
          H_(clues.height),
          V_(std::min(clues.colors, 31) + 1) {
        const uint32_t all =
            (clues.colors >= 31 ? ~uint32_t{0} : (uint32_t{2} << clues.colors) - 1);
        cells_.assign(static_cast<size_t>(W_) * H_, all);
        open_ = clues.colors == 0 ? 0 : static_cast<int64_t>(cells_.size());
        queued_.assign(W_ + H_, 0);
        buffer_.assign(std::max(W_, H_), 0);
        mergeStamp_.assign(cells_.size(), 0);
        mergeCount_.assign(cells_.size(), 0);
        mergeMask_.assign(cells_.size(), 0);
        score_.assign(cells_.size(), 0);
        size_t entries = 256;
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

    SolverReport run() {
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
            report.outcome = SolverReport::Outcome::unique;
        } else if (report.exhausted && found == 0) {
            report.outcome = SolverReport::Outcome::none;
        } else {
            report.outcome = SolverReport::Outcome::unknown;
        }
        report.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        return report;
    }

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
    std::vector<int8_t> first_;  // of each cell, the value that implied the most  // of each cell
                                 // in the last probing round, for branching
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

    // The line test of line `l` on buffer_, through a cache: probing meets the same line in the
    // same state again and again. False on a contradiction.
    bool solveLine(int l, const ClueLine& clue, int length) {
        uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(l);
        for (int i = 0; i < length; ++i) {
            hash = (hash ^ buffer_[i]) * 1099511628211ull;
        }
        CacheEntry& entry = cache_[hash & (cache_.size() - 1)];
        if (entry.line == l && entry.hash == hash &&
            std::equal(buffer_.begin(), buffer_.begin() + length, entry.in.begin())) {
            if (entry.contradiction) {
                return false;
            }
            std::copy(entry.out.begin(), entry.out.end(), buffer_.begin());
            return true;
        }
        entry.line = l;
        entry.hash = hash;
        entry.in.assign(buffer_.begin(), buffer_.begin() + length);
        entry.contradiction =
            line_.solve(clue, buffer_.data(), length) == ExactLine::Result::contradiction;
        entry.out.assign(buffer_.begin(), buffer_.begin() + length);
        return !entry.contradiction;
    }

    // The line test over every queued line, and the learned nogoods over every narrowing, until
    // nothing is left to do; false on a contradiction (conflictLine_ or conflictClause_ says
    // where).
    bool propagate() {
        for (;;) {
            if (!propagateNogoods()) {
                clearQueue();
                return false;
            }
            if (queueHead_ >= queue_.size()) {
                break;
            }
            const int l = queue_[queueHead_++];
            queued_[l] = 0;
            const bool row = l < H_;
            const int index = row ? l : l - H_;
            const int length = row ? W_ : H_;
            const int first = row ? index * W_ : index;
            const int step = row ? 1 : W_;
            for (int i = 0; i < length; ++i) {
                buffer_[i] = cells_[first + i * step];
            }
            const ClueLine& clue = row ? clues_.rows[index] : clues_.columns[index];
            if (!solveLine(l, clue, length)) {
                conflictLine_ = l;
                conflictClause_ = -1;
                clearQueue();
                return false;
            }
            for (int i = 0; i < length; ++i) {
                if (buffer_[i] != cells_[first + i * step]) {
                    set(first + i * step, buffer_[i], l, l);
                }
            }
        }
        queue_.clear();
        queueHead_ = 0;
        return true;
    }

    // One pass over the open cells. Each value of a cell is tried with the line test: a value
    // that fails is dropped; a cell every surviving value narrows gets the union of what they
    // leave. Also scores every cell for branching.
    Probe probeRound() {
        candidates_.clear();
        for (int idx = 0; idx < static_cast<int>(cells_.size()); ++idx) {
            candidates_.push_back(idx);
        }
        return probeCells();
    }

    // The open cells of every line a change since `mark` went through, as probing candidates.
    void frontier(size_t mark) {
        ++lineStamp_;
        candidates_.clear();
        auto addLine = [&](int l) {
            if (lineSeen_[l] == lineStamp_) {
                return;
            }
            lineSeen_[l] = lineStamp_;
            const bool row = l < H_;
            const int index = row ? l : l - H_;
            const int length = row ? W_ : H_;
            const int first = row ? index * W_ : index;
            const int step = row ? 1 : W_;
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

    Probe probeCells() {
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
                if ((cells_[idx] & bit) == 0) {
                    continue;
                }
                const size_t mark = trail_.size();
                set(idx, bit, -1, kRoot);
                if (!propagate()) {
                    undo(mark);
                    set(idx, cells_[idx] & ~bit, -1, kRoot);
                    changed = true;
                    if (cells_[idx] == 0 || !propagate()) {
                        return Probe::contradiction;
                    }
                    continue;
                }
                const size_t implied = trail_.size() - mark;
                score *= 1.0 + static_cast<double>(implied);
                if (implied > mostImplied) {
                    mostImplied = implied;
                    first_[idx] = static_cast<int8_t>(v);
                }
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

    void record() {
        Grid grid(W_, H_, 0);
        for (int y = 0; y < H_; ++y) {
            for (int x = 0; x < W_; ++x) {
                const int own = std::countr_zero(cells_[y * W_ + x]);
                grid[x][y] = own == 0 ? 0 : clues_.pageColor[own];
            }
        }
        // Every line was tested exactly after its last change, so the grid fits every clue.
        solutions_.push_back(std::move(grid));
        if (solutions_.size() >= static_cast<size_t>(limits_.maxSolutions)) {
            stopped_ = true;
        }
    }

    // Probes the cells of the lines changed since `mark`, and again those of the lines the
    // probing changed, until it changes nothing; false on a contradiction.
    bool probeNode(size_t mark) {
        for (;;) {
            frontier(mark);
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

    // The search without learning: depth first on the open cell whose values imply the most,
    // probing the changed lines at every node. `mark`: where the trail stood before this node's
    // choice.
    void probingSearch(int depth, size_t mark) {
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
            const size_t mark = trail_.size();
            set(best, uint32_t{1} << v, -1, kRoot);
            if (propagate()) {
                probingSearch(depth + 1, mark);
            }
            undo(mark);
        }
    }

    // Reasons of trail entries besides a line (0 .. W+H-1) and a nogood (kNogood + its number).
    static constexpr int32_t kChoice = -1;
    static constexpr int32_t kRoot = -2;  // found before any choice: never explained
    static constexpr int32_t kNogood = 1 << 24;

    // An atom is a (cell, value) pair, cell * V_ + value; a nogood is a set of atoms whose values
    // cannot all be gone at once, i.e. one of its cells takes its value there.
    bool gone(int32_t atom) const { return (cells_[atom / V_] >> (atom % V_) & 1) == 0; }
    bool taken(int32_t atom) const { return cells_[atom / V_] == uint32_t{1} << (atom % V_); }

    // Unit propagation over the learned nogoods for every narrowing since the last call: two
    // atoms of each nogood are watched; when all but one are gone, its cell takes that value.
    bool propagateNogoods() {
        if (!learning_) {
            clauseHead_ = trail_.size();
            return true;
        }
        while (clauseHead_ < trail_.size()) {
            const int32_t entry = static_cast<int32_t>(clauseHead_++);
            const int idx = trail_[entry].first;
            for (int u = 0; u < V_; ++u) {
                const int32_t atom = idx * V_ + u;
                if (removedAt_[atom] != entry) {
                    continue;
                }
                std::vector<int32_t>& watching = watches_[atom];
                size_t keep = 0;
                for (size_t w = 0; w < watching.size(); ++w) {
                    const int32_t c = watching[w];
                    std::vector<int32_t>& atoms = nogoods_[c];
                    if (atoms[0] == atom) {
                        std::swap(atoms[0], atoms[1]);
                    }
                    if (taken(atoms[0])) {
                        watching[keep++] = c;
                        continue;
                    }
                    bool moved = false;
                    for (size_t k = 2; k < atoms.size() && !moved; ++k) {
                        if (!gone(atoms[k])) {
                            std::swap(atoms[1], atoms[k]);
                            watches_[atoms[1]].push_back(c);
                            moved = true;
                        }
                    }
                    if (moved) {
                        continue;
                    }
                    watching[keep++] = c;
                    if (gone(atoms[0])) {
                        while (++w < watching.size()) {
                            watching[keep++] = watching[w];
                        }
                        watching.resize(keep);
                        conflictClause_ = c;
                        conflictLine_ = -1;
                        return false;
                    }
                    set(atoms[0] / V_, uint32_t{1} << (atoms[0] % V_), -1, kNogood + c);
                }
                watching.resize(keep);
            }
        }
        return true;
    }

    // Calls f(atom) for every value gone from a cell of line `l` at positions [lo, hi] before
    // trail entry `limit`.
    template <class F>
    void lineAtoms(int l, int lo, int hi, int32_t limit, F&& f) {
        const bool row = l < H_;
        const int first = row ? l * W_ : l - H_;
        const int step = row ? 1 : W_;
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

    // Whether line `l`, knowing only what its cells at [lo, hi] had lost before trail entry
    // `limit`, still takes away the values entry `target` took from the cell at `pos` (target
    // -1: still has no layout). The line test is monotone, so those losses explain it.
    bool windowImplies(int l, int lo, int hi, int32_t limit, int32_t target, int pos) {
        const bool row = l < H_;
        const int index = row ? l : l - H_;
        const int length = row ? W_ : H_;
        const int first = row ? index * W_ : index;
        const int step = row ? 1 : W_;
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

    // The smallest stretch of line `l` around `pos` whose losses before `limit` explain `target`
    // (see windowImplies): grown from `pos` by doubling, then each end pulled in by halving.
    // For a contradiction (`target` -1) the stretch starts as the whole line.
    std::pair<int, int> explainWindow(int l, int32_t limit, int32_t target, int pos) {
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

    // Calls f(atom) for the losses of line `l` that explain trail entry `entry` (-1: the line's
    // contradiction now).
    template <class F>
    void lineReason(int l, int32_t entry, F&& f) {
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
            if (windowOf_[entry].first < 0) {
                windowOf_[entry] = explainWindow(l, limit, entry, pos);
            }
            window = windowOf_[entry];
        }
        lineAtoms(l, window.first, window.second, limit, f);
    }

    // The atoms that made trail entry `entry` happen: for a line, what its cells had lost
    // before (the exact line test is monotone: with those values gone the entry follows); for a
    // nogood, its other atoms.
    template <class F>
    void reasonAtoms(int32_t entry, F&& f) {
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

    // Adds a nogood (its first atoms those of the cell it narrows) and watches two of its atoms.
    int32_t addNogood(std::vector<int32_t> atoms) {
        const int32_t c = static_cast<int32_t>(nogoods_.size());
        watches_[atoms[0]].push_back(c);
        watches_[atoms[1]].push_back(c);
        nogoods_.push_back(std::move(atoms));
        return c;
    }

    // Learns from the contradiction just found: the nogood over the values gone that led to it,
    // cut at the one entry of the current level every path from the choice goes through; jumps
    // back to the deepest level of its other atoms, past the choices that played no part, and
    // narrows the cell of that entry there. False for a contradiction at the root.
    bool learn() {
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
            if (level == 0) {
                return;
            }
            bump(atom / V_);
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
        for (int u = 0; u < V_; ++u) {
            const int32_t atom = cell * V_ + u;
            if (removedAt_[atom] == uip && atomSeen_[atom] == seenStamp_) {
                atoms.push_back(atom);
                keep |= uint32_t{1} << u;
            }
        }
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
        if (atoms.size() > learned_.size() + 1) {
            std::swap(atoms[1], atoms[atoms.size() - learned_.size()]);
        }
        // Two atoms of the cell narrowed stay watched with one of the deepest level.
        const int32_t c = addNogood(std::move(atoms));
        set(cell, cells_[cell] & keep, -1, kNogood + c);
        return true;
    }

    // After a solution: a fresh search from the root with the nogood of the choices that led to
    // it, which every other solution breaks. False when it took no choice: then it is the only
    // one.
    bool excludeSolution() {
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

    // The learning search's tables, made when it starts: what the root took away counts as
    // taken by its first entry, of level 0 (never explained, but known to every explanation).
    void startLearning() {
        const size_t atoms = cells_.size() * V_;
        removedAt_.assign(atoms, -1);
        watches_.assign(atoms, {});
        atomSeen_.assign(atoms, 0);
        entrySeen_.assign(atoms + 1, 0);
        windowOf_.assign(atoms + 1, {-1, -1});
        explain_.assign(std::max(W_, H_), 0);
        const uint32_t all = (uint32_t{2} << (V_ - 1)) - 1;
        for (size_t idx = 0; idx < cells_.size() && !trail_.empty(); ++idx) {
            for (uint32_t gone = all & ~cells_[idx]; gone != 0; gone &= gone - 1) {
                removedAt_[idx * V_ + std::countr_zero(gone)] = 0;
            }
        }
        clauseHead_ = trail_.size();
        learning_ = true;
    }

    // 1, 1, 2, 1, 1, 2, 4, ...: conflicts between restarts, in units.
    static uint64_t luby(uint64_t i) {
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

    // The search: choose the most active open cell (at first the one whose values implied the
    // most in probing) and its last value (at first the one that implied the most), propagate
    // lines and nogoods; on a contradiction learn a nogood and jump back. Restarts keep what was
    // learned.
    void search() {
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
        std::fill(phase_.begin(), phase_.end(), int8_t{-1});
        uint64_t restarts = 0;
        uint64_t untilRestart = kRestartUnit * luby(0);
        for (;;) {
            if (!propagate()) {
                if (!learn()) {
                    return;
                }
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
            levelStart_.push_back(trail_.size());
            ++level_;
            set(cell, uint32_t{1} << v, -1, kChoice);
        }
    }
};

}  // namespace

SolverReport solveNonogram(const NonogramClues& clues, const SolverLimits& limits) {
    Solver solver(clues, limits);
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
    if (report.nodes == 0) {
        return report.probingRounds <= 2 ? 2 : 3;
    }
    return report.nodes <= 100 ? 4 : 5;
}
