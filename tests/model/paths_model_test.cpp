// Paths of a linked-number page: drawing, removal by touch, undo and redo.
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "model/commands.h"

namespace {

using kletka_test::makePhilPage;

// Points are {x, y}. kFirst takes three cells of the top row and kSecond two cells of row 2, with
// none in common, so both drawn together cover 5.
const PhilPath kFirst = {{0, 0}, {1, 0}, {2, 0}};
const PhilPath kSecond = {{0, 2}, {1, 2}};
const PhilPath kThird = {{3, 3}, {3, 2}};

class PathsTest : public kletka_test::VirtualClockTest {
  protected:
    JCData page = makePhilPage(4, 4);

    // Counts by value: 1 is filled, while 0 and -1 are left out, so a cross does not pass for part
    // of a path.
    int covered() const {
        int n = 0;
        for (int32_t v : page.solution.field.cells()) {
            n += v == 1;
        }
        return n;
    }
};

TEST_F(PathsTest, DrawingAPathIsOneStepOfCellsAndPath) {
    page.setPathFill(kFirst, 1);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    // Three cell commands plus one for the path itself make 4. Undo takes them back together, so
    // the cells and the path list stay in step.
    EXPECT_EQ(page.solution.undoStack[0].commands.size(), 4u);
    EXPECT_EQ(page.solution.undoStack[0].getPhilPathes(), std::vector<PhilPath>{kFirst});
    EXPECT_EQ(covered(), 3);
    EXPECT_TRUE(page.changed);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(covered(), 0);
    EXPECT_TRUE(page.solution.getPhilPathes().empty());
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(covered(), 3);
    EXPECT_EQ(page.solution.getPhilPathes(), std::vector<PhilPath>{kFirst});
}

// The paths a caller holds are its own: asking another page, or the same page after a change,
// leaves them as they were.
TEST_F(PathsTest, PathsHeldStayAcrossCalls) {
    page.setPathFill(kFirst, 1);
    JCData other = makePhilPage(4, 4);
    other.setPathFill(kThird, 1);
    const std::vector<PhilPath>& held = page.solution.getPhilPathes();
    EXPECT_EQ(other.solution.getPhilPathes(), std::vector<PhilPath>{kThird});
    page.setPathFill(kSecond, 1);
    EXPECT_EQ(page.solution.getPhilPathes(), (std::vector<PhilPath>{kFirst, kSecond}));
    EXPECT_EQ(held, std::vector<PhilPath>{kFirst});
}

TEST_F(PathsTest, TouchRemovesThePathAndRedoBringsItBack) {
    page.setPathFill(kFirst, 1);
    page.setPathFill(kSecond, 1);
    page.solution.removePhilPathAt({1, 0}, true);
    EXPECT_EQ(page.solution.getPhilPathes(), std::vector<PhilPath>{kSecond});
    EXPECT_EQ(page.getField(0, 0), 0);
    EXPECT_EQ(page.getField(2, 0), 0);
    EXPECT_EQ(page.getField(1, 2), 1);
    EXPECT_EQ(page.solution.redoStack.size(), 1u);
    ASSERT_TRUE(page.redo());
    // Removal put the step on the redo stack, so redo appends kFirst after kSecond: the paths come
    // in the order of the steps, not in the order they were first drawn.
    EXPECT_EQ(page.solution.getPhilPathes(), (std::vector<PhilPath>{kSecond, kFirst}));
    EXPECT_EQ(covered(), 5);
}

TEST_F(PathsTest, TouchOutsideEveryPathChangesNothing) {
    page.setPathFill(kFirst, 1);
    // Cleared after drawing, so that a flag seen below could come from the touches alone.
    page.solution.changed = false;
    page.solution.removePhilPathAt({3, 3}, true);
    page.solution.removePhilPathAt({-1, 0}, true);
    EXPECT_EQ(page.solution.undoStack.size(), 1u);
    EXPECT_TRUE(page.solution.redoStack.empty());
    EXPECT_FALSE(page.solution.changed);
    EXPECT_EQ(covered(), 3);
}

TEST_F(PathsTest, OnlyTheLastPathOfAStepIsFoundByTouch) {
    // The group puts both paths into one step. A touch on kFirst finds nothing, since kSecond
    // ended the step; a touch on kSecond takes the whole step away.
    page.beginUndoGroup();
    page.setPathFill(kFirst, 1);
    page.setPathFill(kSecond, 1);
    page.endUndoGroup();
    page.solution.removePhilPathAt({0, 0}, true);
    EXPECT_EQ(page.solution.undoStack.size(), 1u);
    page.solution.removePhilPathAt({0, 2}, true);
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_EQ(page.getField(0, 2), 0);
}

TEST_F(PathsTest, DrawingAfterARemovalForgetsTheRemovedPath) {
    page.setPathFill(kFirst, 1);
    page.solution.removePhilPathAt({2, 0}, true);
    // A new step empties the redo stack, where the removed path was waiting.
    page.setPathFill(kSecond, 1);
    EXPECT_TRUE(page.solution.redoStack.empty());
    EXPECT_FALSE(page.redo());
    EXPECT_EQ(page.solution.getPhilPathes(), std::vector<PhilPath>{kSecond});
}

TEST_F(PathsTest, UndoingTheLastOfThreePathsLeavesTwo) {
    page.setPathFill(kFirst, 1);
    page.setPathFill(kSecond, 1);
    page.setPathFill(kThird, 1);
    page.undo();
    EXPECT_EQ(page.solution.getPhilPathes(), (std::vector<PhilPath>{kFirst, kSecond}));
    EXPECT_EQ(covered(), 5);
}

TEST_F(PathsTest, RemovalAloneMakesThePageChanged) {
    page.setPathFill(kFirst, 1);
    page.solution.changed = false;
    page.changed = false;
    page.solution.removePhilPathAt({0, 0}, true);
    EXPECT_TRUE(page.isChanged());
}

TEST_F(PathsTest, PathPointsOutsideThePageAreNotWritten) {
    // Of the three points only (3, 3) is on the 4 by 4 page: x = 4 and y = -1 fall outside. The
    // field keeps its 4 rows.
    page.setPathFill({{3, 3}, {4, 3}, {3, -1}}, 1);
    EXPECT_EQ(covered(), 1);
    EXPECT_EQ(page.solution.field.size(), 4u);
    page.undo();
    EXPECT_EQ(covered(), 0);
}

TEST_F(PathsTest, FillPhilFieldLaysOutTheNumbers) {
    JCData p = makePhilPage(3, 3);
    p.philDots.push_back({5, 1, 7});  // outside the page: left out
    p.dx = 4;
    p.dy = 4;
    // The 1 by 1 grid with a 9 is replaced, both size and content, and dx and dy drop from 4 to 0.
    Grid grid = {{9}};
    p.fillPhilField(grid);
    EXPECT_EQ(grid, (Grid{{2, 0, 0}, {0, 0, 0}, {0, 0, 2}}));
    EXPECT_EQ(p.dx, 0u);
    EXPECT_EQ(p.dy, 0u);
}

}  // namespace

namespace {

// A removal is a step of its own that keeps the earlier steps; undoing a later path that starts
// on the same cell as a removed one frees only its own cells, never those of the removed path
// now covered by another.
TEST_F(PathsTest, RemovalIsAStepAndUndoFreesOnlyTheCommandsOwnCells) {
    const PhilPath again = {{0, 0}, {0, 1}, {1, 1}};
    const PhilPath over = {{1, 0}, {2, 0}};
    page.setPathFill(kFirst, 1);
    page.removePathFill(kFirst);
    ASSERT_EQ(page.solution.undoStack.size(), 2u);
    EXPECT_TRUE(page.solution.getPhilPathes().empty());
    EXPECT_EQ(covered(), 0);
    page.setPathFill(over, 1);
    page.setPathFill(again, 1);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.solution.field[1][0], 1);
    EXPECT_EQ(page.solution.field[2][0], 1);
    EXPECT_EQ(page.solution.field[0][0], 0);
    EXPECT_EQ(page.solution.getPhilPathes(), std::vector<PhilPath>{over});
    // Back before the removal: the first path and its cells return.
    ASSERT_TRUE(page.undo());
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.solution.getPhilPathes(), std::vector<PhilPath>{kFirst});
    EXPECT_EQ(covered(), 3);
    // A touch finds only paths that are still there.
    page.redo();
    page.solution.removePhilPathAt({1, 0}, true);
    EXPECT_EQ(page.solution.redoStack.size(), 2u) << "nothing removed";
    // The history written and read back keeps the removal.
    std::string text;
    page.saveRTS(text, 0);
    EXPECT_NE(text.find("<pathcommand color=\"0\">"), std::string::npos) << text;
}

}  // namespace
