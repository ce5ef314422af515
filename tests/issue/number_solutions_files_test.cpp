// The solution file and the real-time history file of an open issue: names, when they are
// written, what comes back from disk, and saves that fail half way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "../model/edit_fixture.h"
#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/jc_number.h"
#include "issue_test_util.h"
#include "model/commands.h"
#include "platform/base/atomic_file.h"
#include "settings/jc_options.h"
#include "support/file_text.h"
#include "support/private_dir.h"

namespace {

namespace fs = std::filesystem;
using kletka_test::kStart;
using kletka_test::makePage;
using kletka_test::makePhilPage;

// Checks the solution file and the history file that JCNumber keeps beside an issue. loadSol
// settles the file names from the path and the first page and reads back what is there; saveSol
// writes the pages and, for a real-time issue, their undo and redo steps. The tests change pages
// under a virtual clock, save, and open the same files in a second JCNumber to see what comes
// back. The last test swaps the rename step of AtomicFile to make saves fail at chosen points.
// Path and pages must be set before loadSol is called.
std::vector<int64_t> stepTimes(const std::vector<JCDo::UndoGroup>& steps) {
    std::vector<int64_t> times;
    for (const auto& step : steps) {
        times.push_back(step.time);
    }
    return times;
}

class NumberFiles : public kletka_test::VirtualClockTest {
  protected:
    NumberFiles()
        : dir_(environment, std::string("numsol_") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // The issue «12-5» of two small pages, its solutions read from disk as the page list
    // does.
    void open(JCNumber& number, bool realtime = false) const {
        number.path = dir_.path("12-5.znum");
        number.pages = {makePage({"110", "011"}), makePage({"10", "01", "11"})};
        for (JCData& page : number.pages) {
            page.realtime = realtime;
        }
        number.curPage = &number.pages.front();
        number.loadSol(false);
    }

    issue_test::DataDir dir_;
};

TEST_F(NumberFiles, SolutionFileNameFollowsFirstPageAndTheWayOfPlaying) {
    const struct {
        bool phil;
        bool xa3a;
        bool playX3;
        const char* file;
    } cases[] = {
        {false, false, false, "12-5.zjs"},
        {false, true, false, "12-5.xjs"},
        {false, true, true, "12-5.zjs"},
        {true, true, false, "12-5.zjs"},
    };
    // Of these four cases xjs goes to the one whose first page has xa3aPable, is not a
    // linked-number page and is not played as X3. The history name is the whole solution name with
    // .rt added.
    for (const auto& c : cases) {
        JCNumber number;
        number.path = dir_.path("12-5.znum");
        number.pages = {c.phil ? makePhilPage(3, 3) : makePage({"11"}), makePage({"1"})};
        number.pages[0].xa3aPable = c.xa3a;
        number.loadSol(c.playX3);
        EXPECT_EQ(number.solutionPath, dir_.path(c.file)) << c.file;
        EXPECT_EQ(number.historyPath(), dir_.path(std::string(c.file) + ".rt"));
    }

    JCNumber bare;
    bare.path = "issue";
    // With no dot in the path there is no stem to keep, so the extension alone becomes the
    // solution path.
    bare.setSolutionExtension("zjs");
    EXPECT_EQ(bare.solutionPath, "zjs");
    bare.solutionPath.clear();  // nothing to save at its end
}

TEST_F(NumberFiles, NothingWrittenUntilChangedThenTheWholeFileEverySave) {
    JCNumber number;
    open(number);
    EXPECT_TRUE(number.saveSol());
    EXPECT_FALSE(fs::exists(number.solutionPath));

    // Just the second page changes, yet the file must hold both pages, one after the other as
    // writeSolTo gives them.
    number.pages[1].setFieldSingle(1, 0, 1);
    EXPECT_TRUE(number.saveSol());
    std::ostringstream expected;
    for (const JCData& page : number.pages) {
        page.writeSolTo(expected);
    }
    EXPECT_EQ(test_support::fileText(number.solutionPath), expected.str());

    // A page changed once stays changed: a later save writes the file again, whole.
    fs::remove(number.solutionPath);
    EXPECT_TRUE(number.saveSol());
    EXPECT_EQ(test_support::fileText(number.solutionPath), expected.str());
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryPath(number.solutionPath)));
    EXPECT_FALSE(fs::exists(number.historyPath()));  // not a real-time issue
}

TEST_F(NumberFiles, SolutionsComeBackInAFreshIssue) {
    {
        JCNumber number;
        open(number);
        number.pages[0].setFieldSingle(0, 0, 1);
        number.pages[0].setFieldSingle(2, 0, -1);
        number.pages[0].setMark(true, 1, 0, true);
        number.pages[1].answer = "КОТ";
        ASSERT_TRUE(number.saveSol());
    }
    JCNumber fresh;
    open(fresh);
    const JCData& page = fresh.pages[0];
    EXPECT_EQ(page.getField(0, 0), 1);
    EXPECT_EQ(page.getField(1, 0), 0);
    EXPECT_EQ(page.getField(2, 0), -1);
    // The first argument true picks rows: the mark was set on the first clue of row 1, and row 0
    // must stay unmarked.
    EXPECT_TRUE(page.getNumLine(true, 1).dot(0).marked);
    EXPECT_FALSE(page.getNumLine(true, 0).dot(0).marked);
    EXPECT_EQ(fresh.pages[1].answer, "КОТ");
    // Reading solutions back does not count as a change of the page.
    EXPECT_FALSE(page.isChanged());
}

TEST_F(NumberFiles, RealTimeStepsComeBackWithTheirTimes) {
    {
        JCNumber number;
        open(number, true);
        JCData& page = number.pages[0];
        page.setFieldSingle(0, 0, 1);
        // The clock gives the three steps of this page the times 0, 30 and 45, counted from its
        // first step. undo then moves the last one to the redo stack, where it keeps its 45.
        advanceSeconds(30);
        page.setFieldSingle(1, 0, 1);
        advanceSeconds(15);
        page.setFieldSingle(2, 0, -1);
        ASSERT_TRUE(page.undo());
        advanceSeconds(10);
        // The second page counts from its own first step, not from the opening: its base is
        // 1600000000 + 30 + 15 + 10 = 1600000055, and this step has time 0.
        number.pages[1].setMark(false, 0, 0, true);
        ASSERT_TRUE(number.saveSol());

        // The file is scrambled; decoded it is the document of both pages.
        const std::string raw = test_support::fileText(number.historyPath());
        ASSERT_FALSE(raw.empty());
        EXPECT_NE(raw[0], '<');
        const std::string text = JCNumber::readHistoryFile(number.historyPath());
        EXPECT_EQ(
            text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n<page width=\"3\" "
                       "height=\"2\" dx=\"1\" dy=\"1\" time=\"1600000000\" number=\"0\">\n",
                       0),
            0u)
            << text;
        EXPECT_NE(text.find("<page width=\"2\" height=\"3\" dx=\"1\" dy=\"2\" time=\"1600000055\" "
                            "number=\"1\">\n"),
                  std::string::npos);
        // 17 is the length of the two closing lines, 8 and 9 characters with their line ends.
        EXPECT_EQ(text.substr(text.size() - 17), "</page>\n</pages>\n");
    }

    advanceSeconds(3600);  // the app is closed for an hour
    JCNumber fresh;
    open(fresh, true);
    JCData& page = fresh.pages[0];
    EXPECT_EQ(page.solution.timeBase, kStart);
    EXPECT_EQ(stepTimes(page.solution.undoStack), (std::vector<int64_t>{0, 30}));
    EXPECT_EQ(stepTimes(page.solution.redoStack), (std::vector<int64_t>{45}));
    EXPECT_EQ(stepTimes(fresh.pages[1].solution.undoStack), (std::vector<int64_t>{0}));
    EXPECT_EQ(page.getField(1, 0), 1);  // cells come from the solution file
    EXPECT_EQ(page.getField(2, 0), 0);
    ASSERT_TRUE(page.redo());
    EXPECT_EQ(page.getField(2, 0), -1);
    ASSERT_TRUE(page.undo());
    EXPECT_EQ(page.getField(2, 0), 0);
    page.setFieldSingle(2, 1, 1);  // the solving clock ran on while the app was closed
    // 30 + 15 + 10 + 3600 = 3655 seconds since timeBase, which came from the file and was not set
    // anew on opening.
    EXPECT_EQ(page.solution.undoStack.back().time, 3655);
}

TEST_F(NumberFiles, HistoryElementsNamingNoPageAreSkipped) {
    JCNumber number;
    open(number, true);
    const std::string step =
        "<undo time=\"7\">\n<dotcommand x=\"0\" y=\"0\" color=\"1\" back=\"0\" />\n"
        "</undo>\n";
    std::string doc = "<?xml version=\"1.0\"?>\n<pages>\n";
    // With two pages the valid numbers are 0 and 1. The last value is 2 to the power 64: a parser
    // that wrapped round would read it as 0 and give the step to the first page, which is checked
    // to stay empty.
    for (const char* attribute :
         {"number=\"2\"", "number=\"-1\"", "number=\"x\"", "", "number=\"18446744073709551616\""}) {
        doc += std::string("<page ") + attribute + ">\n" + step + "</page>\n";
    }
    doc += "<page time=\"5\" number=\"1\">\n" + step + "</page>\n</pages>\n";
    ASSERT_TRUE(EncryptedStreams::Write(number.historyPath(), build_settings::kRealTimeSeed,
                                        doc.data(), doc.size()));
    number.loadSol(false);
    EXPECT_TRUE(number.pages[0].solution.undoStack.empty());
    EXPECT_EQ(stepTimes(number.pages[1].solution.undoStack), (std::vector<int64_t>{7}));
    EXPECT_EQ(number.pages[1].solution.timeBase, 5);

    // A damaged file gives no histories and leaves the solutions alone.
    number.pages[0].setFieldSingle(0, 0, 1);
    ASSERT_TRUE(number.saveSol());
    std::string raw = test_support::fileText(number.historyPath());
    // Keeps the first two bytes and replaces the rest. The temporary stream closes at the end of
    // the statement, so the bytes are in the file before `fresh` reads it.
    std::ofstream(number.historyPath(), std::ios::binary) << raw.substr(0, 2) << "garbage";
    JCNumber fresh;
    open(fresh, true);
    EXPECT_EQ(fresh.pages[0].getField(0, 0), 1);
    EXPECT_TRUE(fresh.pages[1].solution.undoStack.empty());
}

// Undo and redo outlive a restart on pages not solved in real time: the undo file beside the
// solution file brings back every step, undone ones included, of cells, marks and paths.
TEST_F(NumberFiles, UndoAndRedoOutliveARestart) {
    auto openBoth = [this](JCNumber& number) {
        number.path = dir_.path("12-5.znum");
        number.pages = {makePage({"110", "011"}), makePhilPage(4, 4)};
        number.curPage = &number.pages.front();
        return number.loadSol(false);
    };
    {
        JCNumber number;
        openBoth(number);
        JCData& cells = number.pages[0];
        cells.setFieldSingle(0, 0, 1);
        cells.setFieldSingle(1, 0, -1);
        cells.setMark(true, 1, 0, true);
        ASSERT_TRUE(cells.undo());  // the mark
        JCData& paths = number.pages[1];
        paths.setPathFill({{0, 0}, {1, 0}}, 1);
        paths.setPathFill({{3, 3}, {3, 2}}, 1);
        ASSERT_TRUE(paths.undo());  // the second path
        ASSERT_TRUE(number.saveSol());
        EXPECT_TRUE(fs::exists(number.undoPath()));
        EXPECT_FALSE(fs::exists(number.historyPath()));
        number.solutionPath.clear();
    }
    JCNumber fresh;
    EXPECT_TRUE(openBoth(fresh).empty());
    JCData& cells = fresh.pages[0];
    EXPECT_EQ(cells.solution.undoStack.size(), 2u);
    EXPECT_EQ(cells.solution.redoStack.size(), 1u);
    ASSERT_TRUE(cells.redo());
    EXPECT_TRUE(cells.getNumLine(true, 1).dot(0).marked);
    ASSERT_TRUE(cells.undo());
    ASSERT_TRUE(cells.undo());
    EXPECT_EQ(cells.getField(1, 0), 0);
    EXPECT_EQ(cells.getField(0, 0), 1);
    ASSERT_TRUE(cells.undo());
    EXPECT_EQ(cells.getField(0, 0), 0);
    EXPECT_FALSE(cells.undo());
    JCData& paths = fresh.pages[1];
    EXPECT_EQ(paths.solution.undoStack.size(), 1u);
    ASSERT_TRUE(paths.redo());
    EXPECT_EQ(paths.solution.getPhilPathes().size(), 2u);
    EXPECT_EQ(paths.getField(3, 2), 1);
    fresh.solutionPath.clear();
}

// The undo file is written after the solution file; when the two disagree (a crash between
// them, or files put back by hand) a history that does not replay onto the cells read is
// dropped, never applied. A damaged or missing one gives no history; the cells stay.
TEST_F(NumberFiles, AnUndoFileThatDoesNotReplayOntoTheSolutionsIsDropped) {
    std::string solution1, undo1, solution2, undo2;
    {
        JCNumber number;
        open(number);
        JCData& page = number.pages[0];
        page.setFieldSingle(0, 0, 1);
        page.setFieldSingle(1, 0, 1);
        ASSERT_TRUE(number.saveSol());
        solution1 = test_support::fileText(number.solutionPath);
        undo1 = test_support::fileText(number.undoPath());
        page.setFieldSingle(1, 0, -1);  // a cell the first history set
        ASSERT_TRUE(number.saveSol());
        solution2 = test_support::fileText(number.solutionPath);
        undo2 = test_support::fileText(number.undoPath());
        number.solutionPath.clear();
    }
    const struct {
        const char* name;
        const std::string& solution;
        std::string undo;
        int32_t cell;  // (1, 0) as read
        size_t steps;  // of page 0
    } cases[] = {
        {"both of one save", solution2, undo2, -1, 3},
        {"a history older than the solutions", solution2, undo1, -1, 0},
        {"a history newer than the solutions", solution1, undo2, 1, 0},
        {"a damaged history", solution2, undo2.substr(0, 6) + "garbage", -1, 0},
        {"no history", solution2, "", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JCNumber probe;
        probe.path = dir_.path("12-5.znum");
        probe.setSolutionExtension("zjs");
        std::ofstream(probe.solutionPath, std::ios::binary) << c.solution;
        fs::remove(probe.undoPath());
        if (!c.undo.empty()) {
            std::ofstream(probe.undoPath(), std::ios::binary) << c.undo;
        }
        probe.solutionPath.clear();
        JCNumber number;
        open(number);
        const JCData& page = number.pages[0];
        EXPECT_EQ(page.getField(1, 0), c.cell);
        EXPECT_EQ(page.getField(0, 0), 1);
        EXPECT_EQ(page.solution.undoStack.size(), c.steps);
        EXPECT_TRUE(page.solution.redoStack.empty());
        number.solutionPath.clear();
    }
}

// The undo file stays within its limit: the oldest steps go, the newest stay and replay.
TEST_F(NumberFiles, UndoFileAtItsLimitKeepsTheNewestSteps) {
    {
        JCNumber number;
        number.setHistoryLimit(4000);
        open(number);
        JCData& page = number.pages[0];
        for (int step = 0; step < 200; ++step) {
            page.setFieldSingle(0, 0, step % 2 == 0 ? 1 : -1);
        }
        ASSERT_TRUE(number.saveSol());
        number.solutionPath.clear();
    }
    JCNumber number;
    number.setHistoryLimit(4000);
    open(number);
    EXPECT_LE(JCNumber::readHistoryFile(number.undoPath()).size(), 4000u);
    JCData& page = number.pages[0];
    const size_t kept = page.solution.undoStack.size();
    EXPECT_GT(kept, 30u);  // close to the limit, not far below it
    EXPECT_LT(kept, 200u);
    // Every step kept undoes: the newest crossed the filled cell.
    for (size_t step = 0; step < kept; ++step) {
        EXPECT_EQ(page.getField(0, 0), step % 2 == 0 ? -1 : 1);
        ASSERT_TRUE(page.undo());
    }
    EXPECT_FALSE(page.undo());
    number.solutionPath.clear();
}

// The rename hook refuses what `refused` ends with ("" refuses every rename).
const char* refused = "";
int refusedError = EIO;
// Takes the place of rename: a target with the refused ending fails with refusedError in errno,
// another is really renamed. The ending .zjs does not match 12-5.zjs.rt, so the solution file can
// be refused alone.
int refusingRename(const char* from, const char* to) {
    const size_t n = std::strlen(to), m = std::strlen(refused);
    // n >= m keeps the pointer inside `to`. With an empty ending both compared strings are empty,
    // hence equal, and every rename is refused.
    if (n >= m && std::strcmp(to + n - m, refused) == 0) {
        errno = refusedError;
        return -1;
    }
    return std::rename(from, to);
}

// A save that fails anywhere leaves files that agree: the history is written before the
// solution file and holds it back when it fails, and cells left behind by a solution file that
// failed are taken from the history when the issue is read again.
TEST_F(NumberFiles, FailedSaveIsShownOnceLeavesFilesThatAgreeAndTheNextSaveWrites) {
    enum class Failure {
        renameRefused,
        historyRenameRefused,
        solutionRenameRefused,
        temporaryIsADirectory
    };
    const struct {
        Failure failure;
        int error;  // of the refused rename
        bool historyWritten;
        const char* message;
    } cases[] = {
        {Failure::renameRefused, ENOSPC, false, JCNumber::kSaveFailedNoSpace},
        {Failure::historyRenameRefused, EIO, false, JCNumber::kSaveFailed},
        {Failure::solutionRenameRefused, EIO, true, JCNumber::kSaveFailed},
        {Failure::temporaryIsADirectory, 0, false, JCNumber::kSaveFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        fs::remove_all(dir_.path(""));
        fs::create_directories(dir_.path(""));
        test_support::ShownMessages shown;
        JCNumber number;
        open(number, true);
        JCData& page = number.pages[0];
        page.setFieldSingle(0, 0, 1);
        ASSERT_TRUE(number.saveSol());
        const std::string oldSolution = test_support::fileText(number.solutionPath);
        const std::string oldHistory = test_support::fileText(number.historyPath());

        advanceSeconds(5);
        page.setFieldSingle(1, 0, 1);
        refusedError = c.error;
        switch (c.failure) {
            case Failure::renameRefused:
                refused = "";
                environment.files.rename = refusingRename;
                break;
            case Failure::historyRenameRefused:
                refused = ".rt";
                environment.files.rename = refusingRename;
                break;
            case Failure::solutionRenameRefused:
                refused = ".zjs";
                environment.files.rename = refusingRename;
                break;
            case Failure::temporaryIsADirectory:
                fs::create_directory(AtomicFile::temporaryPath(number.solutionPath));
                fs::create_directory(AtomicFile::temporaryPath(number.historyPath()));
                break;
        }
        const IssueSaved first = number.saveSol();
        EXPECT_FALSE(first);
        EXPECT_EQ(first.notices, (IssueNotices{{c.message, JCNumber::kWriteErrorTitle}}));
        const IssueSaved second = number.saveSol();
        EXPECT_FALSE(second);
        EXPECT_TRUE(second.notices.empty());  // told once, not at every autosave
        EXPECT_TRUE(shown.texts.empty());     // told by whoever saved
        EXPECT_EQ(test_support::fileText(number.solutionPath), oldSolution);
        EXPECT_EQ(test_support::fileText(number.historyPath()) == oldHistory, !c.historyWritten);
        EXPECT_EQ(page.solution.changed, !c.historyWritten);
        // The page list reads the files again: the pages keep the work the files lack.
        number.loadSol(false);
        EXPECT_EQ(number.pages[0].getField(1, 0), 1);
        {
            JCNumber before;
            open(before, true);
            const size_t steps = c.historyWritten ? 2 : 1;
            EXPECT_EQ(before.pages[0].solution.undoStack.size(), steps);
            EXPECT_EQ(before.pages[0].getField(1, 0), c.historyWritten ? 1 : 0);
            before.solutionPath.clear();  // read only
        }
        environment.files = Environment::Files();

        fs::remove_all(AtomicFile::temporaryPath(number.solutionPath));
        fs::remove_all(AtomicFile::temporaryPath(number.historyPath()));
        EXPECT_TRUE(number.saveSol());
        EXPECT_FALSE(fs::exists(AtomicFile::temporaryPath(number.historyPath())));
        JCNumber after;
        open(after, true);
        EXPECT_EQ(stepTimes(after.pages[0].solution.undoStack), (std::vector<int64_t>{0, 5}));
        EXPECT_EQ(after.pages[0].getField(1, 0), 1);
        EXPECT_TRUE(shown.texts.empty());
    }
}

}  // namespace
