/*
 * Tests how an issue becomes the open game, how a page of it is chosen, and what a save reports.
 * The fixture writes two one-page issue files into a private directory before each test, so
 * opening by name reads real files. The tests then compare the state of the game, its pages and
 * its save result with what is on disk. Options come from one shared instance, while each game is
 * built anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/open_game.h"
#include "platform/base/atomic_file.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"
#include "support/private_dir.h"

namespace {

class OpenGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.created());
        for (const char* name : {"1-2-5.znum", "1-2-6.znum"}) {
            // The file name goes into the title, so a test can tell which of the two issues is
            // open. The temporary stream closes at the end of the statement, so the file is
            // complete before a test reads it.
            std::ofstream(PlatformDataPath::getPath(name), std::ios::binary)
                << test_support::smallIssueFile(std::string("Номер ") + name, "01.02.12");
        }
    }
    test_support::PrivateDir dir{"open_game"};
};

// An issue read on the side and handed over is open just as if the game had read its file.
TEST_F(OpenGameTest, AnIssueReadAlreadyOpensAsItsFileWould) {
    OpenGame fromFile(JCOptions::instance());
    ASSERT_EQ(fromFile.open("1-2-5"), JCNumber::kLoaded);

    OpenGame handed(JCOptions::instance());
    ASSERT_EQ(handed.open("1-2-6.znum"), JCNumber::kLoaded);
    JCNumber read;
    ASSERT_EQ(read.LoadFile("1-2-5.znum"), JCNumber::kLoaded);
    // This game already has 1-2-6 open, so the handover must replace it. The pages are taken out
    // of the read issue, which is left with no pages and no current page.
    handed.open(read, "1-2-5");
    EXPECT_TRUE(read.pages.empty());
    EXPECT_EQ(read.getCurPage(), nullptr);

    for (OpenGame* game : {&fromFile, &handed}) {
        const JCNumber& issue = game->issue();
        EXPECT_EQ(issue.path, PlatformDataPath::getPath("1-2-5.znum"));
        EXPECT_EQ(issue.numberText, "1");
        EXPECT_EQ(issue.title, "Номер 1-2-5.znum");
        EXPECT_EQ(issue.date, "01.02.12");
        ASSERT_EQ(issue.pages.size(), 1u);
        // The played page must lie in the game's own issue; a pointer kept from the handed-over
        // one would fail here.
        EXPECT_EQ(game->page(), &game->issue().pages[0]);
        EXPECT_TRUE(game->isOpen("1-2-5.znum"));
        EXPECT_FALSE(game->isOpen("1-2-6.znum"));
    }
}

TEST_F(OpenGameTest, OnlyAPageOfTheIssueCanBePlayedAndClosingLeavesNone) {
    OpenGame game(JCOptions::instance());
    EXPECT_FALSE(game.selectPage(0)) << "no issue open";
    EXPECT_FALSE(game.isOpen("1-2-5.znum"));
    ASSERT_EQ(game.open("1-2-5.znum"), JCNumber::kLoaded);
    // With one page only index 0 is valid: -1 lies below it and 1 is the first past the end. A
    // refused index leaves the current page as it was.
    for (int index : {-1, 1, 1000}) {
        EXPECT_FALSE(game.selectPage(index)) << index;
        EXPECT_EQ(game.page(), &game.issue().pages[0]) << index;
    }
    EXPECT_TRUE(game.selectPage(0));
    game.close();
    EXPECT_EQ(game.page(), nullptr);
    EXPECT_FALSE(game.isOpen("1-2-5.znum"));
}

// A save says which of its files could not be written: a times file that cannot be written is
// not a failed save of the solutions, and only the solutions' failure is shown.
TEST_F(OpenGameTest, ASaveSaysWhatCouldNotBeWritten) {
    namespace fs = std::filesystem;
    const struct {
        bool solutionFails, timesFails;
        const char* failed;
    } cases[] = {
        {false, true, "the solving times"},
        {true, false, "the solutions"},
        {true, true, "the solutions and the solving times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failed);
        test_support::ShownMessages shown;
        OpenGame game(JCOptions::instance());
        ASSERT_EQ(game.open("1-2-5"), JCNumber::kLoaded);
        EXPECT_TRUE(game.loadSolutions(false).empty());
        const std::string solution = game.issue().solutionPath;
        const std::string times = SolvingTimes::fileFor(solution);
        // A directory where a file is to be: the save cannot put the file there.
        if (c.solutionFails) {
            // The solution's own path stays free, so the later check for a regular file also shows
            // that a failed save put nothing there.
            fs::create_directory(AtomicFile::temporaryPath(solution));
        }
        if (c.timesFails) {
            fs::create_directory(times);
        }
        game.page()->setFieldSingle(0, 0, 1);
        game.times().add(0, 1500);
        const OpenGame::Saved saved = game.save();
        // One failure is enough to make the whole result false, even when the solutions were
        // written.
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.solutions, !c.solutionFails);
        EXPECT_EQ(saved.times, !c.timesFails);
        EXPECT_EQ(saved.failed(), c.failed);
        EXPECT_EQ(fs::is_regular_file(solution), !c.solutionFails);
        EXPECT_EQ(shown.texts, c.solutionFails ? std::vector<std::string>{JCNumber::kSaveFailed}
                                               : std::vector<std::string>{});
        // The next case uses the same paths, so a directory left here would make its save fail for
        // the wrong reason.
        fs::remove_all(AtomicFile::temporaryPath(solution));
        fs::remove_all(solution);
        fs::remove_all(times);
        game.close();
    }
}

}  // namespace
