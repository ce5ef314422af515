#include "solver/complete_solver.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "model/jc_data.h"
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
        : clues_(clues), limits_(limits), W_(clues.width), H_(clues.height) {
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
            search(0, trail_.size());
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
    // it, which need not be tested again.
    void set(int idx, uint32_t mask, int from) {
        const uint32_t old = cells_[idx];
        if (old == mask) {
            return;
        }
        trail_.emplace_back(idx, old);
        if (!single(old) && single(mask)) {
            --open_;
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
            if (single(cells_[idx]) && !single(old)) {
                ++open_;
            }
            cells_[idx] = old;
        }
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

    // The line test over every queued line until none is left; false on a contradiction.
    bool propagate() {
        while (queueHead_ < queue_.size()) {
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
                clearQueue();
                return false;
            }
            for (int i = 0; i < length; ++i) {
                if (buffer_[i] != cells_[first + i * step]) {
                    set(first + i * step, buffer_[i], l);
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
                set(idx, bit, -1);
                if (!propagate()) {
                    undo(mark);
                    set(idx, cells_[idx] & ~bit, -1);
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
                    set(j, cells_[j] & mergeMask_[j], -1);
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

    // `mark`: where the trail stood before this node's choice.
    void search(int depth, size_t mark) {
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
            set(best, uint32_t{1} << v, -1);
            if (propagate()) {
                search(depth + 1, mark);
            }
            undo(mark);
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
