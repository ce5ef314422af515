#pragma once
// Pages made in code for tests, benchmarks and fuzz targets: a size, the colours, the answer
// picture cell by cell, and build() prepares the page (clue lines made from the picture) as a
// page read from an issue file would be.
//
//   JCData page = test_support::PageBuilder::fromRows({"110", "011"}).build();
//   JCData big = test_support::PageBuilder(100, 100)
//                    .cells([](uint64_t x, uint64_t y) { return (x + y) % 2; })
//                    .build();
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/jc_data.h"

namespace test_support {

class PageBuilder {
  public:
    // A black-and-white page of width x height empty cells and a palette of 12 entries.
    PageBuilder(uint64_t width, uint64_t height) {
        page_.width = width;
        page_.height = height;
        page_.picture.assign(width, height, 0);
        colors(1);
    }

    // The answer from rows of digits, top row first, one digit per cell ('0' empty).
    static PageBuilder fromRows(const std::vector<std::string>& rows) {
        PageBuilder b(rows.empty() ? 0 : rows[0].size(), rows.size());
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                b.set(x, y, rows[y][x] - '0');
            }
        }
        return b;
    }

    // `count` colours besides the background, and a palette of `paletteSize` entries, all 0.
    PageBuilder& colors(uint64_t count, size_t paletteSize = 12) {
        page_.colorCount = count;
        page_.colors.assign(paletteSize, 0);
        return *this;
    }
    // The answer's cell (x, y), counted from the top-left.
    PageBuilder& set(uint64_t x, uint64_t y, int32_t value) {
        page_.picture[x][y] = value;
        return *this;
    }
    // Every cell of the answer from `cell(x, y)`.
    PageBuilder& cells(const std::function<int32_t(uint64_t x, uint64_t y)>& cell) {
        for (uint64_t x = 0; x < page_.width; ++x) {
            for (uint64_t y = 0; y < page_.height; ++y) {
                page_.picture[x][y] = cell(x, y);
            }
        }
        return *this;
    }
    // Numbered cells: a linked-number page.
    PageBuilder& philDots(std::vector<JCData::PhilDot> dots) {
        page_.philDots = std::move(dots);
        return *this;
    }
    // Lines given out of order or with hidden lengths, applied when the page is prepared.
    PageBuilder& lineProps(std::vector<JCDo::LineProps> props) {
        page_.solution.lineProps = std::move(props);
        return *this;
    }
    PageBuilder& realtime(bool on = true) {
        page_.realtime = on;
        return *this;
    }

    // The page, prepared.
    JCData build() const {
        JCData page = page_;
        page.prepareColors();
        return page;
    }

  private:
    JCData page_;
};

}  // namespace test_support
