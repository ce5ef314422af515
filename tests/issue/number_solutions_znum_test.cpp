// znum history and znum dump --solution --history on the saved work of a small issue.
#include <gtest/gtest.h>

#include "../model/edit_fixture.h"
#include "issue/jc_number.h"
#include "issue_test_util.h"
#include "issue_writer.h"

namespace {

using kletka_test::makePage;
using kletka_test::makePhilPage;

// Checks the znum command line against work saved by a real issue object. SetUp packs two pages,
// loads them, makes edits at known seconds and saves, so each test starts with issue, solution and
// history files on disk. The tests run znum on those paths and compare its exit status and output.
// The times and cells in the expected JSON follow from the SetUp edits, so the two change
// together.
class ZnumSavedWork : public kletka_test::VirtualClockTest {
  protected:
    // A real-time issue of a nonogram page and a linked-number page, opened, solved a little
    // and saved.
    void SetUp() override {
        VirtualClockTest::SetUp();
        std::vector<JCData> pages = {makePage({"110", "011"}), makePhilPage(3, 2)};
        for (JCData& page : pages) {
            // Without real-time pages saveSol() would write no history file for the tests to read.
            page.realtime = true;
        }
        std::string packed, error;
        ASSERT_TRUE(kimport::buildIssue(pages, {"Т", "2026"}, packed, error)) << error;
        dir_.writeRaw("12-5.znum", packed);

        ASSERT_EQ(number_.LoadFile("12-5"), JCNumber::kLoaded);
        number_.loadSol(false);
        JCData& grid = number_.pages[0];
        grid.setFieldSingle(0, 0, 1);
        advanceSeconds(20);
        grid.setMark(true, 1, 0, true);
        advanceSeconds(5);
        grid.setFieldSingle(2, 1, -1);
        // The undone edit, made at second 20 + 5 = 25, moves to the redo stack, so the dump has
        // both lists to show.
        grid.undo();
        grid.answer = "ДА";
        JCData& phil = number_.pages[1];
        phil.solution.addPhilPath({{0, 0}, {1, 0}});
        // Each page counts from its own first step, so this path is dumped at time 0, not 25.
        phil.commit();
        ASSERT_TRUE(number_.saveSol());
    }

    // Declared before number_ and so destroyed after it: a changed issue may save when it goes,
    // and needs the directory then.
    issue_test::DataDir dir_{environment, "numsol_znum"};
    JCNumber number_;
};

TEST_F(ZnumSavedWork, HistoryPrintsTheDecodedDocument) {
    int status = 0;
    const std::string out = issue_test::runZnum(" history " + number_.historyPath(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, JCNumber::readHistoryFile(number_.historyPath()));
    EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n", 0), 0u) << out;

    issue_test::runZnum(" history " + dir_.path("12-5.znum") + " 2>/dev/null", &status);
    EXPECT_EQ(WEXITSTATUS(status), 1);  // not a history file
}

TEST_F(ZnumSavedWork, DumpAddsSolutionAndHistoryOfEveryPage) {
    const std::string issue = dir_.path("12-5.znum");
    // The plain document serves as well as the scrambled file.
    const std::string plain = dir_.path("history.xml");
    // A byte order mark and an empty line precede the XML declaration, and dump must still read
    // the history.
    dir_.writeRaw("history.xml", "\xEF\xBB\xBF\n" + number_.historyDocument());
    for (const std::string& history : {number_.historyPath(), plain}) {
        int status = 0;
        const std::string out = issue_test::runZnum(
            " dump " + issue + " --solution " + number_.solutionPath + " --history " + history,
            &status);
        EXPECT_EQ(status, 0) << history;
        const std::string gridSolution =
            R"("philDots":[],"solution":{"cells":[[1,0,0],[0,0,0]],)"
            R"("rowMarks":[[false],[true]],"columnMarks":[[false],[false],[false]],)"
            R"("answer":"ДА","paths":[]},)";
        // A mark on row 1 is a dot with x = -1, outside the cells.
        const std::string gridHistory =
            R"("undo":[{"time":0,"commands":[{"type":"dot","x":0,"y":0,"color":1,"back":0}]},)"
            R"({"time":20,"commands":[{"type":"dot","x":-1,"y":1,"color":1,"back":0}]}],)"
            R"("redo":[{"time":25,"commands":[{"type":"dot","x":2,"y":1,"color":-1,"back":0}]}]})";
        const std::string philPart =
            R"("answer":"","paths":[[[0,0],[1,0]]]},"undo":[{"time":0,"commands":[)"
            R"({"type":"path","color":1,"points":[[0,0],[1,0]]}]}],"redo":[]}]})";
        EXPECT_NE(out.find(gridSolution + gridHistory), std::string::npos) << out;
        EXPECT_NE(out.find(philPart), std::string::npos) << out;
    }

    int status = 0;
    // A solution file named on the command line must exist, whereas loadSol() takes a missing one
    // as nothing solved.
    issue_test::runZnum(" dump " + issue + " --solution " + dir_.path("none.zjs") + " 2>/dev/null",
                        &status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
