/*
 * Narrows cells until neither the line test nor the nogoods find anything more, or one of them
 * fails. propagate() lets the nogoods catch up with the trail before it takes each line from the
 * queue. A line's masks are copied into buffer_, narrowed there by solveLine(), and the
 * differences written back. On failure the queue is emptied and the conflicting line or nogood is
 * recorded for learn() to explain.
 */
#include "solver/complete_solver_state.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

// The line test and the learned nogoods, run over every queued line and every narrowing until
// nothing changes.

namespace complete_solver {

// Solves the line in buffer_ in place, or copies the answer from the cache. Each slot holds one
// result, replaced on a miss. The input itself is compared as well as the hash, so two inputs with
// equal hashes cannot be confused.
bool Solver::solveLine(int l, const ClueLine& clue, int length) {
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
    // The input must be saved before the solver overwrites buffer_.
    entry.in.assign(buffer_.begin(), buffer_.begin() + length);
    entry.contradiction =
        line_.solve(clue, buffer_.data(), length) == ExactLine::Result::contradiction;
    entry.out.assign(buffer_.begin(), buffer_.begin() + length);
    return !entry.contradiction;
}

bool Solver::propagate() {
    for (;;) {
        if (!propagateNogoods()) {
            clearQueue();
            return false;
        }
        if (queueHead_ >= queue_.size()) {
            break;
        }
        const int l = queue_[queueHead_++];
        // Cleared before solving, so the line can be queued again if a crossing line changes it
        // later.
        queued_[l] = 0;
        const auto [row, index, length, first, step] = lineCells(l);
        for (int i = 0; i < length; ++i) {
            buffer_[i] = cells_[first + i * step];
        }
        const ClueLine& clue = row ? clues_.rows[index] : clues_.columns[index];
        if (!solveLine(l, clue, length)) {
            conflictLine_ = l;
            // learn() looks at the nogood first, so a leftover number here would explain the wrong
            // conflict.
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

bool Solver::propagateNogoods() {
    if (!learning_) {
        clauseHead_ = trail_.size();
        return true;
    }
    // clauseHead_ is the trail position up to which removals were checked; narrowings made below
    // extend the trail and are handled by the same loop.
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
                // Puts the atom just gone in second place, so atoms[0] is the other watched one.
                if (atoms[0] == atom) {
                    std::swap(atoms[0], atoms[1]);
                }
                if (taken(atoms[0])) {
                    watching[keep++] = c;
                    continue;
                }
                bool moved = false;
                // Looks for an atom not yet gone to watch instead. It differs from `atom`, so the
                // push goes to another list and `watching` stays valid.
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
                // Every atom except perhaps atoms[0] is gone. If that is gone too, the nogood is
                // violated; otherwise its cell must take that value. With V_ 3, atom 22 sets cell
                // 7 to value 1, mask 2.
                watching[keep++] = c;
                if (gone(atoms[0])) {
                    // The nogoods not yet visited are kept in the list, or they would lose their
                    // watch when it is cut to size.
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

}  // namespace complete_solver
