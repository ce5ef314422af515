/*
 * Builds small issue trees in memory and checks how they are filed, sorted, folded and shown.
 * Leaves go in through appendLeaf, which makes the series and year folders on the way;
 * sortChildren then rearranges one series, and the toggle calls change only the expanded flags.
 * The tree tests keep their state in a local root, so they do not affect each other. The tests
 * that touch files or icons use a fixture with a private directory, and it also takes over the
 * message box handler so that messages can be compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "issue/jc_number.h"
#include "library/zz_files_list_item.h"
#include "library/zz_number_base.h"
#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/private_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Numbers = ZUBFilesListItem::Numbers;

// Looks at the direct children only, so a series gives its year folders or issue lines but not
// what lies inside those folders.
std::vector<std::string> titles(const ZUBFilesListItem& node) {
    std::vector<std::string> out;
    for (const ZUBFilesListItem& child : node.children) {
        out.push_back(child.title);
    }
    return out;
}

// The expanded flags of the whole tree, depth-first.
void collectExpanded(const ZUBFilesListItem& node, std::vector<bool>& out) {
    // A parent's flag goes in before those of its children, so two snapshots of the same tree line
    // up position by position. The vector is never cleared here: the caller passes an empty one.
    out.push_back(node.expanded);
    for (const ZUBFilesListItem& child : node.children) {
        collectExpanded(child, out);
    }
}

// One sorted series "Серия" with `count` issues of each date; issue numbers count up from 100.
ZUBFilesListItem seriesTree(const std::vector<std::pair<std::string, int>>& datesAndCounts) {
    // The issues differ only in the date and the third number, so all lines of one date get the
    // same title. {{"01.02.11", 8}, {"01.02.12", 12}} gives 100 to 107 the first date and 108 to
    // 119 the second.
    ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
    uint64_t number = 100;
    for (const auto& [date, count] : datesAndCounts) {
        for (int i = 0; i < count; ++i, ++number) {
            root.appendLeaf("Серия", date, Numbers{5, 6, number});
        }
    }
    // appendLeaf leaves folders in order of arrival; the layout that depends on the length of the
    // series appears only after sortChildren.
    for (ZUBFilesListItem& series : root.children) {
        series.sortChildren();
    }
    return root;
}

TEST(FilesListTreeTest, AppendLeafFilesUnderSeriesAndYear) {
    // The first three fields are what appendLeaf is given, the last three what the tree must hold
    // afterwards.
    struct Case {
        const char* title;
        const char* date;
        // The first number is the one printed in the issue's line. The third is the one by which
        // toggleNumber and findByNumber look an issue up.
        Numbers numbers;
        const char* series;
        // Normally the year of the date, but the first three numbers dated December belong to the
        // next year: 28.12.11 with number 3 goes to 2012, with number 4 to 2011. Number 1 of
        // 28.11.11 stays in 2011.
        const char* year;
        // A theme cut from the title comes before the number: "Тематический сборник - Зима" leaves
        // "Тематический сборник" as the series and gives "Зима № 1 от 10.01.12" as the line.
        const char* line;
    } cases[] = {
        {"Бесплатный пробный номер",
         "01.09.07",
         {33, 306, 2777},
         "Бесплатный пробный номер",
         "2007",
         "№ 33 от 01.09.07"},
        {"Звюк - Японские кроссворды. Цветные",
         "05.12.11",
         {2, 44, 3801},
         "Звюк - Цветные",
         "2012",
         "№ 2 от 05.12.11"},
        {"Тематический сборник - Зима",
         "10.01.12",
         {1, 5, 4000},
         "Тематический сборник",
         "2012",
         "Зима № 1 от 10.01.12"},
        {"Звюк - Японские кроссворды. Лучшее",
         "01.02.10",
         {7, 1, 5},
         "Лучшее",
         "2010",
         "Звюк - Лучшее № 7 от 01.02.10"},
        {"Серия", "28.12.11", {1, 1, 6}, "Серия", "2012", "№ 1 от 28.12.11"},
        {"Серия", "28.12.11", {3, 1, 6}, "Серия", "2012", "№ 3 от 28.12.11"},
        {"Серия", "28.12.11", {4, 1, 6}, "Серия", "2011", "№ 4 от 28.12.11"},
        {"Серия", "28.11.11", {1, 1, 6}, "Серия", "2011", "№ 1 от 28.11.11"},
        // No year digits: the folder for undated issues.
        {"Серия", "1.2.11", {4, 1, 6}, "Серия", ZUBFilesListItem::kNoDateFolder, "№ 4 от 1.2.11"},
        {"Серия",
         "01.02.ab",
         {4, 1, 6},
         "Серия",
         ZUBFilesListItem::kNoDateFolder,
         "№ 4 от 01.02.ab"},
        // A prefix that does not open the title: only the prefix is cut.
        {"Звюк - Японские кроссворды. Тематический сборник - Лето",
         "10.06.12",
         {1, 5, 4001},
         "Тематический сборник",
         "2012",
         "Звюк - Японские кроссворды. Лето № 1 от 10.06.12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.date);
        // A fresh root for each case: several cases share the title "Серия" and would otherwise
        // gather in one series, breaking the checks for a single child.
        ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
        root.appendLeaf(c.title, c.date, c.numbers);
        // These have to be ASSERTs, since the next lines index children[0] and a missing folder
        // must end the test first.
        ASSERT_THAT(titles(root), ElementsAre(c.series));
        const ZUBFilesListItem& series = root.children[0];
        ASSERT_THAT(titles(series), ElementsAre(c.year));
        const ZUBFilesListItem& year = series.children[0];
        ASSERT_EQ(year.children.size(), 1u);
        const ZUBFilesListItem& issue = year.children[0];
        EXPECT_EQ(issue.title, c.line);
        EXPECT_EQ(issue.date, c.date);
        EXPECT_EQ(issue.numbers, c.numbers);
        EXPECT_TRUE(series.isFolder());
        // A year folder has no date of its own; the date stays on the issue, unchanged even where
        // the issue is filed under another year.
        EXPECT_TRUE(year.date.empty());
        EXPECT_FALSE(issue.isFolder());
    }
}

TEST(FilesListTreeTest, FoldersComeInOrderOfTheirFirstIssue) {
    // Nothing is sorted here. The third leaf finds the existing "Б" and adds 2009 after 2010, and
    // the fourth joins the existing 2010, which then has two issues. "Б" stays ahead of "А"
    // because it came first.
    ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
    root.appendLeaf("Б", "01.01.10", Numbers{1, 1, 1});
    root.appendLeaf("А", "01.01.11", Numbers{1, 1, 2});
    root.appendLeaf("Б", "01.01.09", Numbers{1, 1, 3});
    root.appendLeaf("Б", "01.03.10", Numbers{1, 1, 4});

    EXPECT_THAT(titles(root), ElementsAre("Б", "А"));
    EXPECT_THAT(titles(root.children[0]), ElementsAre("2010", "2009"));
    EXPECT_EQ(root.children[0].children[0].children.size(), 2u);
}

TEST(FilesListTreeTest, ShortSeriesListsItsIssuesDirectly) {
    // 6 + 7 + 6 makes 19 issues, one fewer than the 20 that get year folders in the next test, so
    // sorting drops the folders and puts the issues right under the series.
    ZUBFilesListItem root = seriesTree({{"01.02.10", 6}, {"01.02.12", 7}, {"01.02.11", 6}});
    const ZUBFilesListItem& series = root.children[0];

    ASSERT_EQ(series.children.size(), 19u);
    for (size_t i = 0; i < series.children.size(); ++i) {
        // The order follows the third number downwards, not the date: 118, dated 01.02.11, comes
        // before 112, dated 01.02.12.
        EXPECT_EQ(series.children[i].numbers[2], 118 - i);
        EXPECT_FALSE(series.children[i].isFolder());
    }
}

TEST(FilesListTreeTest, LongSeriesListsNewestYearThenOlderYearFolders) {
    // 20 issues: 12 of 2012 first in the list, then the folder of 2011.
    ZUBFilesListItem two = seriesTree({{"01.02.11", 8}, {"01.02.12", 12}});
    std::vector<std::string> expected;
    // The twelve issues of 2012 have numbers 108 to 119 but identical titles, so this list fixes
    // only how many lines come before the folder. The loop over numbers[2] below checks their
    // order.
    for (int number = 119; number >= 108; --number) {
        expected.push_back("№ 5 от 01.02.12");
    }
    expected.push_back("2011");
    const ZUBFilesListItem& series = two.children[0];
    EXPECT_THAT(titles(series), ElementsAreArray(expected));
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(series.children[i].numbers[2], 119 - i);
    }
    EXPECT_EQ(series.children[12].children.size(), 8u);

    // Older years in descending order; undated issues come last.
    ZUBFilesListItem three =
        seriesTree({{"01.02.10", 5}, {"01.02.12", 10}, {"", 1}, {"01.02.11", 5}});
    // 5 + 10 + 1 + 5 makes 21 issues. The ten of 2012 are listed directly and three folders
    // follow, which gives 13 lines with the folders starting at index 10.
    std::vector<std::string> lines = titles(three.children[0]);
    ASSERT_EQ(lines.size(), 13u);
    std::vector<std::string> folders(lines.begin() + 10, lines.end());
    EXPECT_THAT(folders, ElementsAre("2011", "2010", ZUBFilesListItem::kNoDateFolder));
}

TEST(FilesListTreeTest, IssuesSortBeforeFoldersWhateverTheTitles) {
    ZUBFilesListItem folder = ZUBFilesListItem::makeFolderItem("2013");
    folder.addChild("№ 1 от 01.01.13", "01.01.13", Numbers{1, 1, 1});
    // A theme line that begins with digits sorts below "2013" byte-wise.
    ZUBFilesListItem issue("2012 год № 1 от 01.01.12", "01.01.12", Numbers{1, 1, 2});

    EXPECT_TRUE(issue < folder);
    EXPECT_FALSE(folder < issue);
    // Between two folders the later year comes first. The issues inside are numbered the other way
    // round, 1 under 2013 and 3 under 2012, so an order by issue number would fail here.
    ZUBFilesListItem older = ZUBFilesListItem::makeFolderItem("2012");
    older.addChild("x", "", Numbers{1, 1, 3});
    EXPECT_TRUE(folder < older);
    EXPECT_FALSE(older < folder);
}

TEST(FilesListTreeTest, ToggleNumberOpensTheWayToTheIssue) {
    ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
    root.appendLeaf("Серия", "01.01.10", Numbers{1, 1, 10});
    root.appendLeaf("Другая", "01.01.11", Numbers{1, 1, 11});
    root.appendLeaf("Другая", "01.01.12", Numbers{1, 1, 12});

    // Snapshots around the two failed lookups show that a number that is not found returns null
    // and leaves every folder as it was.
    std::vector<bool> before;
    collectExpanded(root, before);
    EXPECT_EQ(root.toggleNumber(99), nullptr);
    EXPECT_EQ(root.toggleNumber(0), nullptr);  // the number of folders, not of an issue
    std::vector<bool> after;
    collectExpanded(root, after);
    EXPECT_EQ(after, before);

    ZUBFilesListItem* issue = root.toggleNumber(12);
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->numbers[2], 12u);
    // The same pointer, not merely an equal item: toggleNumber returns the node inside the tree,
    // so what the caller changes is changed in the tree.
    EXPECT_EQ(issue, root.findByNumber(12));
    // The series "Другая" was added second, and its years keep the order in which they were added.
    // Only the folders on the way to issue 12 open; the neighbouring year and the other series
    // stay folded.
    ZUBFilesListItem& other = root.children[1];
    EXPECT_TRUE(other.expanded);
    EXPECT_FALSE(other.children[0].expanded);  // 2011
    EXPECT_TRUE(other.children[1].expanded);   // 2012
    EXPECT_FALSE(root.children[0].expanded);
}

TEST(FilesListTreeTest, ClosingASeriesClosesItsYears) {
    ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
    root.appendLeaf("Серия", "01.01.10", Numbers{1, 1, 10});
    root.appendLeaf("Серия", "01.01.11", Numbers{1, 1, 11});
    ZUBFilesListItem& series = root.children[0];
    // Items start folded, so these three calls open the series and both of its years.
    series.toggle();
    series.children[0].toggle();
    series.children[1].toggle();
    series.children[1].children[0].expanded = true;  // grandchildren keep theirs

    // Closing also folds the direct children. Opening the series again therefore shows both years
    // folded, while the flag set by hand one level deeper survives.
    series.toggle();
    EXPECT_FALSE(series.expanded);
    series.toggle();
    EXPECT_TRUE(series.expanded);
    EXPECT_FALSE(series.children[0].expanded);
    EXPECT_FALSE(series.children[1].expanded);
    EXPECT_TRUE(series.children[1].children[0].expanded);
}

TEST(FilesListTreeTest, FileNamesOfAnIssue) {
    ZUBFilesListItem issue("x", "", Numbers{1, 31, 4613});
    EXPECT_EQ(issue.getFilenameExt(""), "1-31-4613");
    // Held across the next call on purpose: its value is compared only after another name has been
    // made.
    std::string solution = issue.getFilenameExt(".zjs");
    EXPECT_EQ(issue.getFilenameExt(".znum"), "1-31-4613.znum");
    EXPECT_EQ(solution, "1-31-4613.zjs");  // no shared buffer
    EXPECT_EQ(ZUBFilesListItem::getFullPath("a.zjs"), PlatformDataPath::getPath("a.zjs"));
}

// Removing files and the icons need the private files directory (and a register of the icons'
// own).
class FilesListFilesTest : public ::testing::Test {
  protected:
    // The directory comes first because touch and exists resolve names through PlatformDataPath.
    void SetUp() override {
        privateDir.emplace("files_list");
        ASSERT_TRUE(privateDir->created());
        dir = privateDir->dir();
        // setHandler hands back the handler it replaces, and that one is kept for TearDown. The
        // new one captures this, so it must not stay installed after the fixture is destroyed.
        previous =
            MessageBox::setHandler([this](const std::string& text, const std::string& title) {
                messages.emplace_back(text, title);
            });
    }
    void TearDown() override {
        MessageBox::setHandler(previous);
        privateDir.reset();
    }
    // The stream is a temporary, so it is closed at the end of the statement and the file is on
    // disk when touch returns.
    void touch(const std::string& name) { std::ofstream(PlatformDataPath::getPath(name)) << "x"; }
    bool exists(const std::string& name) {
        return std::filesystem::exists(PlatformDataPath::getPath(name));
    }

    std::string dir;
    std::optional<test_support::PrivateDir> privateDir;
    MessageBox::Handler previous;
    std::vector<std::pair<std::string, std::string>> messages;
};

TEST_F(FilesListFilesTest, RemoveSolutionFilesKeepsTheIssueAndSaysNothing) {
    ZUBFilesListItem issue("x", "", Numbers{12, 5, 77});
    touch("12-5-77.zjs");
    touch("12-5-77.xjs");
    touch("12-5-77.znum");

    // Both solution files go, .zjs and .xjs, while the .znum of the same issue stays. The second
    // call below finds neither file and must still raise no message.
    issue.removeSolutionFiles();
    EXPECT_FALSE(exists("12-5-77.zjs"));
    EXPECT_FALSE(exists("12-5-77.xjs"));
    EXPECT_TRUE(exists("12-5-77.znum"));
    issue.removeSolutionFiles();  // nothing left to delete
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(FilesListFilesTest, RemoveNumberFileReportsHowItWent) {
    ZUBFilesListItem issue("x", "", Numbers{12, 5, 77});

    // Unlike removeSolutionFiles, this reports either outcome, with one message and a matching
    // return value. A missing file counts as a failure.
    EXPECT_FALSE(issue.removeNumberFile());  // no such file
    EXPECT_THAT(messages,
                ElementsAre(std::pair<std::string, std::string>("Ошибка удаления файла!", "")));

    // Drops the error message, so that the check below sees only what the successful removal
    // reports.
    messages.clear();
    touch("12-5-77.znum");
    EXPECT_TRUE(issue.removeNumberFile());
    EXPECT_FALSE(exists("12-5-77.znum"));
    EXPECT_THAT(messages, ElementsAre(std::pair<std::string, std::string>("Файл удален", "")));
}

TEST_F(FilesListFilesTest, IconsShowFoldingAndWhereTheIssueIs) {
    touch("33-306-2777.znum");  // a built-in issue, marked on disk by the scan
    ZUBFilesListItem root = ZUBFilesListItem::makeRootItem();
    root.appendLeaf("Бесплатный пробный номер", "01.09.07", Numbers{33, 306, 2777});
    root.appendLeaf("Звюк - Филиппинские кроссворды", "13.02.12", Numbers{1, 31, 4613});
    ZUBFilesListItem& series = root.children[0];
    // The file is already on disk when the base is told that it is loaded, and both come before
    // the first icon is asked for.
    zzNumberBase base{JCOptions::instance()};
    base.loaded(nullptr);

    EXPECT_EQ(series.getIcon(base), "arrow_right");
    series.toggle();
    EXPECT_EQ(series.getIcon(base), "arrow_down");
    // The path is series, year, issue. Issue 2777, whose file was made above, shows "monitor";
    // 4613 has no file and shows "globe". A series shows only whether it is folded.
    EXPECT_EQ(series.children[0].children[0].getIcon(base), "monitor");
    EXPECT_EQ(root.children[1].children[0].children[0].getIcon(base), "globe");
}

}  // namespace
