// Undo groups, undo and redo, and the solving time of each step.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "edit_fixture.h"
#include "model/commands.h"

namespace {

using kletka_test::kStart;
using kletka_test::makePage;

// Covers how commands gather in a group, how steps move between the undo and redo stacks, and how
// solving time is counted. Within a group there is at most one command per address: a later change
// updates its value but keeps its first old value, and the command goes when the two are equal.
// Undo writes the old values and redo the recorded new ones. A step's time is the number of
// seconds since timeBase, which the first commit sets and the saved text carries along.
const std::vector<std::string> kRows = {"1101", "1001", "0110"};

class HistoryTest : public kletka_test::VirtualClockTest {
  protected:
    JCData page = makePage(kRows);
};

TEST_F(HistoryTest, ChangeAndChangeBackInOneGroupAddsNoStep) {
    page.beginUndoGroup();
    page.setFieldSingle(1, 1, 2);
    page.setFieldSingle(2, 1, 1);
    EXPECT_EQ(page.solution.group.commands.size(), 2u);
    // Back to the value from before the group, so the command for (1, 1) goes and only the one for
    // (2, 1) remains.
    page.setFieldSingle(1, 1, 0);
    ASSERT_EQ(page.solution.group.commands.size(), 1u);
    // A later change of an address merges into the first command of the group.
    page.setFieldSingle(2, 1, -1);
    ASSERT_EQ(page.solution.group.commands.size(), 1u);
    const auto& c = dynamic_cast<const JCDotCommand&>(*page.solution.group.commands[0]);
    EXPECT_EQ(c.value, -1);
    // Still 0 and not the intermediate 1, because undo has to return to the state before the
    // group.
    EXPECT_EQ(c.back, 0);
    page.setFieldSingle(2, 1, 0);
    EXPECT_TRUE(page.solution.undoStack.empty());
    page.endUndoGroup();
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_TRUE(page.changed);
}

TEST_F(HistoryTest, MergingKeepsTheOtherAddressesOfALargeGroup) {
    page.beginUndoGroup();
    // Fills 4 x 3 = 12 cells column by column, so the command for (x, y) stands at position 3 * x
    // + y: (0, 1) at 1, (0, 2) at 2 and (3, 2) at 11.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            page.setFieldSingle(x, y, 1);
        }
    }
    page.setFieldSingle(0, 1, 0);  // the second command leaves the group
    page.setFieldSingle(3, 2, 2);  // the last one changes its value
    // Removing position 1 moved this command from 2 to 1 and the last one from 11 to 10. If the
    // group remembered old positions, this edit would change the wrong command.
    page.setFieldSingle(0, 2, -1);
    page.endUndoGroup();
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    const auto& commands = page.solution.undoStack[0].commands;
    ASSERT_EQ(commands.size(), 11u);
    EXPECT_EQ(dynamic_cast<const JCDotCommand&>(*commands[1]).y, 2);
    EXPECT_EQ(dynamic_cast<const JCDotCommand&>(*commands[1]).value, -1);
    EXPECT_EQ(dynamic_cast<const JCDotCommand&>(*commands[10]).value, 2);
    ASSERT_TRUE(page.undo());
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(page.getField(x, y), 0);
        }
    }
}

TEST_F(HistoryTest, ToggledMarkRecordsItsConcreteValue) {
    // -1 asks for a toggle, but the command stores the outcome: 1 over 0 the first time, 0 over 1
    // the second.
    page.solution.addDotCommand(-1, 0, -1);
    page.commit();
    page.solution.addDotCommand(-1, 0, -1);
    page.commit();
    ASSERT_EQ(page.solution.undoStack.size(), 2u);
    const auto& on = dynamic_cast<const JCDotCommand&>(*page.solution.undoStack[0].commands[0]);
    const auto& off = dynamic_cast<const JCDotCommand&>(*page.solution.undoStack[1].commands[0]);
    EXPECT_EQ(on.value, 1);
    EXPECT_EQ(on.back, 0);
    EXPECT_EQ(off.value, 0);
    EXPECT_EQ(off.back, 1);
    EXPECT_FALSE(page.getNumLine(true, 0).dots[0].marked);
    page.undo();
    page.undo();
    EXPECT_FALSE(page.getNumLine(true, 0).dots[0].marked);
    // Redo sets the recorded value, not another toggle.
    page.solution.lines[1][0].dots[0].marked = true;
    // The mark was just set by hand, so a toggle would switch it off here; writing the recorded 1
    // leaves it on.
    page.redo();
    EXPECT_TRUE(page.getNumLine(true, 0).dots[0].marked);
    page.redo();
    EXPECT_FALSE(page.getNumLine(true, 0).dots[0].marked);
}

TEST_F(HistoryTest, UndoAndRedoWalkTheStepsInOrder) {
    // With nothing to walk, both calls return false and must not mark the page as changed.
    EXPECT_FALSE(page.undo());
    EXPECT_FALSE(page.redo());
    EXPECT_FALSE(page.changed);
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, 1);
    page.setFieldSingle(0, 0, -1);
    ASSERT_TRUE(page.undo());
    // The third step overwrote a filled cell, so undoing it gives 1 again and not a blank cell.
    EXPECT_EQ(page.getField(0, 0), 1);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.getField(1, 0), 0);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(1, 0), 1);
    EXPECT_EQ(page.getField(0, 0), 1);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(0, 0), -1);
    EXPECT_FALSE(page.redo());
}

TEST_F(HistoryTest, NewEditAfterUndoDropsTheRedoSteps) {
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, 1);
    page.setFieldSingle(2, 0, 1);
    page.undo();
    page.undo();
    // One step is left after the two undos, and this edit adds the second. The undone steps can no
    // longer follow from the new state, so they are discarded.
    page.setFieldSingle(3, 2, -1);
    EXPECT_TRUE(page.solution.redoStack.empty());
    EXPECT_EQ(page.solution.undoStack.size(), 2u);
    EXPECT_FALSE(page.redo());
}

TEST_F(HistoryTest, StepTimeCountsFromTheFirstCommit) {
    page.setFieldSingle(3, 2, 1);  // sets the time base
    advanceSeconds(30);
    page.setFieldSingle(0, 0, 1);
    EXPECT_EQ(page.solution.timeBase, kStart);
    EXPECT_EQ(page.solution.undoStack[0].time, 0);
    EXPECT_EQ(page.solution.undoStack[1].time, 30);
}

TEST_F(HistoryTest, SolvingTimeGoesOnWhileTheAppIsClosed) {
    page.setFieldSingle(0, 0, 1);
    advanceSeconds(30);
    page.setFieldSingle(1, 0, 1);
    std::string text;
    page.saveRTS(text, 0);
    // Saving the history clears the solution's changed flag.
    EXPECT_FALSE(page.solution.changed);

    advanceSeconds(3600);
    JCData reopened = makePage(kRows);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    // Loads the history only; the cells of the reopened page stay blank, which does not matter for
    // the times checked here.
    reopened.loadRTS(doc.first_child());
    EXPECT_EQ(reopened.solution.timeBase, kStart);
    ASSERT_EQ(reopened.solution.undoStack.size(), 2u);
    EXPECT_EQ(reopened.solution.undoStack[1].time, 30);
    reopened.setFieldSingle(2, 0, 1);
    // The base from the text is kept, so the closed hour counts: 30 + 3600 = 3630.
    EXPECT_EQ(reopened.solution.undoStack[2].time, 3630);
}

TEST_F(HistoryTest, TimeBaseOfAnUnsetClockContinuesFromTheNewestStep) {
    const std::string dot = "<dotcommand x=\"0\" y=\"0\" color=\"1\" back=\"0\" />\n";
    struct Case {
        const char* name;
        std::string steps;
        int64_t elapsed;  // solving seconds of the newest step
    };
    // In the second case the newest step is the first redo element, since the last one is redone
    // next: the order of solving is 40, 50, 70. Taking the top of either stack would give 50 or 40
    // instead of 70.
    const Case cases[] = {
        {"only undo steps",
         "<undo time=\"40\">" + dot + "</undo><undo time=\"70\">" + dot + "</undo>", 70},
        {"undone steps",
         "<undo time=\"40\">" + dot + "</undo><redo time=\"70\">" + dot +
             "</redo><redo time=\"50\">" + dot + "</redo>",
         70},
        {"no steps", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JCData p = makePage(kRows);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(("<page time=\"0\">" + c.steps + "</page>").c_str()));
        p.loadRTS(doc.first_child());
        std::string out;
        // Saving fills in a base of 0 by counting back from the current time: with 70 seconds
        // solved it becomes kStart - 70, so later steps go on from 70. Without steps it is simply
        // the current time.
        p.saveRTS(out, 0);
        EXPECT_EQ(p.solution.timeBase, kStart - c.elapsed);
    }
}

}  // namespace
