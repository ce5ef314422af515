// Preparation of a loaded page: colours, clue lines, line properties, accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "model/jc_data.h"
#include "model/picture_lines.h"

namespace {

using Dots = std::vector<std::pair<int32_t, int32_t>>;  // (count, colour), dots order

Dots dotsOf(const NumLine& line) {
    Dots d;
    for (const auto& dot : line.dots) {
        d.emplace_back(dot.count, dot.color);
    }
    return d;
}

// A page from rows of digits, top row first.
JCData pageOf(const std::vector<std::string>& rows, uint64_t colorCount = 1) {
    JCData page;
    page.height = rows.size();
    page.width = rows.empty() ? 0 : rows[0].size();
    page.colorCount = colorCount;
    page.colors.assign(colorCount + 1, 0);
    page.picture.assign(page.width, page.height, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < page.width; ++x) {
            page.picture[x][y] = rows[y][x] - '0';
        }
    }
    return page;
}

TEST(NumLine, Line2DotsWalksFromTheEnd) {
    const struct {
        std::vector<int32_t> cells;
        Dots dots;
    } cases[] = {
        {{1, 1, 0, 2, 2, 2, 0, 1}, {{1, 1}, {3, 2}, {2, 1}}},
        {{2, 2, 1}, {{1, 1}, {2, 2}}},
        {{0, 0, 0}, {}},
        {{}, {}},
        {{1}, {{1, 1}}},
        {{1, 2, 1, 1}, {{2, 1}, {1, 2}, {1, 1}}},
    };
    for (const auto& c : cases) {
        NumLine line;
        line.dots.push_back({9, 9, true});  // replaced, not kept
        EXPECT_EQ(line.line2dots(c.cells), c.dots.size());
        EXPECT_EQ(dotsOf(line), c.dots);
        for (const auto& d : line.dots) {
            EXPECT_FALSE(d.marked);
        }
    }
}

// Runs of different colours may touch, so a line can hold a block per cell; long lines take
// the path past the on-stack buffers.
TEST(NumLine, Line2DotsKeepsABlockPerCellOfTouchingColours) {
    for (const size_t n : {3, 1023, 1024, 1025, 3000}) {
        std::vector<int32_t> cells(n);
        Dots expected;
        for (size_t i = 0; i < n; ++i) {
            cells[i] = 1 + static_cast<int32_t>(i % 2);
        }
        for (size_t i = n; i-- > 0;) {
            expected.emplace_back(1, cells[i]);
        }
        NumLine line;
        EXPECT_EQ(line.line2dots(cells), n);
        EXPECT_EQ(dotsOf(line), expected) << n;
    }
}

// The plain definition: blocks of equal non-zero cells, walked from the line's last cell.
Dots plainDots(const std::vector<int32_t>& cells) {
    Dots d;
    for (size_t end = cells.size(); end > 0;) {
        size_t start = end - 1;
        while (start > 0 && cells[start - 1] == cells[end - 1]) {
            --start;
        }
        if (cells[end - 1] != 0) {
            d.emplace_back(static_cast<int32_t>(end - start), cells[end - 1]);
        }
        end = start;
    }
    return d;
}

// Whole-picture derivation against the plain definition on every row and column.
void expectPlainLines(const Grid& picture, const std::string& what) {
    const size_t w = picture.width(), h = picture.height();
    std::vector<NumLine> columns, rows;
    const size_t dy = deriveColumnLines(picture, columns);
    const size_t dx = deriveRowLines(picture, rows);
    ASSERT_EQ(columns.size(), w) << what;
    ASSERT_EQ(rows.size(), h) << what;
    size_t wantDx = 0, wantDy = 0;
    for (size_t x = 0; x < w; ++x) {
        const Dots want = plainDots(std::vector<int32_t>(picture[x].begin(), picture[x].end()));
        EXPECT_EQ(dotsOf(columns[x]), want) << what << " column " << x;
        wantDy = std::max(wantDy, want.size());
    }
    for (size_t y = 0; y < h; ++y) {
        std::vector<int32_t> cells(w);
        for (size_t x = 0; x < w; ++x) {
            cells[x] = picture[x][y];
        }
        const Dots want = plainDots(cells);
        EXPECT_EQ(dotsOf(rows[y]), want) << what << " row " << y;
        wantDx = std::max(wantDx, want.size());
    }
    EXPECT_EQ(dx, wantDx) << what;
    EXPECT_EQ(dy, wantDy) << what;
}

// Noisy, sparse and full pictures, alternating cells, and black-and-white pictures with one
// stray value, at sizes around the 64-cell words, the 32-column bands, the 16-row groups and
// the 4-cell compares.
TEST(PictureLines, MatchThePlainDefinitionOnRandomPictures) {
    std::mt19937 random(7);
    const std::pair<size_t, size_t> sizes[] = {
        {1, 1},    {1, 70},  {70, 1},  {3, 5},     {64, 64},   {65, 63},  {63, 65}, {95, 80},
        {17, 129}, {200, 3}, {33, 17}, {128, 129}, {129, 128}, {31, 200}, {10, 10}};
    // Stray values a fast path for 0 and 1 cells must notice; 65536 and -1 survive narrowing.
    const int32_t strays[] = {2, -1, 65536};
    for (const auto& [w, h] : sizes) {
        for (const int colours : {1, 3}) {
            for (const int fill : {1, 5, 9, 10}) {
                Grid picture(w, h, 0);
                for (size_t x = 0; x < w; ++x) {
                    for (size_t y = 0; y < h; ++y) {
                        const bool on = static_cast<int>(random() % 10) < fill;
                        picture[x][y] = on ? 1 + static_cast<int32_t>(random() % colours) : 0;
                    }
                }
                expectPlainLines(picture, std::to_string(w) + "x" + std::to_string(h) + " fill " +
                                              std::to_string(fill) + " colours " +
                                              std::to_string(colours));
            }
        }
        Grid alternating(w, h, 0);
        for (size_t x = 0; x < w; ++x) {
            for (size_t y = 0; y < h; ++y) {
                alternating[x][y] = static_cast<int32_t>((x + y) % 2);
            }
        }
        expectPlainLines(alternating, std::to_string(w) + "x" + std::to_string(h) + " alternating");
        for (const int32_t stray : strays) {
            for (const bool last : {false, true}) {
                Grid picture = alternating;
                picture[last ? w - 1 : w / 2][last ? h - 1 : h / 2] = stray;
                expectPlainLines(picture, std::to_string(w) + "x" + std::to_string(h) + " stray " +
                                              std::to_string(stray));
            }
        }
    }
    expectPlainLines(Grid(), "empty");
    expectPlainLines(Grid(0, 5), "no columns");
    expectPlainLines(Grid(5, 0), "no rows");
}

TEST(PagePrepare, ClueLinesAndClueAreas) {
    JCData page = pageOf({"1101", "0000", "1111"});
    page.prepareColors();
    ASSERT_EQ(page.solution.lines.size(), 2u);
    ASSERT_EQ(page.solution.lines[0].size(), 4u);
    ASSERT_EQ(page.solution.lines[1].size(), 3u);
    EXPECT_EQ(dotsOf(page.getNumLine(true, 0)), (Dots{{1, 1}, {2, 1}}));
    EXPECT_TRUE(page.getNumLine(true, 1).dots.empty());
    EXPECT_EQ(dotsOf(page.getNumLine(true, 2)), (Dots{{4, 1}}));
    EXPECT_EQ(dotsOf(page.getNumLine(false, 0)), (Dots{{1, 1}, {1, 1}}));
    EXPECT_EQ(dotsOf(page.getNumLine(false, 2)), (Dots{{1, 1}}));
    EXPECT_EQ(page.dx, 2u);
    EXPECT_EQ(page.dy, 2u);
    // The solution field is blank and the size of the page.
    EXPECT_EQ(page.solution.field, Grid(4, 3, 0));
    // Outside the page: the empty line.
    EXPECT_EQ(&page.getNumLine(true, 3), &page.solution.emptyLine);
    EXPECT_EQ(&page.getNumLine(false, 4), &page.solution.emptyLine);
}

TEST(PagePrepare, EmptyPageHasNoClueAreas) {
    JCData page = pageOf({"000", "000"});
    page.prepareColors();
    EXPECT_EQ(page.dx, 0u);
    EXPECT_EQ(page.dy, 0u);
    JCData none;  // 0 x 0
    none.prepareColors();
    EXPECT_EQ(none.colors.size(), 1u);
    EXPECT_EQ(none.colors[0], 0xEFEFEF);
}

TEST(PagePrepare, ColourAdjustments) {
    const struct {
        int64_t in;
        int64_t out;
    } cases[] = {
        {0x000000, 0x202020},
        {0xF8F8F8, 0xE8E8E8},
        {0x000010, 0x202030},
        {0x0000FF, 0x2020EF},
        {0x0000E0, 0x202100},
        {0xEFEFEF, 0x10FE00F},
        {0xFFFFFF, 0xEFEFEF},
        {-1, -1 - 0x101010},
        // At the end of the range the sum wraps around instead of overflowing.
        {INT64_MAX - 0x1F, INT64_MIN + 0x202000},
    };
    for (const auto& c : cases) {
        JCData page = pageOf({"1"}, 2);
        page.colors = {0x123456, 0, c.in};
        page.prepareColors();
        EXPECT_EQ(page.colors[2], c.out) << std::hex << c.in;
        EXPECT_EQ(page.colors[0], 0xEFEFEF);
    }
    // Black and white: colour 1 is black whatever the file says, then adjusted.
    JCData bw = pageOf({"1"});
    bw.colors = {0, 0x00FF00};
    bw.prepareColors();
    EXPECT_EQ(bw.colors, (std::vector<int64_t>{0xEFEFEF, 0x202020}));
    // Every entry of a longer table is adjusted.
    JCData twelve = pageOf({"1"});
    twelve.colors.assign(12, 0xF8F8F8);
    twelve.prepareColors();
    EXPECT_EQ(twelve.colors[11], 0xE8E8E8);
}

TEST(PagePrepare, ShortColourTableIsPaddedWithBlack) {
    JCData page = pageOf({"123"}, 3);
    page.colors = {0, 0x0000FF};
    page.prepareColors();
    EXPECT_EQ(page.colors, (std::vector<int64_t>{0xEFEFEF, 0x2020EF, 0x202020, 0x202020}));
}

TEST(PagePrepare, MixedLinesAndHiddenLengths) {
    // Row 0 from its start: 3, 1, 2.
    JCData page = pageOf({"11101011"});
    page.solution.lineProps.push_back({0, 1, 1, {0}});
    page.prepareColors();
    const NumLine& row = page.getNumLine(true, 0);
    EXPECT_TRUE(row.mixed);
    // Ascending from the start: 1, 2, 3; the aster 0 hides the first from the start.
    EXPECT_EQ(dotsOf(row), (Dots{{3, 1}, {2, 1}, {-1, 1}}));

    const struct {
        std::vector<JCDo::LineProps> props;
        Dots row0;
    } cases[] = {
        {{{0, 1, 0, {0, 2}}}, {{-1, 1}, {1, 1}, {-1, 1}}},     // not mixed, first and last hidden
        {{{0, 1, 0, {3, -1, 99}}}, {{2, 1}, {1, 1}, {3, 1}}},  // outside the line: ignored
        {{{0, 2, 1, {0}}}, {{2, 1}, {1, 1}, {3, 1}}},          // bad dest: ignored
        {{{1, 1, 1, {0}}}, {{2, 1}, {1, 1}, {3, 1}}},          // no row 1: ignored
        {{{-1, 1, 1, {0}}}, {{2, 1}, {1, 1}, {3, 1}}},         // negative number: ignored
        {{{0, 1, 2, {}}}, {{2, 1}, {1, 1}, {3, 1}}},           // mixed only when 1
    };
    for (const auto& c : cases) {
        JCData p = pageOf({"11101011"});
        p.solution.lineProps = c.props;
        p.prepareColors();
        EXPECT_EQ(dotsOf(p.getNumLine(true, 0)), c.row0);
    }

    // A column line: dest 0.
    JCData col = pageOf({"1", "0", "1", "1"});
    col.solution.lineProps.push_back({0, 0, 1, {}});
    col.prepareColors();
    EXPECT_TRUE(col.getNumLine(false, 0).mixed);
    EXPECT_EQ(dotsOf(col.getNumLine(false, 0)), (Dots{{2, 1}, {1, 1}}));
}

TEST(PageAccessors, OutsideThePageGivesZero) {
    JCData page = pageOf({"12", "21"}, 2);
    page.prepareColors();
    page.solution.field[1][0] = -1;
    EXPECT_EQ(page.getIOField(1, 0), 2);
    EXPECT_EQ(page.getIOField(0, 1), 2);
    EXPECT_EQ(page.getField(1, 0), -1);
    EXPECT_EQ(page.getField(2, 0), 0);
    EXPECT_EQ(page.getField(0, 2), 0);
    EXPECT_EQ(page.getIOField(2, 0), 0);
    EXPECT_EQ(page.getIOField(UINT64_MAX, 0), 0);
    EXPECT_EQ(page.solution.field.size(), 2u);
}

TEST(PageKonkurs, PointsByType) {
    JCData page;
    for (int i = 0; i < 5; ++i) {
        page.ciphers[i] = wxPoint{i, 10 + i};
    }
    page.letters = {"А", "Б", "В", "Г"};
    const struct {
        int32_t type;
        std::vector<std::string> labels;
    } cases[] = {
        {0, {}},
        {1, {"1", "2", "3", "4", "5"}},
        {2, {"А", "Б", "В", "Г"}},
        {3, {"1", "2", "3", "4", "5"}},
        {4, {}},
        {100, {}},
    };
    for (const auto& c : cases) {
        page.konkurs = c.type;
        const auto points = page.getKonkursPoints();
        ASSERT_EQ(points.size(), c.labels.size()) << c.type;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].label, c.labels[i]);
            EXPECT_EQ(points[i].point, (wxPoint{static_cast<int32_t>(i), 10 + int32_t(i)}));
        }
    }
}

TEST(PagePreview, PaintsFilledCellsOnWhite) {
    JCData page = pageOf({"10"}, 1);
    page.prepareColors();
    page.colors[1] = 0x332211;
    page.solution.field[0][0] = 1;
    page.solution.field[1][0] = -1;
    EXPECT_EQ(page.getPreview(1),
              (std::vector<uint8_t>{0x11, 0x22, 0x33, 255, 255, 255, 255, 255}));

    const auto big = page.getPreview(2);
    ASSERT_EQ(big.size(), 4u * 2 * 4);
    // Row 1 of the picture: two painted pixels, then two white ones.
    const std::vector<uint8_t> row1(big.begin() + 16, big.end());
    EXPECT_EQ(row1, (std::vector<uint8_t>{0x11, 0x22, 0x33, 255, 0x11, 0x22, 0x33, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255}));
    EXPECT_TRUE(page.getPreview(0).empty());
    // A cell value beyond the colour table paints nothing.
    page.solution.field[0][0] = 7;
    EXPECT_EQ(page.getPreview(1), std::vector<uint8_t>(8, 255));
}

TEST(PageChanged, EitherFlag) {
    JCData page;
    EXPECT_FALSE(page.isChanged());
    page.solution.changed = true;
    EXPECT_TRUE(page.isChanged());
    page.solution.changed = false;
    page.changed = true;
    EXPECT_TRUE(page.isChanged());
}

}  // namespace
