/*
 * Manages the single block of cells behind a page's grid: allocating, filling, copying, moving,
 * resizing and comparing it. Filling and copying go through assignForOverwrite, which sets the
 * size and leaves the cells for its caller to write at once. Resizing builds a second grid and
 * moves it in.
 */
#include "model/grid.h"

#include <algorithm>
#include <cstring>
#include <utility>

Grid::Grid(std::initializer_list<std::initializer_list<int32_t>> columns) {
    size_t height = 0;
    for (const auto& column : columns) {
        height = std::max(height, column.size());
    }
    assign(columns.size(), height, 0);
    size_t x = 0;
    for (const auto& column : columns) {
        std::copy(column.begin(), column.end(), (*this)[x++].begin());
    }
}

Grid::Grid(const Grid& other) {
    *this = other;
}

Grid& Grid::operator=(const Grid& other) {
    if (this != &other) {
        assignForOverwrite(other.width_, other.height_);
        std::copy_n(other.data(), width_ * height_, data());
    }
    return *this;
}

Grid::Grid(Grid&& other) noexcept {
    *this = std::move(other);
}

// The source is left as an empty 0 x 0 grid, so its size never outlives its block.
Grid& Grid::operator=(Grid&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    cells_ = std::move(other.cells_);
    return *this;
}

void Grid::assign(size_t width, size_t height, int32_t value) {
    assignForOverwrite(width, height);
    if (value == 0) {
        std::memset(data(), 0, width * height * sizeof(int32_t));  // fill_n stays a loop
    } else {
        std::fill_n(data(), width * height, value);
    }
}

void Grid::assignForOverwrite(size_t width, size_t height) {
    // Only the cell count decides whether the block is reused: going from 4 x 6 to 6 x 4 keeps the
    // same 24 cells.
    if (width * height != width_ * height_ || !cells_) {
        // Left uninitialised: the caller writes every cell (new without braces, as
        // make_unique_for_overwrite does; not every standard library has that yet).
        cells_ = std::unique_ptr<int32_t[]>(new int32_t[width * height]);
    }
    width_ = width;
    height_ = height;
}

void Grid::resize(size_t width, size_t height) {
    if (width == width_ && height == height_) {
        return;
    }
    Grid resized(width, height, 0);
    const size_t keptRows = std::min(height, height_);
    // Copied by column, since a column starts at x * height and so moves when the height changes.
    for (size_t x = 0; x < std::min(width, width_); ++x) {
        std::copy_n((*this)[x].begin(), keptRows, resized[x].begin());
    }
    *this = std::move(resized);
}

bool Grid::operator==(const Grid& other) const {
    // The sizes are compared first, so the scan stays within both blocks.
    return width_ == other.width_ && height_ == other.height_ &&
           std::equal(data(), data() + width_ * height_, other.data());
}
