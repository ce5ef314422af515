// A hint run only ever puts dots on undecided cells: whatever the user has set, right or wrong,
// stays as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "goal_pages.h"
#include "model/jc_data.h"
#include "solver/field_solver.h"

namespace {

// Every cell the user set (a colour or a dot) that a run has changed, as "x,y: before -> after".
std::string changedUserCells(const std::vector<int32_t>& before, const JCData& page) {
    std::string out;
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            const int32_t was = before[x * page.height + y];
            const int32_t now = page.getField(x, y);
            if (was != 0 && now != was) {
                out += std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(was) +
                       " -> " + std::to_string(now) + "; ";
            }
        }
    }
    return out;
}

std::vector<int32_t> fieldOf(const JCData& page) {
    std::vector<int32_t> cells;
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            cells.push_back(page.getField(x, y));
        }
    }
    return cells;
}

// Random pages up to 8 x 8 in one to three colours, clues from a random picture with some
// lengths hidden and some lines given out of order, and random user cells, right or wrong: at
// every level, after opening the page and after a stroke, no cell the user set has changed.
TEST(HintUserCells, ARunNeverChangesACellTheUserSet) {
    constexpr int kPages = 40000;
    std::mt19937 random(2022);
    int dotted = 0;
    for (int k = 0; k < kPages; ++k) {
        const int width = 1 + static_cast<int>(random() % 8);
        const int height = 1 + static_cast<int>(random() % 8);
        const int colours = 1 + static_cast<int>(random() % 3);
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows) {
            for (char& c : row) {
                if (random() % 100 < 55) {
                    c = "abc"[random() % colours];
                }
            }
        }
        JCData page;
        ASSERT_TRUE(goal_pages::makePage(rows, '.', page));
        const int pageColours = static_cast<int>(page.colorCount);
        for (auto& lines : page.solution.lines) {
            for (NumLine& line : lines) {
                for (NumLine::NumDot& dot : line.dots) {
                    if (random() % 4 == 0) {
                        dot.count = -1;
                    }
                }
                if (!line.dots.empty() && random() % 5 == 0) {
                    line.mixed = true;
                    std::stable_sort(
                        line.dots.begin(), line.dots.end(),
                        [](const auto& a, const auto& b) { return a.count > b.count; });
                }
            }
        }
        // Each cell: left undecided, copied from the answer, or set to anything at all.
        const int share = static_cast<int>(random() % 100);
        const int wrong = static_cast<int>(random() % 30);
        for (uint64_t x = 0; x < page.width; ++x) {
            for (uint64_t y = 0; y < page.height; ++y) {
                if (static_cast<int>(random() % 100) >= share) {
                    continue;
                }
                const int32_t answer = page.getIOField(x, y);
                page.solution.field[x][y] = answer == 0 ? -1 : answer;
                if (static_cast<int>(random() % 100) < wrong) {
                    page.solution.field[x][y] =
                        static_cast<int32_t>(random() % (pageColours + 2)) - 1;
                }
            }
        }
        const int level = 1 + static_cast<int>(random() % 3);
        const std::string what = "page " + std::to_string(k) + " level " + std::to_string(level);

        std::vector<int32_t> before = fieldOf(page);
        page.beginUndoGroup();
        runHints(page, nullptr, level);
        page.dropUndoGroup();
        ASSERT_EQ(changedUserCells(before, page), "") << what << " on opening";
        if (fieldOf(page) != before) {
            ++dotted;
        }

        // A stroke: one cell set to a colour or a dot, then the run over its row and column.
        const uint64_t sx = random() % page.width;
        const uint64_t sy = random() % page.height;
        before = fieldOf(page);
        page.beginUndoGroup();
        page.setFieldSingle(sx, sy, static_cast<int32_t>(random() % (pageColours + 2)) - 1);
        before[sx * page.height + sy] = page.getField(sx, sy);
        const wxRect stroke{static_cast<int>(sx), static_cast<int>(sy), 1, 1};
        runHints(page, &stroke, level);
        page.endUndoGroup();
        ASSERT_EQ(changedUserCells(before, page), "") << what << " after a stroke";
    }
    // The pages are not all left alone: most runs do place dots.
    EXPECT_GT(dotted, kPages / 3);
}

}  // namespace
