// Linked-number pages made from pictures: the solution counter, the maker and znum link.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "issue/jc_number.h"
#include "issue_test_util.h"
#include "puzzle_import.h"
#include "solver/phil_maker.h"

namespace {

// A number grid from rows of characters: '.' no number, '1' to '9' a number.
Grid numberGrid(const std::vector<std::string>& rows) {
    // The first row gives the width, so no later row may be longer. Grids are indexed by column
    // first, then by row.
    Grid grid(rows.empty() ? 0 : rows[0].size(), rows.size(), 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            grid[x][y] = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
        }
    }
    return grid;
}

std::string publicPuzzle(const std::string& name) {
    return std::string(KLETKA_TEST_DATA) + "/puzzles/" + name;
}

// A failed import is recorded as a failure but does not stop the test: the caller goes on with an
// empty page.
JCData importFirst(const std::string& file) {
    std::vector<JCData> pages;
    std::string error;
    EXPECT_TRUE(kimport::importSource(file, pages, error)) << error;
    return pages.empty() ? JCData() : pages.front();
}

TEST(PhilSolver, CountsSolutionsOfSmallPages) {
    struct Case {
        std::vector<std::string> rows;
        JCPhilSolver::Result result;
        const char* what;
    };
    using R = JCPhilSolver::Result;
    // A number is the count of cells in its path, both ends included. In "3." over "3." the ends
    // are one step apart, but 3 cells make 2 steps, and an even number of steps cannot join
    // neighbours. In "313" the way below the 1 takes 5 cells, so the 3s fail where the 5s of "515"
    // succeed.
    const Case cases[] = {
        {{"3.3"}, R::unique, "a straight path"},
        {{"1"}, R::unique, "a single cell"},
        {{"..", ".."}, R::unique, "no numbers: the empty solution"},
        {{"3.", ".3"}, R::several, "two ways round a corner"},
        {{"2.."}, R::none, "a number without a partner"},
        {{"3.", "3."}, R::none, "a path of the wrong parity"},
        {{"313", "..."}, R::none, "a number in the way, no way round of 3 cells"},
        {{"515", "..."}, R::unique, "a number in the way, one way round of 5 cells"},
        {{"22", "22"}, R::several, "pairs across or down"},
        {{"22", "11"}, R::unique, "the 1s are paths of their own"},
    };
    for (const Case& c : cases) {
        const Grid numbers = numberGrid(c.rows);
        JCPhilSolver solver(numbers);
        EXPECT_EQ(solver.solve(), c.result) << c.what;
    }
}

TEST(PhilSolver, GivesTheSolutionPathsFromEndToEnd) {
    const Grid numbers = numberGrid({"515", "..."});
    JCPhilSolver solver(numbers);
    ASSERT_EQ(solver.solve(), JCPhilSolver::Result::unique);
    ASSERT_EQ(solver.solutions().size(), 1u);
    const std::vector<PhilPath>& found = solver.solutions()[0];
    ASSERT_EQ(found.size(), 2u);
    const PhilPath around = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}};
    const PhilPath single = {{1, 0}};
    // The order of the two paths is left open, but the long one has to be listed from its left
    // end, down, below the 1 and up again.
    EXPECT_TRUE((found[0] == around && found[1] == single) ||
                (found[0] == single && found[1] == around));
}

TEST(PhilSolver, NodeLimitGivesUnknown) {
    // Two paths to choose take two search nodes; one is not enough to decide.
    const Grid numbers = numberGrid({"9.......9", ".........", ".........", "9.......9"});
    // The second argument limits the search nodes. A search that stops early must answer unknown,
    // which is neither none nor several: nothing has been proved about the page.
    JCPhilSolver solver(numbers, 1);
    EXPECT_EQ(solver.solve(), JCPhilSolver::Result::unknown);
}

// What every made page must be: paths of 1 to 9 cells of one colour each, side by side, that
// cover exactly the filled cells, their numbers at their ends, and nothing else numbered.
void expectSoundPage(const Grid& picture, const JCPhilMaker::Result& made) {
    const size_t w = picture.width();
    const size_t h = picture.height();
    // Cells are ticked off while the paths are walked, and the loop at the end compares the ticks
    // with the picture. A cell left out and a cell covered without being filled both show up
    // there.
    Grid covered(w, h, 0);
    for (const PhilPath& path : made.paths) {
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_GE(path.size(), 1u);
        ASSERT_LE(path.size(), 9u);
        const int32_t color = picture[path[0].x][path[0].y];
        for (size_t i = 0; i < path.size(); ++i) {
            const wxPoint p = path[i];
            ASSERT_TRUE(picture.contains(p.x, p.y));
            EXPECT_EQ(picture[p.x][p.y], color) << "one colour per path";
            // The cell is read before it is ticked, so a path that crosses itself is caught as
            // well as two paths that overlap.
            EXPECT_EQ(covered[p.x][p.y], 0) << "cells of two paths";
            covered[p.x][p.y] = 1;
            if (i > 0) {
                // A distance of 1 summed over both axes means that the cells share a side; a
                // diagonal step would give 2.
                EXPECT_EQ(std::abs(p.x - path[i - 1].x) + std::abs(p.y - path[i - 1].y), 1);
            }
            // In a path of one cell the first cell is also the last, so it carries the number 1.
            // Cells between the ends must hold 0.
            const bool end = i == 0 || i + 1 == path.size();
            EXPECT_EQ(made.numbers[p.x][p.y], end ? static_cast<int32_t>(path.size()) : 0);
        }
    }
    for (size_t x = 0; x < w; ++x) {
        for (size_t y = 0; y < h; ++y) {
            EXPECT_EQ(covered[x][y] != 0, picture[x][y] > 0) << x << "," << y;
            if (picture[x][y] == 0) {
                EXPECT_EQ(made.numbers[x][y], 0);
            }
        }
    }
}

TEST(PhilMaker, PublicPicturesGiveSoundPagesWithOneSolution) {
    for (const char* name : {"color/nonny/tree.non", "bw/mikix-nonogram-db/spade.non",
                             "color/number-loom/take_two.xml", "bw/jwilk-nonogram/data000.nin"}) {
        SCOPED_TRACE(name);
        const JCData source = importFirst(publicPuzzle(name));
        const JCPhilMaker::Result made = JCPhilMaker::make(source.picture, {});
        expectSoundPage(source.picture, made);
        EXPECT_TRUE(made.unique);
        // The page's one solution is the cut it was made from.
        JCPhilSolver solver(made.numbers);
        // This has to be an ASSERT, because solutions()[0] is read further down.
        ASSERT_EQ(solver.solve(), JCPhilSolver::Result::unique);
        std::set<std::vector<int32_t>> mine, found;
        // Turns a path into cell indexes x + y * width, smaller end first, so that one path walked
        // in either direction gives one key. With a width of 3, the path (2,0), (1,0), (0,0)
        // becomes 2, 1, 0 and is reversed to 0, 1, 2. The sets then make the order of the paths
        // irrelevant too.
        auto key = [&](const PhilPath& p) {
            std::vector<int32_t> k;
            for (const wxPoint& c : p) {
                k.push_back(c.x + c.y * static_cast<int32_t>(source.width));
            }
            if (k.front() > k.back()) {
                std::reverse(k.begin(), k.end());
            }
            return k;
        };
        for (const PhilPath& p : made.paths) {
            mine.insert(key(p));
        }
        for (const PhilPath& p : solver.solutions()[0]) {
            found.insert(key(p));
        }
        EXPECT_EQ(mine, found);
        size_t longest = 0;
        for (const PhilPath& p : made.paths) {
            longest = std::max(longest, p.size());
        }
        // A page cut into single cells would be sound and have one solution as well, so the checks
        // above alone would accept a useless cut.
        EXPECT_GE(longest, 4u) << "not only short paths";
    }
}

TEST(PhilMaker, SameSeedSamePageAndLengthLimitHolds) {
    const JCData source = importFirst(publicPuzzle("color/nonny/tree.non"));
    JCPhilMaker::Options options;
    options.seed = 7;
    options.maxLength = 4;
    const JCPhilMaker::Result a = JCPhilMaker::make(source.picture, options);
    const JCPhilMaker::Result b = JCPhilMaker::make(source.picture, options);
    // The paths are compared as they stand, so their order and direction must repeat too, not just
    // the cells they cover.
    EXPECT_EQ(a.paths, b.paths);
    expectSoundPage(source.picture, a);
    // expectSoundPage() allows up to 9 cells, so the tighter limit needs its own check.
    for (const PhilPath& p : a.paths) {
        EXPECT_LE(p.size(), 4u);
    }
}

TEST(PhilMaker, EdgeCasePictures) {
    struct Case {
        Grid picture;
        size_t paths;
        const char* what;
    };
    // Grid(1, 1, 2) is one cell of colour 2. The inner list of {{1, 2, 1}} is one column; its two
    // cells of colour 1 are parted by the 2 and cannot share a path, hence three paths and not
    // two.
    const Case cases[] = {
        {Grid(3, 3, 0), 0, "nothing filled: no paths, no numbers"},
        {Grid(1, 1, 2), 1, "one cell: a 1"},
        {Grid({{1, 2, 1}}), 3, "three colours in a column: three 1s"},
        {Grid(0, 0, 0), 0, "no cells"},
    };
    for (const Case& c : cases) {
        const JCPhilMaker::Result made = JCPhilMaker::make(c.picture, {});
        EXPECT_EQ(made.paths.size(), c.paths) << c.what;
        // A page without numbers counts as unique, in line with the solver, which finds the empty
        // solution for it.
        EXPECT_TRUE(made.unique) << c.what;
        expectSoundPage(c.picture, made);
    }
}

class ZnumLink : public ::testing::Test {
  protected:
    // Error output is joined to the result, so a failed check can print what the program
    // complained about.
    std::string link(const std::string& arguments, int* status) {
        return issue_test::runZnum(" link " + arguments + " 2>&1", status);
    }
    // A file that cannot be opened gives an empty string here, and the answer is then left to
    // loadContent().
    bool load(const std::string& name, JCNumber& number) {
        std::ifstream in(dir_.path(name), std::ios::binary);
        const std::string packed((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        return number.loadContent(packed) == JCNumber::kLoaded;
    }
    issue_test::DataDir dir_{"znum_link"};
};

TEST_F(ZnumLink, WritesOneLinkedNumberPageWithThePicture) {
    int status = 0;
    const std::string out =
        link(publicPuzzle("color/nonny/tree.non") + " " + dir_.path("t.znum"), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("one solution"), std::string::npos) << out;
    JCNumber number;
    ASSERT_TRUE(load("t.znum", number));
    ASSERT_EQ(number.pages.size(), 1u);
    const JCData& page = number.pages[0];
    const JCData source = importFirst(publicPuzzle("color/nonny/tree.non"));
    EXPECT_TRUE(page.isPhil());
    EXPECT_EQ(page.picture, source.picture);
    EXPECT_EQ(page.colorCount, source.colorCount);
    EXPECT_EQ(page.author, source.author);
    EXPECT_EQ(number.title, source.name);
    // The page stores only its numbered cells, so the grid starts with zeros and takes the dots
    // one by one. Solving it here checks the page that was written, apart from what the program
    // printed about it.
    Grid numbers(page.width, page.height, 0);
    for (const JCData::PhilDot& d : page.philDots) {
        numbers[d.x][d.y] = d.number;
        EXPECT_GT(page.picture[d.x][d.y], 0) << "numbers lie on filled cells";
    }
    JCPhilSolver solver(numbers);
    EXPECT_EQ(solver.solve(), JCPhilSolver::Result::unique);

    // A page of an issue is a picture too, colours as stored: the same page comes out.
    EXPECT_EQ(link(dir_.path("t.znum:1") + " " + dir_.path("again.znum"), &status).empty(), false);
    EXPECT_EQ(status, 0);
    JCNumber again;
    ASSERT_TRUE(load("again.znum", again));
    // The colours are compared with those of the first made page, not with the imported source:
    // the second run must carry them over unchanged.
    EXPECT_EQ(again.pages[0].colors, page.colors);
    EXPECT_EQ(again.pages[0].picture, page.picture);
}

TEST_F(ZnumLink, PageThatCouldNotBeProvedSaysSo) {
    int status = 0;
    // With the default options the maker proves this same picture unique; with one round it gets
    // no proof. That is not an error: the page is still written and the exit status is 0, but both
    // the printed text and the author line must carry the doubt.
    const std::string out = link(
        publicPuzzle("bw/mikix-nonogram-db/spade.non") + " " + dir_.path("s.znum") + " --rounds 1",
        &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("may have more than one solution"), std::string::npos) << out;
    JCNumber number;
    ASSERT_TRUE(load("s.znum", number));
    EXPECT_NE(number.pages[0].author.find("возможно, не одно решение"), std::string::npos)
        << number.pages[0].author;
}

TEST_F(ZnumLink, BadArgumentsAndPages) {
    struct Case {
        std::string arguments;
        int status;
        const char* what;
    };
    const std::string tree = publicPuzzle("color/nonny/tree.non");
    const std::string out = dir_.path("x.znum");
    // Status 2 stands for a command line that is refused as such, status 1 for a well-formed one
    // whose source file or page cannot be found.
    const Case cases[] = {
        {tree, 2, "no output file"},
        {tree + " " + out + " --max-length 10", 2, "length above 9"},
        {tree + " " + out + " --colour", 2, "unknown option"},
        {tree + ":2 " + out, 1, "a source of one page has no page 2"},
        {tree + ":0 " + out, 1, "pages count from 1"},
        {dir_.path("missing.non") + " " + out, 1, "no such file"},
        {dir_.path("missing.znum:3") + " " + out, 1, "no such issue"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string text = link(c.arguments, &status);
        // WEXITSTATUS means something only after a normal exit, so a program ended by a signal has
        // to be told apart first.
        EXPECT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.what << "\n" << text;
    }
    // The cases that name an output file all name this one, so a single check shows that no failed
    // run left a page behind.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
