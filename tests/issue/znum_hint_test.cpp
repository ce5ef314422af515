// znum hint: one hint run per page on a saved solution, as the puzzle screen runs it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../model/edit_fixture.h"
#include "issue/memory_stream.h"
#include "issue_test_util.h"
#include "issue_writer.h"

namespace {

using kletka_test::makePage;

// SetUp() leaves a packed issue and a matching solution file in the data folder, and hint() passes
// both to the program, so a test only chooses the options.
class ZnumHint : public ::testing::Test {
  protected:
    // Page 1 gives hints and its one block is drawn; page 2 is the same page without hints.
    void SetUp() override {
        std::vector<JCData> pages = {makePage({"1100", "0000"}), makePage({"1100", "0000"})};
        pages[0].helpful = true;
        std::string packed, error;
        ASSERT_TRUE(kimport::buildIssue(pages, {"Т", "2026"}, packed, error)) << error;
        dir_.writeRaw("1-1-1.znum", packed);
        std::ostringstream records;
        // The cells are set after buildIssue() has packed the pages, so they reach only the
        // solution file. Both records go into one stream in page order, and they are read back in
        // that order.
        for (JCData& page : pages) {
            page.setFieldSingle(0, 0, 1);
            page.setFieldSingle(1, 0, 1);
            page.writeSolTo(records);
        }
        dir_.writeRaw("1-1-1.zjs", records.str());
    }

    // Error output is dropped, so the result holds standard output alone. The status is the raw
    // wait status: 0 means a normal exit with code 0, other codes need WEXITSTATUS.
    std::string hint(const std::string& options, int* status) {
        return issue_test::runZnum(" hint " + dir_.path("1-1-1.znum") + " --solution " +
                                       dir_.path("1-1-1.zjs") + " " + options + " 2>/dev/null",
                                   status);
    }

    issue_test::DataDir dir_{"znum_hint"};
};

TEST_F(ZnumHint, LevelsDecideMarksAndDots) {
    struct Case {
        const char* level;
        const char* cells;
        const char* rowMarks;
    };
    // The solution is the same for the three levels. Row 0 has one block, so it has one mark; row
    // 1 has none, so its list stays empty and only the dots (-1) of level 3 change it.
    const Case cases[] = {
        {"0", R"("cells":[[1,1,0,0],[0,0,0,0]],"rowMarks":[[false],[]])", "no run"},
        {"1", R"("cells":[[1,1,0,0],[0,0,0,0]],"rowMarks":[[true],[]])", "marks only"},
        {"3", R"("cells":[[1,1,-1,-1],[-1,-1,-1,-1]],"rowMarks":[[true],[]])", "dots too"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = hint(std::string("--level ") + c.level, &status);
        EXPECT_EQ(status, 0) << c.level;
        EXPECT_NE(out.find(c.cells), std::string::npos) << c.rowMarks << "\n" << out;
    }
}

TEST_F(ZnumHint, PageWithoutHintsStaysAsItWasAndOutWritesEveryRecord) {
    int status = 0;
    const std::string out = hint("--level 3 --page 2 --out " + dir_.path("out.zjs"), &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find(R"("hinted":false,"solution":{"cells":[[1,1,0,0],[0,0,0,0]])"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find(R"("number":1,)"), std::string::npos) << "only page 2 is printed";

    // The written file holds both pages' records, the first one untouched by --page 2.
    std::ifstream in(dir_.path("out.zjs"), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryInStream records(bytes.data(), bytes.size());
    // Each read goes on where the one before ended. A hinted page 1 would have -1 in cell (2, 0)
    // at level 3, so the 0 shows that it was left alone.
    for (int i = 0; i < 2; ++i) {
        JCData page = makePage({"1100", "0000"});
        page.readSolFrom(records);
        EXPECT_EQ(page.getField(1, 0), 1);
        EXPECT_EQ(page.getField(2, 0), 0);
    }
}

TEST_F(ZnumHint, BadArgumentsAndMissingPage) {
    int status = 0;
    // A level out of range is a bad argument and ends with 2; a page that the two-page issue lacks
    // ends with 1.
    hint("--level 4", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    hint("--page 3", &status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
