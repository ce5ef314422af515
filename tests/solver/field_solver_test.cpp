#include "solver/field_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "goal_pages.h"
#include "model/jc_data.h"

namespace {

// A prepared page from rows of '.' (empty) and '#' (colour 1).
JCData pictured(const std::vector<std::string>& rows) {
    JCData page;
    EXPECT_TRUE(goal_pages::makePage(rows, '.', page));
    return page;
}

bool rowMarked(const JCData& page, size_t y, size_t clue) {
    return page.getNumLine(true, y).dot(clue).marked;
}

bool columnMarked(const JCData& page, size_t x, size_t clue) {
    return page.getNumLine(false, x).dot(clue).marked;
}

TEST(HintRun, NothingAtLevelZeroOrWithoutHelpful) {
    JCData page = pictured({"##.", "...", "#.#"});
    page.solution.field[0][0] = 1;
    page.solution.field[1][0] = 1;
    JCData before = page;
    EXPECT_FALSE(runHints(page, nullptr, 0));
    page.helpful = false;
    EXPECT_FALSE(runHints(page, nullptr, 3));
    EXPECT_EQ(page.solution.field, before.solution.field);
    EXPECT_FALSE(rowMarked(page, 0, 0));
    EXPECT_TRUE(page.solution.undoStack.empty());
}

TEST(HintRun, OpeningAPageMarksSavedBlocksOutsideTheHistory) {
    JCData page = pictured({"##.", "...", "#.#"});
    page.solution.field[0][0] = 1;
    page.solution.field[1][0] = 1;
    page.beginUndoGroup();
    EXPECT_TRUE(runHints(page, nullptr, 2));
    page.dropUndoGroup();
    EXPECT_TRUE(rowMarked(page, 0, 0));
    EXPECT_EQ(page.getField(2, 0), -1);
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_TRUE(page.solution.redoStack.empty());
}

TEST(HintRun, AMoveAndItsHintsAreOneUndoStep) {
    JCData page = pictured({"###..", ".....", "#.#.#", ".....", "....#"});
    JCData before = page;
    const wxRect stroke{0, 0, 3, 1};
    page.beginUndoGroup();
    page.setFieldRect(stroke, 1);
    runHints(page, &stroke, 3);
    page.endUndoGroup();
    EXPECT_TRUE(rowMarked(page, 0, 0));
    EXPECT_EQ(page.getField(3, 0), -1);
    EXPECT_EQ(page.getField(4, 0), -1);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    EXPECT_TRUE(page.undo());
    EXPECT_EQ(page.solution.field, before.solution.field);
    EXPECT_FALSE(rowMarked(page, 0, 0));
    for (size_t x = 0; x < 5; ++x) {
        EXPECT_FALSE(columnMarked(page, x, 0)) << x;
    }
}

// The stroke's lines are tested first; another line is tested only when a dot lands in it.
// Column 0 (clues 1 1) is settled by the dot row 4 puts at (0, 4), and its lower clue is
// marked in the same run; row 2 is complete but gets no dot, so it is not tested.
TEST(HintRun, DotsFlagTheCrossingLines) {
    JCData page = pictured({"#.", "..", "#.", "..", ".#"});
    page.solution.field[0][2] = 1;
    page.solution.field[1][4] = 1;
    const wxRect stroke{1, 4, 1, 1};
    JCalc calc(page, 2);
    calc.TestAll(&stroke);
    EXPECT_TRUE(rowMarked(page, 4, 0));
    EXPECT_TRUE(columnMarked(page, 1, 0));
    EXPECT_EQ(page.getField(0, 4), -1);
    EXPECT_TRUE(columnMarked(page, 0, 0));
    EXPECT_FALSE(columnMarked(page, 0, 1));
    EXPECT_EQ(page.getField(0, 1), -1);
    EXPECT_EQ(page.getField(0, 3), -1);
    EXPECT_FALSE(rowMarked(page, 2, 0)) << "row 2 got no dot and was not tested";
}

// Lines outside the area keep whatever marks they had; lines inside are tested afresh.
TEST(HintRun, AreaFlagsItsRowsAndColumns) {
    std::vector<std::string> rows(8, "#.#.#.#.");
    JCData page = pictured(rows);
    page.solution.lines[1][0].dots[0].marked = true;         // row 0, outside
    page.solution.lines[0][5].dots.push_back({1, 1, true});  // column 5, outside
    page.solution.lines[1][4].dots[0].marked = true;         // row 4, inside: not complete
    page.solution.lines[0][2].dots[0].marked = true;         // column 2, inside: not complete
    JCalc calc(page, 1);
    const wxRect stroke{2, 3, 1, 4};
    calc.TestAll(&stroke);
    EXPECT_TRUE(rowMarked(page, 0, 0));
    EXPECT_TRUE(columnMarked(page, 5, 0));
    EXPECT_FALSE(rowMarked(page, 4, 0));
    EXPECT_FALSE(columnMarked(page, 2, 0));
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(calc.rows[y].dirty, false);
    }
}

// Start of every block of the answer's line, from the line's start.
std::vector<int> answerStarts(const JCData& page, bool row, size_t index) {
    const size_t n = row ? page.width : page.height;
    std::vector<int> starts;
    int prev = 0;
    for (size_t i = 0; i < n; ++i) {
        int v = row ? page.getIOField(i, index) : page.getIOField(index, i);
        if (v != 0 && v != prev) {
            starts.push_back(static_cast<int>(i));
        }
        prev = v;
    }
    return starts;
}

void checkLines(const JCData& page, const std::vector<JCalcLine>& lines, bool row,
                const std::string& what) {
    for (size_t k = 0; k < lines.size(); ++k) {
        const NumLine& clue = page.getNumLine(row, k);
        const std::vector<int> starts = answerStarts(page, row, k);
        ASSERT_EQ(starts.size(), clue.dots.size()) << what;
        const size_t n = clue.dots.size();
        for (size_t b = 0; b < n; ++b) {
            if (clue.dots[n - 1 - b].marked) {
                EXPECT_EQ(lines[k].blocks[b].pos, starts[b])
                    << what << (row ? " row " : " column ") << k << " block " << b;
            }
        }
    }
}

// Sets about `share` percent of the cells to what the answer has there: its colour, or a cross.
void revealShare(JCData& page, int share, std::mt19937& random) {
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            if (static_cast<int>(random() % 100) < share) {
                const int32_t v = page.getIOField(x, y);
                page.solution.field[x][y] = v == 0 ? -1 : v;
            }
        }
    }
}

// Runs every line, inside an undo group that is dropped, as opening a page does.
void testAll(JCData& page, JCalc& calc) {
    page.beginUndoGroup();
    calc.TestAll(nullptr);
    page.dropUndoGroup();
}

void expectNoDotOnFilledCells(const JCData& page, const std::string& what) {
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            if (page.getIOField(x, y) != 0) {
                ASSERT_NE(page.getField(x, y), -1) << what << " cell " << x << "," << y;
            }
        }
    }
}

// With only correct cells set, the hints never put a dot on a filled cell of the answer and
// never mark a clue whose block is not where the answer has it.
TEST(HintRun, HintsAgreeWithTheAnswerOfEveryPuzzle) {
    std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    ASSERT_GT(pages.size(), 20u);
    std::mt19937 random(12345);
    for (goal_pages::GoalPage& item : pages) {
        for (int share : {0, 30, 60, 90, 100}) {
            JCData page = item.page;
            revealShare(page, share, random);
            JCalc calc(page, 3);
            testAll(page, calc);
            const std::string what = item.name + " at " + std::to_string(share) + "%";
            expectNoDotOnFilledCells(page, what);
            checkLines(page, calc.rows, true, what);
            checkLines(page, calc.columns, false, what);
        }
    }
}

}  // namespace

namespace {

// The layout tables only spare work: with and without them a run leaves the same cells, marks
// and recorded commands, on the public puzzles and on random colour pages with wrong cells.
TEST(HintRun, LayoutTablesChangeNoResult) {
    std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    std::mt19937 random(4242);
    for (int k = 0; k < 200; ++k) {
        const int width = 4 + static_cast<int>(random() % 30);
        const int height = 4 + static_cast<int>(random() % 30);
        const int colours = 1 + k % 3;
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows) {
            for (char& c : row) {
                if (random() % 100 < 55) {
                    c = "abc"[random() % colours];
                }
            }
        }
        goal_pages::GoalPage item;
        item.name = "random " + std::to_string(k);
        ASSERT_TRUE(goal_pages::makePage(rows, '.', item.page));
        pages.push_back(std::move(item));
    }
    auto record = [](const JCData& page) {
        std::string text;
        for (int32_t v : page.solution.field.cells()) {
            text += std::to_string(v) + ",";
        }
        for (const auto& lines : page.solution.lines) {
            for (const NumLine& line : lines) {
                for (const NumLine::NumDot& dot : line.dots) {
                    text += dot.marked ? 'm' : '-';
                }
            }
        }
        JCDo::UndoGroup copy = page.solution.group;
        copy.out(text, "undo");
        return text;
    };
    for (const goal_pages::GoalPage& item : pages) {
        for (int share : {20, 50, 80}) {
            JCData start = item.page;
            std::mt19937 cells(static_cast<uint32_t>(share));
            for (uint64_t x = 0; x < start.width; ++x) {
                for (uint64_t y = 0; y < start.height; ++y) {
                    if (static_cast<int>(cells() % 100) < share) {
                        int32_t v = start.getIOField(x, y);
                        start.solution.field[x][y] = v == 0 ? -1 : v;
                    }
                    if (cells() % 100 < 3) {
                        start.solution.field[x][y] =
                            static_cast<int32_t>(cells() % (start.colorCount + 2)) - 1;
                    }
                }
            }
            std::string results[2];
            for (int tables = 0; tables < 2; ++tables) {
                JCData page = start;
                page.beginUndoGroup();
                JCalc calc(page, 3);
                for (auto* lines : {&calc.rows, &calc.columns}) {
                    for (JCalcLine& line : *lines) {
                        line.fitTables = tables == 1;
                    }
                }
                calc.TestAll(nullptr);
                results[tables] = record(page);
                page.dropUndoGroup();
            }
            ASSERT_EQ(results[0], results[1]) << item.name << " at " << share << "%";
        }
    }
}

}  // namespace

namespace {

// The same agreement on small random pages whose clue lines have hidden lengths and mixed
// order, as magazine pages have: no dot on a filled cell of the answer, and in ordered lines no
// mark on a block that is not where the answer has it.
TEST(HintRun, HintsAgreeWithTheAnswerWithHiddenAndMixedClues) {
    std::mt19937 random(777);
    for (int k = 0; k < 3000; ++k) {
        const int width = 1 + static_cast<int>(random() % 10);
        const int height = 1 + static_cast<int>(random() % 10);
        const int colours = 1 + static_cast<int>(random() % 2);
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows) {
            for (char& c : row) {
                if (random() % 100 < 55) {
                    c = "ab"[random() % colours];
                }
            }
        }
        JCData page;
        ASSERT_TRUE(goal_pages::makePage(rows, '.', page));
        std::vector<std::vector<int>> ordered(2);
        for (int dir = 0; dir < 2; ++dir) {
            for (NumLine& line : page.solution.lines[dir]) {
                ordered[dir].push_back(1);
                if (line.dots.empty()) {
                    continue;
                }
                if (random() % 3 == 0) {
                    line.dots[random() % line.dots.size()].count = -1;
                }
                if (random() % 4 == 0) {
                    line.mixed = true;
                    ordered[dir].back() = 0;
                    std::stable_sort(
                        line.dots.begin(), line.dots.end(),
                        [](const auto& a, const auto& b) { return a.count > b.count; });
                }
            }
        }
        revealShare(page, static_cast<int>(random() % 100), random);
        JCalc calc(page, 3);
        testAll(page, calc);
        const std::string what = "page " + std::to_string(k);
        expectNoDotOnFilledCells(page, what);
        for (int dir = 0; dir < 2; ++dir) {
            const std::vector<JCalcLine>& lines = dir == 1 ? calc.rows : calc.columns;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (!ordered[dir][i]) {
                    continue;
                }
                const NumLine& clue = page.getNumLine(dir == 1, i);
                const std::vector<int> starts = answerStarts(page, dir == 1, i);
                const size_t n = clue.dots.size();
                for (size_t b = 0; b < n; ++b) {
                    if (clue.dots[n - 1 - b].marked) {
                        ASSERT_EQ(lines[i].blocks[b].pos, starts[b]) << what << " line " << i;
                    }
                }
            }
        }
    }
}

}  // namespace
