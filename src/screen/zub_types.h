#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

// Small value types of the puzzle canvases.
namespace ZUB {

// A cell address: x column from the left, y row from the top; (-1, -1) means no cell.
struct IntPoint {
    int32_t x = -1;
    int32_t y = -1;
    IntPoint() = default;
    IntPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    bool operator==(const IntPoint&) const = default;
    bool operator<(const IntPoint& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// A clue shown by a label: its number (negative: hidden length) and colour index.
struct CNDot {
    int32_t number = 0;
    int32_t color = 0;
};

// Pencil marks of a nonogram page: one value per cell, kept apart from the page until they
// are applied in one step.
struct Pomet {
    bool active = false;
    std::vector<std::vector<int32_t>> cells;  // [x][y], solution cell values; 0 = none

    void reset(int32_t width, int32_t height) {
        cells.assign(static_cast<size_t>(width > 0 ? width : 0),
                     std::vector<int32_t>(static_cast<size_t>(height > 0 ? height : 0), 0));
    }
    void clear() {
        for (auto& column : cells) {
            std::fill(column.begin(), column.end(), 0);
        }
    }
    int32_t get(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || static_cast<size_t>(x) >= cells.size() ||
            static_cast<size_t>(y) >= cells[static_cast<size_t>(x)].size()) {
            return 0;
        }
        return cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
    }
    void set(int32_t x, int32_t y, int32_t value) {
        if (x >= 0 && y >= 0 && static_cast<size_t>(x) < cells.size() &&
            static_cast<size_t>(y) < cells[static_cast<size_t>(x)].size()) {
            cells[static_cast<size_t>(x)][static_cast<size_t>(y)] = value;
        }
    }
    // Every non-zero mark, ordered by x, then y.
    std::map<IntPoint, int32_t> getAll() const {
        std::map<IntPoint, int32_t> all;
        for (size_t x = 0; x < cells.size(); ++x) {
            for (size_t y = 0; y < cells[x].size(); ++y) {
                if (cells[x][y] != 0) {
                    all[IntPoint(static_cast<int32_t>(x), static_cast<int32_t>(y))] = cells[x][y];
                }
            }
        }
        return all;
    }
};

}  // namespace ZUB
