// znum check and znum pack --check: every page proven to have one solution, its answer.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "issue_test_util.h"

namespace {

// Runs the solution check on two tiny 2x2 puzzles, one with a single solution and one with two,
// and looks at the exit status and parts of the output. SetUp writes the puzzles and their goal
// files before each test. The helper znum() turns the known bare file names into paths in the
// test's folder, runs the command with both output streams joined, and leaves the decoded exit
// code in status. In these cases 0 means every page passed, 1 that a page failed, and 2 that a
// file or an option could not be used.
class ZnumCheck : public ::testing::Test {
  protected:
    // one.nin has one solution; two.nin (the two diagonals) has two.
    void SetUp() override {
        // After the size come the rows 1, 2 and the columns 2, 1. Row 2 is full and column 1 needs
        // both cells, so the top left cell is filled and the top right one stays empty: one
        // solution.
        dir_.writeRaw("one.nin", "2 2\n1\n2\n2\n1\n");
        dir_.writeRaw("one.nin.goal", "#.\n##\n");
        dir_.writeRaw("two.nin", "2 2\n1\n1\n1\n1\n");
        dir_.writeRaw("two.nin.goal", "#.\n.#\n");
    }

    std::string znum(const std::string& arguments, int* status) {
        // The leading space lets the first argument match as well, since names are looked for with
        // a space before them.
        std::string line = " " + arguments;
        for (const char* name : {"one.nin", "two.nin", "both.znum", "none.znum"}) {
            const std::string word = std::string(" ") + name;
            for (size_t at = line.find(word); at != std::string::npos;
                 at = line.find(word, at + 1)) {
                // The space is kept and only the name replaced. The search then goes on past that
                // space, and the name inside the new path follows a slash, so it is not replaced
                // again.
                line.replace(at + 1, word.size() - 1, dir_.path(name));
            }
        }
        const std::string out = issue_test::runZnum(line + " 2>&1", status);
        *status = WEXITSTATUS(*status);
        return out;
    }

    issue_test::DataDir dir_{"znum_check"};
};

TEST_F(ZnumCheck, OneLinePerPageAndTheExitStatus) {
    int status = 0;
    // This makes the two-page issue that a case below reads, hence the fatal check after it.
    znum("pack both.znum one.nin two.nin --force", &status);
    ASSERT_EQ(status, 0);
    struct Case {
        const char* arguments;
        int status;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"check one.nin",
         0,
         {"one.nin page 1 \"one.nin\" 2x2: 1 solution, matches the answer; line logic finishes "
          "it, probing rounds 0, search nodes 0, grade 1; "}},
        {"check two.nin",
         1,
         {"2+ solutions, the first two differ at cell (0, 0); line logic does not finish it"}},
        {"check both.znum",
         1,
         {"both.znum page 1 \"one.nin\" 2x2: 1 solution", "both.znum page 2 \"two.nin\" 2x2: 2+"}},
        {"check one.nin none.znum", 2, {"1 solution", "none.znum: no such file"}},
        {"check two.nin --json",
         1,
         {R"("solutions":"2+","matchesAnswer":false,"lineLogicFinishes":false)",
          R"("firstDifference":{"x":0,"y":0},"grids":[[)", R"(["1.",".1"])", R"([".1","1."])",
          R"("ok":false})"}},
        {"check one.nin --max-seconds x", 2, {"usage: znum check"}},
        {"check one.nin --max-nodes 1e30", 2, {"usage: znum check"}},
        {"check one.nin --max-nodes 0.5", 2, {"usage: znum check"}},
    };
    for (const Case& c : cases) {
        const std::string out = znum(c.arguments, &status);
        EXPECT_EQ(status, c.status) << c.arguments << "\n" << out;
        for (const char* line : c.lines) {
            // The expected strings are fragments and may appear anywhere in the output, in any
            // order.
            EXPECT_NE(out.find(line), std::string::npos) << c.arguments << "\n" << out;
        }
    }
}

TEST_F(ZnumCheck, PackRefusesAPageWithTwoSolutionsUnlessForced) {
    int status = 0;
    const std::string refused = znum("pack both.znum one.nin two.nin --check", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(refused.find("page 2 \"two.nin\" 2x2: 2+ solutions"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("page 1"), std::string::npos) << "a good page is not reported";
    // One bad page stops the whole pack: the good page is not written on its own.
    EXPECT_FALSE(std::filesystem::exists(dir_.path("both.znum")));

    znum("pack both.znum one.nin two.nin --check --force", &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.path("both.znum")));

    // none.znum is only an output name that znum() knows how to expand; this test has not created
    // it before.
    const std::string good = znum("pack none.znum one.nin --check", &status);
    EXPECT_EQ(status, 0) << good;
    EXPECT_TRUE(good.empty()) << good;
}

}  // namespace
