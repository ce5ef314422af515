// Damaged issue files never crash the reader: mutated and truncated copies of real issues.
#include <gtest/gtest.h>

#include <random>

#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue_writer.h"
#include "puzzle_import.h"

namespace {

// Loads damaged copies of a two-page issue and checks that each load either fails with a known
// result and no current page, or gives consistent pages. packedIssue builds the content, not yet
// deflated, from two puzzle files. The test damages that content before deflating it, so that the
// damage gets past the inflater to the page readers, or it damages the deflated file itself. The
// binary and the XML form each go through 500 rounds.
std::string packedIssue(kimport::IssueFormat format) {
    const std::string base = std::string(KLETKA_TEST_DATA) + "/puzzles/";
    std::vector<JCData> pages;
    std::string error;
    for (const char* name : {"bw/jwilk-nonogram/data000.nin", "color/nonny/rainbow.non"}) {
        EXPECT_TRUE(kimport::importSource(base + name, pages, error)) << error;
    }
    pages[0].solution.lineProps.clear();
    std::string content;
    EXPECT_TRUE(kimport::buildIssueContent(pages, {"T", "D", format}, content, error)) << error;
    return content;
}

// Checks what a successful load promises: a current page and consistent grids.
void checkLoaded(const JCNumber& number) {
    ASSERT_FALSE(number.pages.empty());
    ASSERT_EQ(number.curPage, &number.pages[0]);
    for (const JCData& page : number.pages) {
        ASSERT_EQ(page.picture.width(), page.width);
        ASSERT_EQ(page.picture.height(), page.height);
        ASSERT_EQ(page.solution.field.width(), page.width);
        ASSERT_EQ(page.solution.field.height(), page.height);
        ASSERT_EQ(page.solution.lines[0].size(), page.width);
        ASSERT_EQ(page.solution.lines[1].size(), page.height);
        ASSERT_GE(page.colors.size(), page.colorCount + 1);
        for (int32_t v : page.picture.cells()) {
            ASSERT_GE(v, 0);
            // A cell may hold a value up to 11 even on a page of fewer colours; above 11 colours
            // the limit is colorCount.
            ASSERT_LE(static_cast<uint64_t>(v), std::max<uint64_t>(page.colorCount, 11));
        }
    }
}

TEST(LoadRobustness, MutatedAndTruncatedIssues) {
    // The fixed seed and plain remainders, instead of a library distribution, give the same
    // sequence of numbers with every standard library, so a failure can be repeated.
    std::mt19937 random(20261222);
    int loaded = 0;
    for (auto format : {kimport::IssueFormat::binary, kimport::IssueFormat::xml}) {
        const std::string content = packedIssue(format);
        const std::string packed = kimport::deflateRaw(content);
        for (int i = 0; i < 500; ++i) {
            std::string bytes = content;
            const int kind = i % 4;
            if (kind == 0) {  // truncated content
                // The remainder is smaller than the size, so at least one byte goes and the
                // content may end up empty.
                bytes.resize(random() % bytes.size());
            } else if (kind == 1 || kind == 2) {  // a few bytes changed
                const int changes = 1 + static_cast<int>(random() % (kind == 1 ? 3 : 40));
                for (int c = 0; c < changes; ++c) {
                    bytes[random() % bytes.size()] = static_cast<char>(random());
                }
            }
            std::string file;
            if (kind == 3) {  // the compressed file itself damaged or cut
                file = packed;
                if (random() % 2 == 0) {
                    file.resize(random() % file.size());
                } else {
                    // The mask is 1 to 255 and not 0, so the byte really changes.
                    file[random() % file.size()] ^= static_cast<char>(1 + random() % 255);
                }
            } else {
                file = kimport::deflateRaw(bytes);
            }
            JCNumber number;
            const int result = number.loadContent(file);
            ASSERT_TRUE(result == 0 || result == 3 || result == 4) << result;
            if (result == 0) {
                ++loaded;
                checkLoaded(number);
            } else {
                EXPECT_EQ(number.getCurPage(), nullptr);
            }
        }
    }
    EXPECT_GT(loaded, 0);  // some damage leaves a readable issue
}

// Random bytes often inflate a little before a data error, or to a few bytes of a short
// stream; read as an issue, those bytes gave a version of chance and "made for a newer
// version". Both are unreadable.
TEST(LoadRobustness, BytesThatDoNotInflateToAnIssueAreUnreadable) {
    std::mt19937 random(1000);
    int dataErrors = 0, shortStreams = 0;
    for (int i = 0; i < 200; ++i) {
        std::string file(1000, '\0');
        for (char& c : file) {
            c = static_cast<char>(random());
        }
        InflatedBytes inflated;
        ASSERT_TRUE(inflateBounded(inflated, file.data(), file.size(), -15));
        if (inflated.size >= 4) {
            (inflated.dataError ? dataErrors : shortStreams) += 1;
        }
        JCNumber number;
        EXPECT_EQ(number.loadContent(file), JCNumber::kUnreadable) << "file " << i;
    }
    // Both cases that were misread are among them.
    EXPECT_GT(dataErrors, 0);
    EXPECT_GT(shortStreams, 0);
}

}  // namespace
