// Clue lines of any picture, from the whole-picture derivation, against a plain walk of every
// row and column.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/picture_lines.h"

namespace {

// Blocks of equal non-zero cells of the line given by cell(i), walked from its last cell.
template <typename Cell>
void checkLine(const NumLine& line, size_t length, Cell cell) {
    size_t k = 0;
    for (size_t end = length; end > 0;) {
        size_t start = end - 1;
        while (start > 0 && cell(start - 1) == cell(end - 1)) {
            --start;
        }
        if (cell(end - 1) != 0) {
            if (k >= line.dots.size() || line.dots[k].count != static_cast<int32_t>(end - start) ||
                line.dots[k].color != cell(end - 1) || line.dots[k].marked) {
                std::abort();
            }
            ++k;
        }
        end = start;
    }
    if (k != line.dots.size()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    // Sides up to 256 and 64; a cell byte is the cell's value, read as a small signed number
    // once the third byte says so, else as one bit, so that both the black-and-white and the
    // general way are reached.
    const size_t width = 1 + data[0];
    const size_t height = 1 + data[1] % 64;
    const bool anyValue = data[2] & 1;
    data += 3;
    size -= 3;
    Grid picture(width, height, 0);
    for (size_t i = 0; i < width * height && i < size; ++i) {
        const int32_t value = anyValue ? static_cast<int8_t>(data[i]) : data[i] & 1;
        picture[i % width][i / width] = value;
    }
    std::vector<NumLine> columns, rows;
    const size_t dy = deriveColumnLines(picture, columns);
    const size_t dx = deriveRowLines(picture, rows);
    if (columns.size() != width || rows.size() != height) {
        std::abort();
    }
    size_t mostColumn = 0, mostRow = 0;
    for (size_t x = 0; x < width; ++x) {
        checkLine(columns[x], height, [&](size_t y) { return picture[x][y]; });
        mostColumn = std::max(mostColumn, columns[x].dots.size());
    }
    for (size_t y = 0; y < height; ++y) {
        checkLine(rows[y], width, [&](size_t x) { return picture[x][y]; });
        mostRow = std::max(mostRow, rows[y].dots.size());
    }
    if (dx != mostRow || dy != mostColumn) {
        std::abort();
    }
    return 0;
}
