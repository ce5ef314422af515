/*
 * Keeps item numbers in a binary max-heap stored in a vector, while a second vector records where
 * each item sits, so an item whose score grew is found without a search. The scores stay with the
 * caller, who passes them to each call that reorders and reports growth through raised(). A score
 * must not fall while its item is in the heap, because raised() moves an item only towards the
 * root.
 */
#pragma once
#include <cstdint>
#include <vector>

// A max-heap of item numbers 0..n-1 ordered by an outside score that only grows while an item is
// in the heap (the search's cell activities): the most active open cell in O(log n).
class ActivityHeap {
  public:
    void reset(size_t n) {
        // Position -1 marks an item that is not in the heap.
        position_.assign(n, -1);
        heap_.clear();
    }
    bool empty() const { return heap_.empty(); }
    bool contains(int item) const { return position_[item] >= 0; }

    void insert(int item, const std::vector<double>& score) {
        if (contains(item)) {
            return;
        }
        position_[item] = static_cast<int>(heap_.size());
        heap_.push_back(item);
        up(position_[item], score);
    }
    // After `score[item]` grew.
    void raised(int item, const std::vector<double>& score) {
        if (contains(item)) {
            up(position_[item], score);
        }
    }
    // The heap must not be empty. The last item takes the root and sinks from there; if the top
    // was the last item, nothing is placed and its position stays -1.
    int popMax(const std::vector<double>& score) {
        const int top = heap_[0];
        position_[top] = -1;
        const int last = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) {
            place(0, last);
            down(0, score);
        }
        return top;
    }

  private:
    std::vector<int> heap_;
    std::vector<int> position_;

    // Parents slide down into the gap and the item is written once at the end. From slot 5 the
    // climb passes slots 2 and 0, and a tie stops it.
    void up(int at, const std::vector<double>& score) {
        const int item = heap_[at];
        while (at > 0) {
            const int parent = (at - 1) / 2;
            if (score[heap_[parent]] >= score[item]) {
                break;
            }
            place(at, heap_[parent]);
            at = parent;
        }
        place(at, item);
    }
    void down(int at, const std::vector<double>& score) {
        const int item = heap_[at];
        const int n = static_cast<int>(heap_.size());
        for (;;) {
            int child = 2 * at + 1;
            if (child >= n) {
                break;
            }
            if (child + 1 < n && score[heap_[child + 1]] > score[heap_[child]]) {
                ++child;
            }
            if (score[heap_[child]] <= score[item]) {
                break;
            }
            place(at, heap_[child]);
            at = child;
        }
        place(at, item);
    }
    void place(int at, int item) {
        heap_[at] = item;
        position_[item] = at;
    }
};
