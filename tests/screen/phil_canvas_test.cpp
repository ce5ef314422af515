// The linked-number canvas: building paths under the finger, committing, removing and the
// success message, on small pages built in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "issue/jc_number.h"
#include "platform/base/message_box.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_canvas_phil.h"
#include "screen/zub_drawing.h"
#include "support/screen_fixture.h"

namespace {

// A linked-number page of `w` x `h` cells with the given numbered cells.
JCData philPage(uint64_t w, uint64_t h, const std::vector<JCData::PhilDot>& dots) {
    JCData page;
    page.width = w;
    page.height = h;
    page.colorCount = 1;
    page.colors.assign(12, 0);
    // The picture holds no filled cell; what there is to solve comes from the numbered cells
    // alone.
    page.picture.assign(w, h, 0);
    page.philDots = dots;
    page.number = 1;
    page.prepareColors();
    return page;
}

// Fixture with one linked-number page and its canvas in a live scene. Tests drive the canvas
// through its touch handlers, then compare the paths stored in the page's solution, the visibility
// of the number labels and the caught messages.
class PhilCanvas : public ShellTest {
  protected:
    // 6 x 4: 3 . 3 . . 1 / . . . . . . / 4 . . 4 . . / 9 . . . . . (the 9 has no partner)
    void SetUp() override {
        ShellTest::SetUp();
        // The handler captures this fixture, so the former one is kept and put back in TearDown;
        // left in place, it would point at a destroyed object.
        previous =
            MessageBox::setHandler([this](const std::string& text, const std::string& title) {
                // Title goes first here, although the handler receives the text first; expected
                // strings follow this order.
                messages.push_back(title + "|" + text);
            });
        JCNumber& number = issue();
        number.pages = {philPage(6, 4, {{0, 0, 3}, {2, 0, 3}, {5, 0, 1}, {0, 2, 4}, {3, 2, 4}})};
        // Set after the pages are assigned, because the assignment replaces the elements a pointer
        // would refer to.
        number.curPage = &number.pages[0];
        // The scene owns the canvas; the fixture keeps a plain pointer, which must be renewed when
        // a test removes the canvas.
        canvas = scene->addChild(std::make_unique<ZUBCanvasPhil>(game().page(), game().options()));
        canvas->updatePicture();
    }
    void TearDown() override {
        MessageBox::setHandler(previous);
        ShellTest::TearDown();
    }
    JCData& page() { return issue().pages[0]; }
    // One finger through the cells, lifting on the last.
    void drag(const std::vector<ZUB::IntPoint>& cells) {
        // The list must not be empty. A single cell gives a touch down and a lift with no move
        // between, which is a tap.
        canvas->customTouchesBegan(cells.front());
        for (size_t i = 1; i < cells.size(); ++i) {
            canvas->customTouchesMove(cells[i]);
        }
        canvas->customTouchesEnds(cells.back());
    }
    // False both for a hidden label and for a cell that has none, so a false result on a numbered
    // cell means hidden only because such cells get a label.
    bool labelShown(int x, int y) {
        Label* l = canvas->numberLabel(x, y);
        return l != nullptr && l->isVisible();
    }

    ZUBCanvasPhil* canvas = nullptr;
    std::vector<std::string> messages;
    MessageBox::Handler previous;
};

TEST_F(PhilCanvas, NumbersAreLabelledByCell) {
    DrawNode* labels = canvas->getDrawingLayer(ZUBCanvas::LayerLabels);
    // A label's tag is the base plus x + y * width: cell (2, 0) gives 2, and cell (3, 2) on this
    // page of width 6 gives 15.
    auto* three = dynamic_cast<Label*>(labels->getChildByTag(ZUBCanvasPhil::kNumberTag + 2));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getString(), "3");
    auto* four = dynamic_cast<Label*>(labels->getChildByTag(ZUBCanvasPhil::kNumberTag + 3 + 2 * 6));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->getString(), "4");
    // One label for each numbered cell and none for the others.
    EXPECT_EQ(labels->getChildren().size(), 5u);
    EXPECT_EQ(page().dx, 0u);
    EXPECT_EQ(page().dy, 0u);
}

TEST_F(PhilCanvas, PathOfThreeCommitsAndHidesBothNumbers) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(page().solution.getPhilPathes().size(), 1u);
    // The path is stored from the cell where the finger went down to the one where it lifted.
    EXPECT_EQ(page().solution.getPhilPathes()[0], (PhilPath{{0, 0}, {1, 0}, {2, 0}}));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(page().getField(x, 0), 1);
    }
    EXPECT_FALSE(labelShown(0, 0));
    EXPECT_FALSE(labelShown(2, 0));
    EXPECT_TRUE(labelShown(5, 0));
    EXPECT_TRUE(canvas->getCurPath().empty());
    // The three cells count as one undo step, not one each.
    EXPECT_EQ(page().solution.undoStack.size(), 1u);
}

TEST_F(PhilCanvas, DragsThatCommitNothing) {
    struct Case {
        std::vector<ZUB::IntPoint> cells;
        const char* what;
    };
    // The cases run one after another on the same canvas, so each must leave nothing behind for
    // the next. A path commits when it joins two equal numbers and its cell count is that number:
    // the first has three cells but meets a 4, the second joins the 3s with five cells.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {0, 2}}, "from a 3 onto a 4"},
        {{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}, "a 3 reached after 5 cells"},
        {{{0, 0}, {1, 0}}, "a path that ends on no number"},
        {{{1, 0}, {2, 0}}, "from a cell without a number"},
        {{{0, 0}}, "a tap on a 3"},
    };
    for (const Case& c : cases) {
        drag(c.cells);
        EXPECT_TRUE(page().solution.getPhilPathes().empty()) << c.what;
        EXPECT_TRUE(canvas->getCurPath().empty()) << c.what;
        EXPECT_TRUE(labelShown(0, 0)) << c.what;
    }
}

TEST_F(PhilCanvas, WalkTakesAnLAndStopsAtACellItCannotTake) {
    canvas->customTouchesBegan({0, 2});  // the 4
    // A jump of the finger: down the column, then along the row.
    canvas->customTouchesMove({2, 3});
    // The order of the L matters: going along the row first would have given (1, 2) and (2, 2)
    // instead of (0, 3) and (1, 3).
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{0, 2}, {0, 3}, {1, 3}, {2, 3}}));
    // Back over the path: cut to the cell under the finger.
    canvas->customTouchesMove({0, 3});
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{0, 2}, {0, 3}}));
    // Back onto the start cell.
    canvas->customTouchesMove({0, 2});
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{0, 2}}));
    // Up the column: the 3 at (0, 0) is not taken, and the walk does not jump over it.
    canvas->customTouchesMove({0, 1});
    canvas->customTouchesMove({0, 0});
    // The refused cell leaves the path as it was, ending at (0, 1), the last cell it could take.
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{0, 2}, {0, 1}}));
    canvas->customTouchesEnds({0, 0});
    // The path ends on a cell without a number, so the lift drops it.
    EXPECT_TRUE(canvas->getCurPath().empty());
}

TEST_F(PhilCanvas, WalkDoesNotJumpOverACoveredCell) {
    drag({{5, 0}});  // the 1 is covered now
    EXPECT_EQ(page().getField(5, 0), 1);
    canvas->customTouchesBegan({3, 2});  // the second 4
    canvas->customTouchesMove({3, 1});
    canvas->customTouchesMove({5, 1});
    canvas->customTouchesMove({5, 0});  // covered
    // The jump from (3, 1) to (5, 1) fills in (4, 1); the covered cell at (5, 0) is then refused
    // and the path keeps its four cells.
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{3, 2}, {3, 1}, {4, 1}, {5, 1}}));
    canvas->customTouchesEnds({5, 0});
}

// For a 1 the path is complete with its first cell, which is both of its ends.
TEST_F(PhilCanvas, SingleOneCommitsOnATap) {
    drag({{5, 0}});
    EXPECT_EQ(page().solution.getPhilPathes().size(), 1u);
    EXPECT_FALSE(labelShown(5, 0));
}

TEST_F(PhilCanvas, ColourButtonRemovesATouchedPathAsOneUndoStep) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    drag({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    // Without the colour button a touch on a covered cell removes nothing.
    canvas->customTouchesBegan({1, 0});
    canvas->customTouchesEnds({1, 0});
    EXPECT_EQ(page().solution.getPhilPathes().size(), 2u);

    // Selects the colour button; from here a touch on a covered cell removes the whole path
    // through it.
    canvas->setDrawValue(1);
    canvas->customTouchesBegan({1, 0});
    canvas->customTouchesEnds({1, 0});
    ASSERT_EQ(page().solution.getPhilPathes().size(), 1u);
    // The four-cell path is the one left, so the removal took the touched path and not the latest.
    EXPECT_EQ(page().solution.getPhilPathes()[0].size(), 4u);
    // Two drags and the removal; the touch that removed nothing added no step.
    EXPECT_EQ(page().solution.undoStack.size(), 3u);
    EXPECT_TRUE(page().solution.redoStack.empty());
    EXPECT_EQ(page().getField(1, 0), 0);
    EXPECT_TRUE(labelShown(0, 0));
    EXPECT_TRUE(labelShown(2, 0));
    EXPECT_FALSE(labelShown(0, 2));
    EXPECT_TRUE(page().isChanged());

    canvas->undo();
    EXPECT_EQ(page().solution.getPhilPathes().size(), 2u);
    EXPECT_EQ(page().getField(1, 0), 1);
    EXPECT_FALSE(labelShown(0, 0));
    canvas->redo();
    EXPECT_EQ(page().solution.getPhilPathes().size(), 1u);
    EXPECT_TRUE(labelShown(0, 0));
}

// Clearing takes every path back in one step; undo brings the paths back, not bare cells.
TEST_F(PhilCanvas, ClearIsOneStepThatUndoTakesBackWithThePaths) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    drag({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    // A copy, since the clear empties the page's own list.
    const std::vector<PhilPath> paths = page().solution.getPhilPathes();
    canvas->clearSol();
    EXPECT_TRUE(page().solution.getPhilPathes().empty());
    EXPECT_EQ(page().getField(1, 0), 0);
    EXPECT_TRUE(labelShown(0, 0));
    canvas->undo();
    EXPECT_EQ(page().solution.getPhilPathes(), paths);
    EXPECT_EQ(page().getField(1, 2), 1);
    EXPECT_FALSE(labelShown(0, 0));
    EXPECT_FALSE(labelShown(3, 2));
    canvas->undo();
    // The first undo took back the clear, this one the second drag, which leaves the path of the
    // 3s.
    EXPECT_EQ(page().solution.getPhilPathes().size(), 1u) << "the history before the clear stays";
}

TEST_F(PhilCanvas, IndicatorShowsTheLengthUpToNine) {
    // A wide empty page: a 9 and room to drag past it.
    JCNumber& number = issue();
    // From x = 0 to x = 8 the straight path has exactly nine cells.
    number.pages = {philPage(12, 2, {{0, 0, 9}, {8, 0, 9}})};
    number.curPage = &number.pages[0];
    scene->removeChild(canvas);
    // The canvas is built anew because the page it was made for has been replaced.
    canvas = scene->addChild(std::make_unique<ZUBCanvasPhil>(game().page(), game().options()));
    canvas->updatePicture();
    DrawNode* custom = scene->addChild(DrawNode::create(2));
    canvas->initCustomDraw(custom);
    auto* label = dynamic_cast<Label*>(custom->getChildByTag(ZUBCanvasPhil::kLengthTag));
    ASSERT_NE(label, nullptr);

    canvas->customTouchesBegan({0, 0});
    // The indicator changes only when this is called, so the test calls it after each touch.
    canvas->updateCustomDraw(custom);
    EXPECT_FALSE(custom->isVisible()) << "a path of one cell";
    // Along the row onto the other 9, then on past it.
    const std::vector<ZUB::IntPoint> moves = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                              {6, 0}, {7, 0}, {8, 0}, {8, 1}, {7, 1}};
    const char* shown[] = {"2", "3", "4", "5", "6", "7", "8", "9", "9", "9"};
    for (size_t i = 0; i < moves.size(); ++i) {
        canvas->customTouchesMove(moves[i]);
        canvas->updateCustomDraw(custom);
        // Move i makes the path i + 2 cells long, so at i = 7 it reaches the other 9 with nine
        // cells. It does not stop there: the last two moves give ten and eleven cells, while the
        // label stays at 9.
        EXPECT_EQ(canvas->getCurPath().size(), i + 2);
        EXPECT_TRUE(custom->isVisible()) << i;
        EXPECT_EQ(label->getString(), shown[i]) << i;
    }
    canvas->customTouchesEnds({7, 1});
    canvas->updateCustomDraw(custom);
    EXPECT_FALSE(custom->isVisible()) << "hidden after the finger lifts";
}

// The three paths cover 3 + 1 + 4 = 8 of the 24 cells; the cells outside them do not hold back the
// message, but a number still without its path does.
TEST_F(PhilCanvas, SuccessOnceAfterTheLastPath) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    drag({{5, 0}});
    EXPECT_TRUE(messages.empty());
    drag({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Решение завершено|Решено без ошибок");
}

TEST_F(PhilCanvas, DragLeavingTheGridKeepsThePathForTheNextDrag) {
    canvas->customTouchesBegan({0, 0});
    canvas->customTouchesMove({1, 0});
    canvas->customTouchesMove({-1, -1});
    canvas->customTouchesEnds({-1, -1});
    // Lifting outside the grid neither commits nor drops the path, unlike a lift on a cell inside
    // it.
    EXPECT_EQ(canvas->getCurPath(), (PhilPath{{0, 0}, {1, 0}}));
    // A drag from a cell without a number goes on with it.
    drag({{1, 1}, {2, 0}});
    // The touch at (1, 1) leaves the kept path alone, and the move to (2, 0) adds the third cell
    // after (1, 0), so the lift commits it.
    EXPECT_EQ(page().solution.getPhilPathes().size(), 1u);
}

// The new canvas gets nothing from the old one; it must hide the labels from the paths stored in
// the page.
TEST_F(PhilCanvas, CommittedPathsAreShownAgainWhenReopened) {
    drag({{0, 0}, {1, 0}, {2, 0}});
    scene->removeChild(canvas);
    canvas = scene->addChild(std::make_unique<ZUBCanvasPhil>(game().page(), game().options()));
    canvas->updatePicture();
    EXPECT_FALSE(labelShown(0, 0));
    EXPECT_FALSE(labelShown(2, 0));
    EXPECT_TRUE(labelShown(0, 2));
}

}  // namespace
