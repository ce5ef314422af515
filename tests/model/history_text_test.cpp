// The history of a page written as text and read back from XML.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "edit_fixture.h"
#include "model/commands.h"

namespace {

using kletka_test::kStart;
using kletka_test::makePage;

// 5 x 4 with two clue columns and three clue rows.
const std::vector<std::string> kRows = {"10101", "01010", "10101", "00000"};

// Gives the tests a fresh page under the virtual clock and a way to feed it history text. Saving
// goes through saveRTS, which appends to a string; loading parses a string and passes its root
// element to loadRTS. Only the history travels this way: cells and marks are not part of the text.
class HistoryTextTest : public kletka_test::VirtualClockTest {
  protected:
    JCData page = makePage(kRows);

    // ASSERT leaves only this helper when the text does not parse; the calling test runs on with
    // the page as it was.
    void load(JCData& into, const std::string& text) {
        ASSERT_TRUE(doc.load_string(text.c_str()));
        into.loadRTS(doc.first_child());
    }
    // Owns the parsed tree that the node given to loadRTS points into, and is replaced by the next
    // load.
    pugi::xml_document doc;
};

TEST_F(HistoryTextTest, OneCrossIsWrittenLineByLine) {
    ASSERT_EQ(page.dx, 3u);
    ASSERT_EQ(page.dy, 2u);
    // Without a base set beforehand, the first commit would take its own time as the base and the
    // step would be written with time 0 instead of 12.
    page.solution.timeBase = kStart;
    advanceSeconds(12);
    page.setFieldSingle(1, 2, -1);
    // Text already in the string must survive, since saveRTS adds to its end.
    std::string text = "<x>\n";
    page.saveRTS(text, 0);
    EXPECT_EQ(text,
              "<x>\n"
              "<page width=\"5\" height=\"4\" dx=\"3\" dy=\"2\" time=\"1600000000\" number=\"0\">\n"
              "<undo time=\"12\">\n"
              "<dotcommand x=\"1\" y=\"2\" color=\"-1\" back=\"0\" />\n"
              "</undo>\n"
              "</page>\n");
}

TEST_F(HistoryTextTest, UndoStepsComeFirstThenRedoStepsAndPaths) {
    page.setFieldSingle(0, 0, 1);
    page.setMark(true, 1, 0, true);
    page.solution.addPhilPath({{0, 3}, {1, 3}});
    // addPhilPath only puts the path into the open group of commands; this commit makes it a step
    // that undo can take back.
    page.commit();
    page.undo();
    page.undo();
    std::string text;
    page.saveRTS(text, 7);
    // Redo steps are written from the bottom of their stack: the path was undone first and comes
    // first, and the mark, which the next redo would apply, comes last.
    EXPECT_EQ(text,
              "<page width=\"5\" height=\"4\" dx=\"3\" dy=\"2\" time=\"1600000000\" number=\"7\">\n"
              "<undo time=\"0\">\n"
              "<dotcommand x=\"0\" y=\"0\" color=\"1\" back=\"0\" />\n"
              "</undo>\n"
              "<redo time=\"0\">\n"
              "<pathcommand color=\"1\">\n"
              "<dot x=\"0\" y=\"3\" />\n"
              "<dot x=\"1\" y=\"3\" />\n"
              "</pathcommand>\n"
              "</redo>\n"
              "<redo time=\"0\">\n"
              "<dotcommand x=\"-1\" y=\"1\" color=\"1\" back=\"0\" />\n"
              "</redo>\n"
              "</page>\n");
}

TEST_F(HistoryTextTest, SavedHistoryLoadsIntoAFreshPage) {
    page.setFieldSingle(0, 0, 1);
    advanceSeconds(5);
    // The group gives a step with a cell and a mark together, so the round trip also covers a step
    // of several commands.
    page.beginUndoGroup();
    page.setFieldSingle(1, 1, -1);
    page.setMark(false, 2, 1, true);
    page.endUndoGroup();
    advanceSeconds(5);
    page.setFieldSingle(4, 3, 1);
    page.undo();
    std::string first;
    page.saveRTS(first, 3);

    JCData fresh = makePage(kRows);
    fresh.solution.field = page.solution.field;  // cells come from the solution record
    fresh.solution.lines = page.solution.lines;
    load(fresh, first);
    // Loading must not count as an edit, or a page just opened would look unsaved.
    EXPECT_FALSE(fresh.solution.changed);
    ASSERT_EQ(fresh.solution.undoStack.size(), 2u);
    ASSERT_EQ(fresh.solution.redoStack.size(), 1u);
    EXPECT_EQ(fresh.solution.undoStack[1].time, 5);
    EXPECT_EQ(fresh.solution.redoStack[0].time, 10);
    std::string second;
    fresh.saveRTS(second, 3);
    EXPECT_EQ(second, first);

    // After this undo the redo stack holds the step for (4, 3) below the group, so the first redo
    // brings back the group and the second fills (4, 3).
    ASSERT_TRUE(fresh.undo());
    EXPECT_EQ(fresh.getField(1, 1), 0);
    EXPECT_FALSE(fresh.getNumLine(false, 2).dots[1].marked);
    ASSERT_TRUE(fresh.redo());
    ASSERT_TRUE(fresh.redo());
    EXPECT_EQ(fresh.getField(4, 3), 1);
    EXPECT_EQ(fresh.getField(1, 1), -1);
    EXPECT_TRUE(fresh.getNumLine(false, 2).dots[1].marked);
}

TEST_F(HistoryTextTest, AnyElementOtherThanUndoIsARedoStep) {
    // The elements are mixed on purpose: document order matters only within a stack, so the undo
    // step between the two others still lands alone on the undo stack.
    load(page,
         "<page time=\"77\"><redo time=\"9\"><dotcommand x=\"1\" y=\"2\" color=\"-1\" back=\"0\"/>"
         "</redo><undo time=\"4\"><dotcommand x=\"0\" y=\"0\" color=\"2\"/></undo>"
         "<later time=\"3\"><dotcommand x=\"4\" y=\"3\" color=\"1\"/></later></page>");
    EXPECT_EQ(page.solution.timeBase, 77);
    ASSERT_EQ(page.solution.undoStack.size(), 1u);
    ASSERT_EQ(page.solution.redoStack.size(), 2u);
    EXPECT_EQ(page.solution.undoStack[0].time, 4);
    EXPECT_EQ(page.solution.redoStack[0].time, 9);
    EXPECT_EQ(page.getField(1, 2), 0);  // loading applies nothing

    ASSERT_TRUE(page.redo());  // the last redo element first
    EXPECT_EQ(page.getField(4, 3), 1);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(1, 2), -1);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.getField(1, 2), 0);
}

TEST_F(HistoryTextTest, LoadingReplacesTheHistory) {
    // Two edits and one undo leave a step on either stack, so both have something to lose when the
    // empty page element is loaded.
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, 1);
    page.undo();
    load(page, "<page/>");
    EXPECT_TRUE(page.solution.undoStack.empty());
    EXPECT_TRUE(page.solution.redoStack.empty());
    EXPECT_EQ(page.solution.timeBase, 0);
    EXPECT_FALSE(page.solution.changed);
}

TEST_F(HistoryTextTest, CommandsNamingAnythingOutsideThePageAreDropped) {
    struct Case {
        const char* command;
        bool kept;
    };
    // The page has columns 0 to 4 and rows 0 to 3. A mark is kept if its row or column exists,
    // even when its clue position is far outside, as with y = -9 where there are two clue rows. A
    // path is dropped whole if one of its dots is not a cell, or if it has no dots.
    const Case cases[] = {
        {"<dotcommand x=\"4\" y=\"3\" color=\"1\"/>", true},
        {"<dotcommand x=\"5\" y=\"0\" color=\"1\"/>", false},
        {"<dotcommand x=\"0\" y=\"4\" color=\"1\"/>", false},
        {"<dotcommand x=\"-1\" y=\"3\" color=\"1\"/>", true},    // row mark
        {"<dotcommand x=\"-1\" y=\"4\" color=\"1\"/>", false},   // no such row
        {"<dotcommand x=\"4\" y=\"-9\" color=\"1\"/>", true},    // clue outside: harmless
        {"<dotcommand x=\"5\" y=\"-1\" color=\"1\"/>", false},   // no such column
        {"<dotcommand x=\"-1\" y=\"-1\" color=\"1\"/>", false},  // neither cell nor mark
        {"<dotcommand x=\"-2147483648\" y=\"0\" color=\"-1\"/>", true},
        {"<pathcommand color=\"1\"><dot x=\"0\" y=\"0\"/><dot x=\"4\" y=\"3\"/></pathcommand>",
         true},
        {"<pathcommand color=\"1\"><dot x=\"0\" y=\"0\"/><dot x=\"5\" y=\"3\"/></pathcommand>",
         false},
        {"<pathcommand color=\"1\"><dot x=\"0\" y=\"-1\"/></pathcommand>", false},
        {"<pathcommand color=\"1\"></pathcommand>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        JCData p = makePage(kRows);
        const Grid before = p.solution.field;
        // The command is placed twice: beside a valid one in the undo step, which therefore
        // survives with 1 or 2 commands, and alone in the redo step, which disappears when the
        // command is dropped.
        load(p, std::string("<page><undo time=\"1\">") + c.command +
                    "<dotcommand x=\"2\" y=\"2\" color=\"1\"/></undo><redo>" + c.command +
                    "</redo></page>");
        ASSERT_EQ(p.solution.undoStack.size(), 1u);
        EXPECT_EQ(p.solution.undoStack[0].commands.size(), c.kept ? 2u : 1u);
        EXPECT_EQ(p.solution.redoStack.size(), c.kept ? 1u : 0u);  // empty steps go
        // Walking to the end of the redo steps and then back through the undo steps runs the kept
        // commands; a coordinate handled wrongly would show up as a changed field or a crash.
        while (p.redo()) {
        }
        while (p.undo()) {
        }
        EXPECT_EQ(p.solution.field, before);
    }
}

}  // namespace
