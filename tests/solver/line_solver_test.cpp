#include "solver/line_solver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/jc_data.h"

namespace {

// Cells: '-' undecided, '.' dot, '#' colour 1, a digit that colour.
int32_t cellValue(char c) {
    if (c == '-') {
        return 0;
    }
    if (c == '.') {
        return -1;
    }
    if (c == '#') {
        return 1;
    }
    return c - '0';
}

char cellChar(int32_t v, bool colour) {
    if (v == 0) {
        return '-';
    }
    if (v < 0) {
        return '.';
    }
    return (!colour && v == 1) ? '#' : static_cast<char>('0' + v);
}

// A page of one row; `clues` from the row's start, (length, colour), length -1 hidden.
JCData rowPage(int colours, const std::vector<std::pair<int, int>>& clues, bool mixed,
               const std::string& cells) {
    JCData page;
    page.width = cells.size();
    page.height = 1;
    page.colorCount = static_cast<uint64_t>(colours);
    page.helpful = true;
    page.solution.field.assign(cells.size(), 1, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        page.solution.field[i][0] = cellValue(cells[i]);
    }
    page.solution.lines.assign(2, {});
    page.solution.lines[0].assign(cells.size(), NumLine{});
    NumLine row;
    row.mixed = mixed;
    for (size_t k = clues.size(); k-- > 0;) {
        row.dots.push_back(NumLine::NumDot{clues[k].first, clues[k].second, false});
    }
    page.solution.lines[1].push_back(row);
    return page;
}

std::string rowCells(const JCData& page) {
    std::string out;
    for (uint64_t x = 0; x < page.width; ++x) {
        out += cellChar(page.getField(x, 0), page.colorCount > 1);
    }
    return out;
}

// Marks from the row's start: '1' marked, '0' not.
std::string rowMarks(const JCData& page) {
    const NumLine& line = page.getNumLine(true, 0);
    std::string out;
    for (size_t k = line.dots.size(); k-- > 0;) {
        out += line.dots[k].marked ? '1' : '0';
    }
    return out;
}

struct LineCase {
    const char* name;
    int colours;
    std::vector<std::pair<int, int>> clues;
    bool mixed;
    const char* cells;
    int level;
    const char* marks;
    const char* after;
    bool changed;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTable, MarksDotsAndResult) {
    const LineCase& c = GetParam();
    JCData page = rowPage(c.colours, c.clues, c.mixed, c.cells);
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, c.level);
    row.dirty = true;
    page.beginUndoGroup();
    EXPECT_EQ(row.TestLine(), c.changed);
    page.endUndoGroup();
    EXPECT_EQ(rowMarks(page), c.marks);
    EXPECT_EQ(rowCells(page), c.after);
    EXPECT_FALSE(row.dirty);
    EXPECT_FALSE(row.TestLine()) << "a line that is not dirty is not tested";
}

const std::pair<int, int> k1{1, 1}, k2{2, 1}, k3{3, 1}, kHidden{-1, 1};

INSTANTIATE_TEST_SUITE_P(
    Lines, LineTable,
    ::testing::Values(
        // Three starts remain: no overlap deductions, nothing marked.
        LineCase{"blank_level3", 1, {k3}, false, "-----", 3, "0", "-----", false},
        LineCase{"done_level1", 1, {k3}, false, "###--", 1, "1", "###--", false},
        LineCase{"done_level2", 1, {k3}, false, "###--", 2, "1", "###.-", true},
        LineCase{"done_level3", 1, {k3}, false, "###--", 3, "1", "###..", true},
        LineCase{"two_ends_level1", 1, {k2, k2}, false, "##---##", 1, "11", "##---##", false},
        LineCase{"two_ends_level2", 1, {k2, k2}, false, "##---##", 2, "11", "##.-.##", true},
        LineCase{"two_ends_level3", 1, {k2, k2}, false, "##---##", 3, "11", "##...##", true},
        // The first block must cover the first filled cell; the second keeps starts 3 and 4.
        LineCase{"first_of_two_level1", 1, {k1, k1}, false, "-#---", 1, "10", "-#---", false},
        LineCase{"first_of_two_level2", 1, {k1, k1}, false, "-#---", 2, "10", ".#.--", true},
        LineCase{"first_of_two_level3", 1, {k1, k1}, false, "-#---", 3, "10", ".#.--", true},
        // Blocks of different colours touch: no dot between them.
        LineCase{
            "colours_touch_level2", 2, {{2, 1}, {2, 2}}, false, "1122", 2, "11", "1122", false},
        LineCase{
            "colours_touch_level3", 2, {{2, 1}, {2, 2}}, false, "1122", 3, "11", "1122", false},
        // Only the line's last block and blocks of one colour need an empty neighbour.
        LineCase{"colour_last_block_level2",
                 2,
                 {{1, 1}, {2, 2}},
                 false,
                 "--22--",
                 2,
                 "01",
                 "--22.-",
                 true},
        LineCase{"colour_last_block_level3",
                 2,
                 {{1, 1}, {2, 2}},
                 false,
                 "--22--",
                 3,
                 "01",
                 "--22..",
                 true},
        LineCase{"too_long_run", 1, {k2}, false, "###-", 3, "0", "###-", false},
        LineCase{"dot_inside_block", 1, {k3}, false, "#.#--", 3, "0", "#.#--", false},
        LineCase{"mixed_level1", 1, {k1, k2}, true, "#.----", 1, "10", "#.----", false},
        LineCase{"mixed_level3", 1, {k1, k2}, true, "#.----", 3, "10", "#.----", false},
        LineCase{"mixed_equal_bw_level2", 1, {k2, k2}, true, "--##--", 2, "10", "-.##.-", true},
        LineCase{
            "mixed_equal_colour_level3", 2, {k2, k2}, true, "--11--", 3, "10", "--11--", false},
        LineCase{"mixed_all_placed_level3", 1, {k1, k2}, true, "-##--#", 3, "11", ".##..#", true},
        LineCase{"no_blocks_level2", 1, {}, false, "--.--", 2, "", "--.--", false},
        LineCase{"no_blocks_level3", 1, {}, false, "--.--", 3, "", ".....", true},
        LineCase{"no_blocks_filled_prefix", 1, {}, false, "#----", 3, "", "#----", false},
        LineCase{"no_blocks_filled_suffix", 1, {}, false, "----#", 3, "", "----#", false},
        // Settled from both ends; the middle block keeps its four starts.
        LineCase{"both_ends_level3", 1, {k1, k1, k1}, false, "#.----#", 3, "101", "#.---.#", true},
        LineCase{"hidden_closed_level3", 1, {kHidden}, false, "..##.", 3, "1", "..##.", false},
        LineCase{"hidden_open_end", 1, {kHidden}, false, "..##-", 3, "0", "..##-", false},
        // A free block of unknown length makes a mixed line's open run ambiguous: it could be
        // that block grown (row "##" with clue *), or the closed run could be it (clues * 1,
        // answer "#.##").
        LineCase{"mixed_hidden_open_run", 1, {kHidden}, true, "#-", 3, "0", "#-", false},
        LineCase{"mixed_hidden_or_known", 1, {kHidden, k1}, true, "#.-#", 3, "00", "#.-#", false},
        // Clues * 1 1, answer "..###.#.#.": the hidden block may be 1 long (then the last
        // block sits at 6) or 3 long (the last block at 8); the last block keeps both starts.
        LineCase{"hidden_grows_over_filled_cells",
                 1,
                 {kHidden, k1, k1},
                 false,
                 "-.#-#-#--.",
                 3,
                 "000",
                 "-.#-#-#--.",
                 false},
        // A cell of a colour no block has is a contradiction: the 3 is neither erased nor
        // dotted around.
        LineCase{"foreign_colour_level2", 3, {k1, k1}, false, "-31--", 2, "00", "-31--", false},
        LineCase{"foreign_colour_level3", 3, {k1, k1}, false, "-31--", 3, "00", "-31--", false},
        LineCase{
            "foreign_colour_mixed_level3", 3, {k1, k1}, true, "-31--", 3, "00", "-31--", false},
        LineCase{"no_blocks_foreign_colour", 2, {}, false, "-2-", 3, "", "-2-", false},
        // A dot the placement asks for would land on a filled cell: the cells fit no layout, so
        // the line is left as it is. Colour 2 sits in the gap the two blocks of colour 1 need;
        // cell 4 lies past the dot that ends the hidden block.
        LineCase{"dot_on_other_colour_level3",
                 2,
                 {{1, 1}, {1, 1}, {1, 2}},
                 false,
                 "-21-2",
                 3,
                 "000",
                 "-21-2",
                 false},
        LineCase{"dot_past_hidden_end_level3",
                 1,
                 {k1, kHidden},
                 false,
                 "#-#.#",
                 3,
                 "00",
                 "#-#.#",
                 false},
        LineCase{"hidden_then_known_level2",
                 1,
                 {kHidden, k2},
                 false,
                 "###.##",
                 2,
                 "11",
                 "###.##",
                 false}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The last block's hidden length accepts filled cells after its end, so the contradiction
// below is not seen: the block keeps two starts instead of none.
TEST(LineSolver, HiddenLastBlockAcceptsFilledCellsAfterIt) {
    JCData page = rowPage(1, {kHidden}, false, "-#.-#");
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, 3);
    row.dirty = true;
    EXPECT_FALSE(row.TestLine());
    EXPECT_EQ(row.blocks[0].pos, -1);
    EXPECT_EQ(rowCells(page), "-#.-#");
}

TEST(LineSolver, ContradictionClearsMarksAndStopsAtTheBlock) {
    JCData page = rowPage(1, {k1, k1}, false, "#.##-");
    page.solution.lines[1][0].dots[0].marked = true;
    page.solution.lines[1][0].dots[1].marked = true;
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, 3);
    row.dirty = true;
    EXPECT_FALSE(row.TestLine());
    EXPECT_EQ(rowMarks(page), "00");
    EXPECT_EQ(rowCells(page), "#.##-");
}

TEST(LineSolver, MixedLineMarksOneOfEqualCluesOnEveryTest) {
    JCData page = rowPage(2, {k2, k2}, true, "--11--");
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, 3);
    for (int i = 0; i < 3; ++i) {
        row.dirty = true;
        EXPECT_FALSE(row.TestLine());
        EXPECT_EQ(rowMarks(page), "10");
    }
}

TEST(LineSolver, BlocksFollowTheClueLineFromItsStart) {
    JCData page = rowPage(2, {{3, 1}, {-1, 2}, {1, 1}}, false, "-----");
    std::vector<JCalcLine> columns;
    JCalcLine row(page, true, 0, columns, 1);
    ASSERT_EQ(row.blocks.size(), 3u);
    EXPECT_EQ(row.blocks[0].len, 3);
    EXPECT_EQ(row.blocks[0].color, 1);
    EXPECT_TRUE(row.blocks[1].hiddenLen);
    EXPECT_EQ(row.blocks[1].len, 1);
    EXPECT_EQ(row.blocks[1].color, 2);
    EXPECT_EQ(row.blocks[2].len, 1);
    EXPECT_TRUE(row.hasHiddenLen);
    EXPECT_EQ(row.length, 5);
    EXPECT_TRUE(row.ZazorAfter(0) == false && row.ZazorBefore(2) == false);
}

}  // namespace
