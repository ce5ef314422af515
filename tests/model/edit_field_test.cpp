// Editing cells and clue marks of a page, and what each edit commits.
#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "model/commands.h"

namespace {

using kletka_test::makePage;

// Each test edits a page, then reads back its cells or clue marks, its undo history or its changed
// flags. Cells and marks share one command type: a mark has a negative coordinate, so clue index i
// of a row is x = -(i + 1) and of a column is y = -(i + 1). An edit that changes something becomes
// one undo step by itself, unless a group is open and collects the commands until it is ended or
// dropped. The AvoidUndo calls write cells without leaving a command.
const std::vector<std::string> kRows = {"11011", "10001", "00100", "01110", "11011"};

class EditTest : public kletka_test::VirtualClockTest {
  protected:
    JCData page = makePage(kRows);

    // Step 0 is the oldest one. ASSERT needs a function returning void, so EXPECT reports a wrong
    // count here, and at() or the reference cast throws if there is no such command. The result
    // refers into the undo stack, so read it before the next edit.
    const JCDotCommand& onlyCommand(size_t step = 0) {
        const auto& commands = page.solution.undoStack.at(step).commands;
        EXPECT_EQ(commands.size(), 1u);
        return dynamic_cast<const JCDotCommand&>(*commands.at(0));
    }
};

TEST_F(EditTest, SingleCellEditIsOneStep) {
    page.setFieldSingle(2, 3, 1);
    EXPECT_EQ(page.getField(2, 3), 1);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    const JCDotCommand& c = onlyCommand();
    EXPECT_EQ(c.x, 2);
    EXPECT_EQ(c.y, 3);
    EXPECT_EQ(c.value, 1);
    EXPECT_EQ(c.back, 0);
    EXPECT_TRUE(page.changed);
}

TEST_F(EditTest, NoOpEditStillCommitsButAddsNoStep) {
    // Written straight into the field, so neither a command nor a changed flag exists before the
    // edit under test.
    page.solution.field[2][3] = 1;
    page.setFieldSingle(2, 3, 1);
    EXPECT_TRUE(page.changed);
    EXPECT_TRUE(page.solution.changed);
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_TRUE(page.solution.group.commands.empty());
}

TEST_F(EditTest, CellOutsideThePageDoesNothingAtAll) {
    // Valid coordinates run from 0 to 4, so 5 is the first value outside in either direction.
    // Unlike an edit that changes nothing, this one must not even commit.
    page.setFieldSingle(5, 0, 1);
    page.setFieldSingle(0, 5, 1);
    EXPECT_FALSE(page.changed);
    EXPECT_FALSE(page.solution.changed);
    EXPECT_TRUE(page.solution.undoStack.empty());
}

TEST_F(EditTest, RectangleIsOneStepColumnByColumn) {
    // The rectangle is x, y, width, height: columns 1 to 2 and rows 2 to 4, which makes 6 cells.
    // The row runs fastest, so the second command is (1, 3) and not (2, 2).
    page.setFieldRect({1, 2, 2, 3}, -1);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    const auto& commands = page.solution.undoStack[0].commands;
    ASSERT_EQ(commands.size(), 6u);
    const auto& second = dynamic_cast<const JCDotCommand&>(*commands[1]);
    EXPECT_EQ(second.x, 1);
    EXPECT_EQ(second.y, 3);
    for (int x = 1; x <= 2; ++x) {
        for (int y = 2; y <= 4; ++y) {
            EXPECT_EQ(page.getField(x, y), -1);
        }
    }
}

TEST_F(EditTest, RectangleReachingPastThePageKeepsToThePage) {
    // Columns and rows 3 to 6 are asked for, but only 3 and 4 exist, which leaves 2 x 2 = 4
    // commands. The size checks make sure that the field was not grown to fit.
    page.setFieldRect({3, 3, 4, 4}, 1);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    EXPECT_EQ(page.solution.undoStack[0].commands.size(), 4u);
    EXPECT_EQ(page.solution.field.size(), 5u);
    EXPECT_EQ(page.solution.field[4].size(), 5u);
}

TEST_F(EditTest, RowMarkIsTheCellLeftOfTheGrid) {
    page.setMark(true, 4, 0, true);
    const JCDotCommand& c = onlyCommand();
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, 4);
    EXPECT_EQ(c.value, 1);
    EXPECT_EQ(c.back, 0);
    EXPECT_TRUE(page.getNumLine(true, 4).dots[0].marked);
    EXPECT_FALSE(page.getNumLine(true, 4).dots[1].marked);
}

TEST_F(EditTest, ColumnMarkIsTheCellAboveTheGrid) {
    page.setMark(false, 0, 1, true);
    const JCDotCommand& c = onlyCommand();
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, -2);
    EXPECT_TRUE(page.getNumLine(false, 0).dots[1].marked);
}

TEST_F(EditTest, MarksOfMissingLinesChangeNothing) {
    page.setMark(true, 5, 0, true);
    page.setMark(false, -1, 0, true);
    page.clearMarks(true, 9);
    EXPECT_TRUE(page.solution.undoStack.empty());
}

TEST_F(EditTest, TwoTogglesInOneGroupLeaveNoCommand) {
    page.beginUndoGroup();
    // For a mark the value -1 means toggle. The first call turns the mark on and records 1 over 0;
    // the second brings it back to 0, equal to the recorded old value, so the command is removed
    // while the group is still open.
    page.solution.addDotCommand(-1, 4, -1);
    ASSERT_EQ(page.solution.group.commands.size(), 1u);
    page.solution.addDotCommand(-1, 4, -1);
    EXPECT_TRUE(page.solution.group.commands.empty());
    page.endUndoGroup();
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_FALSE(page.getNumLine(true, 4).dots[0].marked);
}

TEST_F(EditTest, ClearMarksResetsEveryMarkOfTheLineInOneStep) {
    page.setMark(true, 0, 0, true);
    page.setMark(true, 0, 1, true);
    page.clearMarks(true, 0);
    // Two steps come from setting the marks, since no group is open, and the third holds both
    // resets in clue order.
    ASSERT_EQ(page.solution.undoStack.size(), 3u);
    const auto& commands = page.solution.undoStack[2].commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(dynamic_cast<const JCDotCommand&>(*commands[0]).x, -1);
    EXPECT_EQ(dynamic_cast<const JCDotCommand&>(*commands[1]).x, -2);
    EXPECT_FALSE(page.getNumLine(true, 0).dots[0].marked);
    EXPECT_FALSE(page.getNumLine(true, 0).dots[1].marked);
}

TEST_F(EditTest, DroppedGroupKeepsItsCellsWithoutAStep) {
    page.beginUndoGroup();
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, 1);
    EXPECT_TRUE(page.solution.undoStack.empty());
    // Dropping closes the group and discards its commands but does not revert them, so the two
    // cells stay filled and undo has nothing to take back.
    page.dropUndoGroup();
    EXPECT_FALSE(page.inUndoGroup);
    EXPECT_EQ(page.getField(0, 0), 1);
    EXPECT_EQ(page.getField(1, 0), 1);
    EXPECT_TRUE(page.solution.group.commands.empty());
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_FALSE(page.undo());
}

TEST_F(EditTest, ClearSolution) {
    struct Case {
        const char* name;
        int32_t last;  // the third step's value for cell (1, 0)
        size_t undo;
        size_t redo;
    };
    // The blank page must stay the last case, because the redo checks after the loop use the page
    // it leaves behind.
    for (const Case& c : {Case{"one filled cell", 1, 1, 0}, Case{"blank page", 0, 0, 3}}) {
        SCOPED_TRACE(c.name);
        page = makePage(kRows);
        page.setFieldSingle(1, 0, 1);
        page.setFieldSingle(1, 0, -1);
        page.setFieldSingle(1, 0, c.last);
        ASSERT_EQ(page.solution.undoStack.size(), 3u);
        page.clearSol();
        // With a filled cell the clearing itself is the one step left, in place of the three
        // before it. With nothing to clear, the three steps move to the redo stack instead,
        // ordered so that the oldest is redone first.
        EXPECT_EQ(page.solution.undoStack.size(), c.undo);
        EXPECT_EQ(page.solution.redoStack.size(), c.redo);
        EXPECT_EQ(page.getField(1, 0), 0);
    }
    // The blank page's former history is replayed from its first step.
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(1, 0), 1);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(1, 0), -1);
}

TEST_F(EditTest, ClearSolutionClearsCrossesColoursAndMarksAndUndoes) {
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, -1);
    page.setMark(false, 2, 0, true);
    page.setMark(true, 1, 1, true);
    page.clearSol();
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    // Two cells and two marks differ from blank, so the clearing step has 4 commands, and a single
    // undo restores them together.
    EXPECT_EQ(page.solution.undoStack[0].commands.size(), 4u);
    EXPECT_EQ(page.getField(0, 0), 0);
    EXPECT_EQ(page.getField(1, 0), 0);
    EXPECT_FALSE(page.getNumLine(false, 2).dots[0].marked);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.getField(0, 0), 1);
    EXPECT_EQ(page.getField(1, 0), -1);
    EXPECT_TRUE(page.getNumLine(false, 2).dots[0].marked);
    EXPECT_TRUE(page.getNumLine(true, 1).dots[1].marked);
}

TEST_F(EditTest, OpeningCellsCopiesTheAnswerWithoutARecord) {
    page.openSolAvoidUndo({{0, 0}, {2, 0}, {1, 3}});
    EXPECT_EQ(page.getField(0, 0), 1);
    EXPECT_EQ(page.getField(2, 0), 0);
    EXPECT_EQ(page.getField(1, 3), 1);
    EXPECT_FALSE(page.isChanged());
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_TRUE(page.solution.group.commands.empty());
}

TEST_F(EditTest, WritesWithoutRecordStayInsideThePage) {
    page.openSolAvoidUndo({{-1, 0}, {5, 5}, {0, 1}});
    // Values are paired with cells by position, and a cell outside the page still uses up its
    // value: (7, 7) takes the first 1, (4, 4) the second, and (3, 3) gets none.
    page.solution.setFieldAvoidUndo({{7, 7}, {4, 4}, {3, 3}}, {1, 1});
    EXPECT_EQ(page.getField(0, 1), 1);
    EXPECT_EQ(page.getField(4, 4), 1);
    EXPECT_EQ(page.getField(3, 3), 0);  // no value given for it
    EXPECT_EQ(page.solution.field.size(), 5u);
}

}  // namespace
