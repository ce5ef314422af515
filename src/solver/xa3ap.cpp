/*
 * Turns a grid of colours into cell digits in place. The constructor does all the work: it starts
 * a flood at a random free cell, drains the queue in random order, starts again while free cells
 * remain, and then fills the empty cells. PlusB raises a walked cell to 16 or more, so isFree no
 * longer accepts it.
 */
#include "solver/xa3ap.h"

#include <algorithm>

#include "solver/x3_random.h"

xa3ap::xa3ap(int width_, std::vector<uint32_t>& cells_) : cells(&cells_) {
    std::vector<uint32_t>& grid = *cells;
    const int total = static_cast<int>(grid.size());
    width = width_ > 0 ? width_ : 0;
    height = width > 0 ? total / width : 0;
    X3Random::seed(255);
    counts.assign(grid.size(), 0);
    queued.assign(grid.size(), 0);
    queue.clear();
    // Only whole rows take part; a trailing partial row is left as it is.
    const int used = width * height;
    int freeLeft = 0;
    for (int i = 0; i < used; ++i) {
        freeLeft += isFree(grid[i]) ? 1 : 0;
    }
    // freeLeft must match the free cells exactly, since the draw below repeats until it hits one.
    while (freeLeft > 0) {
        int i = 0;
        do {
            i = X3Random::below(used);
        } while (!isFree(grid[i]));
        PlusB(i);
        --freeLeft;
        while (!queue.empty()) {
            const int k = X3Random::below(static_cast<int32_t>(queue.size()));
            const int cell = queue[k];
            queue.erase(queue.begin() + k);
            queued[cell] = 0;
            PlusB(cell);
            --freeLeft;
        }
    }
    for (int i = 0; i < used; ++i) {
        if (grid[i] == 0) {
            grid[i] = counts[i] != 0 ? static_cast<uint32_t>(counts[i] + 1)
                                     : static_cast<uint32_t>(X3Random::below(8) + 1);
        }
    }
}

void xa3ap::PlusB(int i) {
    std::vector<uint32_t>& grid = *cells;
    const int x = i % width;
    const int y = i / width;
    // Colour 3 with two neighbours walked earlier becomes 2 + 16 * 3 = 50. Written before the
    // loop, so the cell cannot queue itself.
    grid[i] = static_cast<uint32_t>(counts[i]) + 16 * grid[i];
    for (int cx = std::max(x - 1, 0); cx <= std::min(x + 1, width - 1); ++cx) {
        for (int cy = std::max(y - 1, 0); cy <= std::min(y + 1, height - 1); ++cy) {
            const int n = cx + cy * width;
            counts[n] += 1;
            if (isFree(grid[n]) && !queued[n]) {
                queued[n] = 1;
                queue.push_back(n);
            }
        }
    }
}
