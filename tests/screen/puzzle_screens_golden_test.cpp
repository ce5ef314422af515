// The puzzle screens as a person sees them at 540 x 960, against their pictures in
// tests/golden/: a black-and-white page with its hints and the corner hint, a colour page, a
// linked-number page with a path and an X3 page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "settings/jc_options.h"
#include "support/golden.h"

namespace {

class PuzzleScreenGolden : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        director->setWinSizeInPixels(Size(540, 960));
        // The corner hint as it shows once its note has been seen.
        JCOptions::instance().setInt(OptionKeys::kCornerHintShown, 1);
    }
    // The window point at the centre of cell (x, y) of whichever canvas the screen shows.
    Vec2 at(float x, float y) const {
        const float s = hud->getCanvas()->drawing()._scale;
        return hud->getCanvas()->convertToWorldSpace(Vec2((x + 0.5f) * s, -(y + 0.5f) * s));
    }
    // One finger down on the first cell and through the others, one move a frame; lifted
    // when `lift`.
    void through(const std::vector<Vec2>& cells, bool lift) {
        Vec2 last = at(cells[0].x, cells[0].y);
        director->touchesBegan({touchAt(last, last)});
        director->step(1.f / 30);
        for (size_t i = 1; i < cells.size(); ++i) {
            const Vec2 p = at(cells[i].x, cells[i].y);
            director->touchesMoved({touchAt(p, last)});
            director->step(1.f / 30);
            last = p;
        }
        if (lift) {
            director->touchesEnded({touchAt(last, last)});
            director->step(1.f / 30);
        }
    }
};

// A heart, 10 x 10.
const std::vector<std::string> kHeart = {"0110001100", "1111011110", "1111111111", "1111111111",
                                         "0111111110", "0011111100", "0001111000", "0000110000",
                                         "0000000000", "1000000001"};

// Hints on: the empty row is crossed, a finished row crosses its empty cells and marks its
// clues; the finger still down on row 2 shows that row's and the column's clues in the corner.
TEST_F(PuzzleScreenGolden, BlackAndWhitePageWithHintsAndTheCornerHint) {
    loadPages({pageXml(kHeart, 1, "16777215-0", "", true)});
    openScreen();
    canvas->setDrawValue(1);
    through({{1, 0}, {2, 0}}, true);
    through({{6, 0}, {7, 0}}, true);
    through({{0, 2}, {1, 2}, {2, 2}, {3, 2}}, false);
    EXPECT_TRUE(test_support::matchesGoldenScreen("puzzle_bw_hints_540x960", *director));
}

// Three colours, part solved, with crosses; two cells hold values from elsewhere (a colour past
// the palette and a negative one) and still draw inside the table.
TEST_F(PuzzleScreenGolden, ColourPage) {
    loadPages({pageXml({"0112000330", "1122200333", "1122200333", "0112000330", "0000000000",
                        "3300000022", "3330110222", "0330110220"},
                       3, "16777215-255-65280-16711680")});
    openScreen();
    canvas->setDrawValue(1);
    through({{1, 0}, {2, 0}}, true);
    canvas->setDrawValue(2);
    through({{2, 1}, {4, 1}}, true);
    canvas->setDrawValue(3);
    through({{7, 1}, {9, 1}}, true);
    canvas->setDrawValue(ZUBCanvas::kCross);
    through({{0, 4}, {9, 4}}, true);
    page().solution.field[0][7] = 40;
    page().solution.field[9][7] = -7;
    canvas->updateAfterChanged();
    canvas->updatePicture();
    EXPECT_TRUE(test_support::matchesGoldenScreen("puzzle_colour_540x960", *director));
}

// A path joins the two threes; the other numbers wait for theirs.
TEST_F(PuzzleScreenGolden, LinkedNumberPageWithAPath) {
    JCData page;
    page.width = 6;
    page.height = 4;
    page.colorCount = 1;
    page.colors.assign(12, 0);
    page.picture.assign(6, 4, 0);
    page.philDots = {{0, 0, 3}, {2, 0, 3}, {5, 0, 1}, {0, 2, 4}, {3, 2, 4}, {0, 3, 2}};
    page.number = 1;
    page.prepareColors();
    issue().pages = {page};
    ASSERT_TRUE(game().selectPage(0));
    openScreen();
    through({{0, 0}, {1, 0}, {2, 0}}, true);
    through({{0, 2}, {1, 2}}, false);
    EXPECT_TRUE(test_support::matchesGoldenScreen("puzzle_linked_540x960", *director));
}

// The X3 view of a colour page: a digit in each cell, and the cells that show their colour.
TEST_F(PuzzleScreenGolden, X3Page) {
    JCOptions::instance().setInt(OptionKeys::kCurType, 1);
    loadPages({pageXml({"0110000", "0110022", "0000022", "1000000", "0002220"}, 2,
                       "16777215-255-65280")});
    openScreen();
    EXPECT_TRUE(test_support::matchesGoldenScreen("puzzle_x3_540x960", *director));
}

}  // namespace
