#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

// The cells of a page, column by column in one block: grid[x][y] is column x, row y. One
// allocation per grid instead of one per column keeps opening an issue of many pages cheap.
class Grid {
  public:
    Grid() = default;
    Grid(size_t width, size_t height, int32_t value = 0) { assign(width, height, value); }
    // Columns given in order; a shorter column is padded with zeros.
    Grid(std::initializer_list<std::initializer_list<int32_t>> columns);
    Grid(const Grid& other);
    Grid& operator=(const Grid& other);
    Grid(Grid&& other) noexcept;
    Grid& operator=(Grid&& other) noexcept;

    // Every cell becomes `value`.
    void assign(size_t width, size_t height, int32_t value = 0);
    // New size with unspecified cells, for a reader that writes every cell next.
    void assignForOverwrite(size_t width, size_t height);
    // Keeps the cells both sizes share; new cells are 0.
    void resize(size_t width, size_t height);

    size_t width() const { return width_; }
    size_t height() const { return height_; }
    size_t size() const { return width_; }  // the number of columns
    bool empty() const { return width_ == 0; }
    bool contains(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && static_cast<uint64_t>(x) < width_ &&
               static_cast<uint64_t>(y) < height_;
    }

    std::span<int32_t> operator[](size_t x) { return {cells_.get() + x * height_, height_}; }
    std::span<const int32_t> operator[](size_t x) const {
        return {cells_.get() + x * height_, height_};
    }
    int32_t* data() { return cells_.get(); }
    const int32_t* data() const { return cells_.get(); }
    // Every cell, column after column.
    std::span<const int32_t> cells() const { return {cells_.get(), width_ * height_}; }

    bool operator==(const Grid& other) const;

  private:
    size_t width_ = 0;
    size_t height_ = 0;
    std::unique_ptr<int32_t[]> cells_;
};
