/*
 * Checks how a game takes an issue, either by reading its file or by being handed one read
 * elsewhere, and which pages can then be played. Each test starts with two issue files on disk
 * whose titles carry their file names, so a mix-up between them shows. An issue has to be open
 * before a page can be selected, and closing it takes the page away again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/open_game.h"
#include "platform/base/platform_data_path.h"
#include "support/issue_file.h"
#include "support/private_dir.h"

namespace {

class OpenGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.created());
        for (const char* name : {"1-2-5.znum", "1-2-6.znum"}) {
            std::ofstream(PlatformDataPath::getPath(name), std::ios::binary)
                << test_support::smallIssueFile(std::string("Номер ") + name, "01.02.12");
        }
    }
    test_support::PrivateDir dir{"open_game"};
};

// An issue read on the side and handed over is open just as if the game had read its file.
TEST_F(OpenGameTest, AnIssueReadAlreadyOpensAsItsFileWould) {
    OpenGame fromFile;
    ASSERT_EQ(fromFile.open("1-2-5"), JCNumber::kLoaded);

    OpenGame handed;
    ASSERT_EQ(handed.open("1-2-6.znum"), JCNumber::kLoaded);
    JCNumber read;
    ASSERT_EQ(read.LoadFile("1-2-5.znum"), JCNumber::kLoaded);
    // The game still holds 1-2-6 here, so the hand-over must also replace an open issue. The pages
    // leave the source object, and its current page becomes null with them.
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
        EXPECT_EQ(game->page(), &game->issue().pages[0]);
        EXPECT_TRUE(game->isOpen("1-2-5.znum"));
        EXPECT_FALSE(game->isOpen("1-2-6.znum"));
    }
}

TEST_F(OpenGameTest, OnlyAPageOfTheIssueCanBePlayedAndClosingLeavesNone) {
    OpenGame game;
    EXPECT_FALSE(game.selectPage(0)) << "no issue open";
    EXPECT_FALSE(game.isOpen("1-2-5.znum"));
    ASSERT_EQ(game.open("1-2-5.znum"), JCNumber::kLoaded);
    // The issue has one page, so -1 and 1 are the nearest wrong indexes around 0. A refused index
    // leaves the current page as it was.
    for (int index : {-1, 1, 1000}) {
        EXPECT_FALSE(game.selectPage(index)) << index;
        EXPECT_EQ(game.page(), &game.issue().pages[0]) << index;
    }
    EXPECT_TRUE(game.selectPage(0));
    game.close();
    EXPECT_EQ(game.page(), nullptr);
    EXPECT_FALSE(game.isOpen("1-2-5.znum"));
}

}  // namespace
