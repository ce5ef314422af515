// The X3 canvas: the layout, the digit-0 cells open from the start, opening and closing runs
// in one undo step, and clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "issue/jc_number.h"
#include "platform/base/message_box.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_canvas_x3.h"
#include "screen/zub_drawing.h"
#include "support/screen_fixture.h"

namespace {

// A prepared nonogram page from answer rows, one digit per cell.
JCData picturePage(const std::vector<std::string>& rows, uint64_t colors) {
    JCData page;
    // The first row sets the width, so the rows must be non-empty and all of one length.
    page.height = rows.size();
    page.width = rows[0].size();
    page.colorCount = colors;
    page.colors.assign(12, 0x336699);
    page.picture.assign(page.width, page.height, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            // The picture is indexed column first, the rows by line first: the '2' at rows[1][5]
            // becomes picture[5][1] = 2.
            page.picture[x][y] = rows[y][x] - '0';
        }
    }
    page.number = 1;
    page.prepareColors();
    return page;
}

// Each test starts on the same 7 x 4 page of two colours. Message texts are collected instead of
// shown, so a test can check what the canvas reported.
class X3Canvas : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        previous = MessageBox::setHandler(
            [this](const std::string& text, const std::string&) { messages.push_back(text); });
        open({"0110000", "0110022", "0000022", "1000000"}, 2);
    }
    void TearDown() override {
        // The handler set in SetUp captures this fixture, so it has to be replaced before the
        // fixture is destroyed.
        MessageBox::setHandler(previous);
        ShellTest::TearDown();
    }
    void open(const std::vector<std::string>& rows, uint64_t colors) {
        // The scene owns the canvas and this pointer only refers to it. On a repeated open the old
        // canvas leaves the scene before the page it was made for is replaced.
        if (canvas != nullptr) {
            scene->removeChild(canvas);
        }
        JCNumber& number = issue();
        number.pages = {picturePage(rows, colors)};
        // curPage points into the vector, so it is set again after the assignment and before the
        // new canvas is made from the game's page.
        number.curPage = &number.pages[0];
        canvas = scene->addChild(std::make_unique<ZUBCanvasX3>(game().page(), game().options()));
        canvas->updatePicture();
    }
    JCData& page() { return issue().pages[0]; }
    // Takes cells, not window pixels, and calls the canvas directly. Equal ends make a stroke of
    // one cell.
    void stroke(ZUB::IntPoint from, ZUB::IntPoint to) {
        canvas->customTouchesBegan(from);
        canvas->customTouchesMove(to);
        canvas->customTouchesEnds(to);
    }
    // The cells open now, as "x,y" texts.
    std::vector<std::string> openCells() {
        std::vector<std::string> cells;
        // Going column by column gives the list a fixed order, so two snapshots can be compared
        // with ==.
        for (uint64_t x = 0; x < page().width; ++x) {
            for (uint64_t y = 0; y < page().height; ++y) {
                if (page().getField(x, y) != 0) {
                    cells.push_back(std::to_string(x) + "," + std::to_string(y));
                }
            }
        }
        return cells;
    }

    ZUBCanvasX3* canvas = nullptr;
    std::vector<std::string> messages;
    MessageBox::Handler previous;
};

TEST_F(X3Canvas, LayoutIsTheSameEveryTime) {
    // These are copies, so laying the page out again below cannot change the expected values.
    const auto digits = canvas->getDigitGrid();
    const auto colours = canvas->getColorGrid();
    canvas->makeXa3aP();
    EXPECT_EQ(canvas->getDigitGrid(), digits);
    EXPECT_EQ(canvas->getColorGrid(), colours);
    open({"0110000", "0110022", "0000022", "1000000"}, 2);
    EXPECT_EQ(canvas->getDigitGrid(), digits);
    EXPECT_EQ(canvas->getColorGrid(), colours);
}

TEST_F(X3Canvas, FilledCellsHideTheirColourAndEmptyCellsBorrowOne) {
    for (uint64_t x = 0; x < page().width; ++x) {
        for (uint64_t y = 0; y < page().height; ++y) {
            const int a = page().getIOField(x, y);
            const int digit = canvas->getDigitGrid()[x][y];
            const int colour = canvas->getColorGrid()[x][y];
            EXPECT_LE(digit, 9);
            if (a > 0) {
                EXPECT_EQ(colour, a) << x << "," << y;
                EXPECT_LE(digit, 8);
            } else {
                EXPECT_GE(digit, 1) << "an empty cell never opens by itself";
                EXPECT_GE(colour, 1) << "every empty cell shows some colour when opened";
                // The page has two colours, so a borrowed colour is 1 or 2.
                EXPECT_LE(colour, 2);
            }
        }
    }
}

TEST_F(X3Canvas, DigitZeroCellsAreOpenWithoutAnUndoStep) {
    // One digit-0 cell per group of filled cells: the 2 x 2 blocks and the single cell.
    EXPECT_EQ(openCells().size(), 3u);
    for (uint64_t x = 0; x < page().width; ++x) {
        for (uint64_t y = 0; y < page().height; ++y) {
            const bool zero = canvas->getDigitGrid()[x][y] == 0;
            EXPECT_EQ(page().getField(x, y) != 0, zero);
            // A digit-0 cell is a filled one, so its open value is its own answer colour and never
            // 0.
            EXPECT_EQ(page().getField(x, y), zero ? page().getIOField(x, y) : 0);
            ASSERT_NE(canvas->digitLabel(x, y), nullptr);
            EXPECT_EQ(canvas->digitLabel(x, y)->isVisible(), !zero) << "shown at once";
        }
    }
    EXPECT_TRUE(page().solution.undoStack.empty());
    // On a page 7 cells wide, 1 + 7 is the offset of cell (1, 1), the one whose digit is compared
    // below. Its label exists even when the digit is 0, with a space as its text.
    auto* label = dynamic_cast<Label*>(canvas->getDrawingLayer(ZUBCanvas::LayerLabels)
                                           ->getChildByTag(ZUBCanvasX3::kDigitTag + 1 + 7));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), canvas->getDigitGrid()[1][1] == 0
                                      ? " "
                                      : std::to_string(canvas->getDigitGrid()[1][1]));
}

TEST_F(X3Canvas, StrokeOpensOrClosesTheRunInOneStep) {
    canvas->setDrawValue(1);
    // Row 1 from column 0 to 6: its top-left cell (0, 1) is closed, so the run opens.
    stroke({0, 1}, {6, 1});
    for (int x = 0; x < 7; ++x) {
        // The tool's value 1 does not decide the colour: each cell opens in its own, so columns 5
        // and 6 become 2.
        EXPECT_EQ(page().getField(x, 1), canvas->getColorGrid()[x][1]) << x;
        EXPECT_FALSE(canvas->digitLabel(x, 1)->isVisible());
    }
    EXPECT_EQ(page().solution.undoStack.size(), 1u);
    EXPECT_EQ(canvas->getDrawValue(), 1);

    // The same run again: its top-left cell is open now, so the whole run closes, the cells
    // that were open from the start too.
    stroke({0, 1}, {6, 1});
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(page().getField(x, 1), 0) << x;
        EXPECT_TRUE(canvas->digitLabel(x, 1)->isVisible());
    }
    EXPECT_EQ(page().solution.undoStack.size(), 2u);

    // The first undo opens all seven cells again, the second takes back the opening. Cells open
    // from the start were open before the first stroke, so they stay open.
    canvas->undo();
    canvas->undo();
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(page().getField(x, 1) != 0, canvas->getDigitGrid()[x][1] == 0) << x;
        EXPECT_EQ(canvas->digitLabel(x, 1)->isVisible(), canvas->getDigitGrid()[x][1] != 0);
    }
}

TEST_F(X3Canvas, WithoutAToolAStrokeOpensNothing) {
    const auto before = openCells();
    // The same stroke opens row 1 in the test above; only the setDrawValue call is left out here.
    stroke({0, 1}, {6, 1});
    EXPECT_EQ(openCells(), before);
}

TEST_F(X3Canvas, ClearingLeavesOnlyTheDigitZeroCellsOpen) {
    const auto start = openCells();
    canvas->setDrawValue(1);
    stroke({0, 0}, {6, 0});
    // Cell (0, 3) is a group of its own, so it has digit 0 and is open already: this stroke closes
    // row 3, while the one before opened row 0. Clearing therefore has to close cells and also
    // open (0, 3) again.
    stroke({0, 3}, {6, 3});
    EXPECT_NE(openCells(), start);
    canvas->clearSol();
    EXPECT_EQ(openCells(), start);
    for (uint64_t x = 0; x < page().width; ++x) {
        for (uint64_t y = 0; y < page().height; ++y) {
            EXPECT_EQ(canvas->digitLabel(x, y)->isVisible(), page().getField(x, y) == 0);
        }
    }
}

TEST_F(X3Canvas, OpeningExactlyTheFilledCellsSolvesThePage) {
    canvas->setDrawValue(1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Cells already open are skipped, since a stroke starting on one would close it. Of
            // the 9 filled cells 3 are open, which leaves 6 strokes.
            if (page().getIOField(x, y) > 0 && page().getField(x, y) == 0) {
                stroke({x, y}, {x, y});
            }
        }
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Решено без ошибок");
}

TEST_F(X3Canvas, PageWithoutFilledCellsGetsALayout) {
    // No colour anywhere to borrow: the layout still ends, and nothing opens by itself.
    open({"000", "000"}, 1);
    // Stops here if the grid is empty, as the loop below would then pass without checking a cell.
    ASSERT_EQ(canvas->getDigitGrid().size(), 3u);
    for (const auto& column : canvas->getDigitGrid()) {
        for (uint8_t d : column) {
            EXPECT_GE(d, 1);
            EXPECT_LE(d, 8);
        }
    }
    EXPECT_TRUE(openCells().empty());
}

TEST_F(X3Canvas, EmptyCellFarFromColourStillGetsOne) {
    // One filled cell in a corner of a long strip: the far cells borrow colour pass by pass.
    open({"1000000000000000000000000"}, 1);
    for (const auto& column : canvas->getColorGrid()) {
        // The page is one row high, so index 0 is the whole column, and 1 is the only colour there
        // is to borrow.
        EXPECT_EQ(column[0], 1);
    }
}

}  // namespace
