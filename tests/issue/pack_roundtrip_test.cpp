// Issue files packed from the public puzzles open with every goal intact.
#include <gtest/gtest.h>

#include "issue/jc_number.h"
#include "issue_writer.h"
#include "puzzle_import.h"

namespace {

// These tests check that what goes into an issue file comes out again. Pages are imported from
// puzzle files or filled in by hand, packed in memory by buildIssue, and read back by
// JCNumber::loadContent, then compared field by field with the pages that went in. The binary
// format holds less than XML, so writeBinaryRecord is also called directly with pages it must
// refuse. The last test checks that a failed import returns false and adds no page.
const std::string kPuzzles = std::string(KLETKA_TEST_DATA) + "/puzzles/";

std::vector<JCData> importAll(const std::vector<std::string>& names) {
    std::vector<JCData> pages;
    for (const std::string& name : names) {
        std::string error;
        // The pages of all sources collect in one vector, so a source with several puzzles shifts
        // the index of those after it. EXPECT is used because a fatal ASSERT needs a function
        // returning void; a failed source is recorded and the loop goes on.
        EXPECT_TRUE(kimport::importSource(kPuzzles + name, pages, error)) << error;
    }
    return pages;
}

TEST(PackRoundTrip, EveryFormatInXml) {
    const std::vector<std::string> sources = {
        "bw/mikix-nonogram-db/sun.non",
        "bw/picross-solver/webpbn-00065-mum.non",
        "bw/jwilk-nonogram/data120.nin",
        "bw/number-loom/be_serious.xml",
        "bw/pynogram/winter.txt",
        "bw/picross-solver/domino_logic.txt",
        "color/nonny/tree.non",
        "color/number-loom/little_hauler.xml",
        "color/wolter-survey/webpbn-color-00220.xml",
        "color/pynogram/uk.txt",
    };
    const std::vector<JCData> pages = importAll(sources);
    ASSERT_EQ(pages.size(), sources.size() + 6);  // domino_logic holds seven puzzles
    kimport::IssueHeader header{"Сборник", "май 2026", kimport::IssueFormat::xml};
    std::string packed, error;
    ASSERT_TRUE(kimport::buildIssue(pages, header, packed, error)) << error;
    JCNumber number;
    number.path = "x";
    ASSERT_EQ(number.loadContent(packed), 0);
    EXPECT_EQ(number.title, "Сборник");
    EXPECT_EQ(number.date, "май 2026");
    ASSERT_EQ(number.pages.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        // The message gives the page name because the index does not match the position in the
        // source list once one source has added seven pages.
        EXPECT_EQ(number.pages[i].picture, pages[i].picture) << pages[i].name;
        EXPECT_EQ(number.pages[i].name, pages[i].name);
        EXPECT_EQ(number.pages[i].colorCount, pages[i].colorCount);
        EXPECT_GT(number.pages[i].dx, 0u);
    }
}

TEST(PackRoundTrip, BinaryFormatAndItsLimits) {
    std::vector<JCData> pages =
        importAll({"bw/mikix-nonogram-db/sun.non", "color/nonny/rainbow.non"});
    pages[1].helpful = true;
    pages[1].konkurs = 2;
    // Ё is here because in Windows-1251 it lies apart from the run А to Я: Я is 0xDF, Ё is 0xA8.
    pages[1].letters = {"А", "Я", "Ё", "Б"};
    kimport::IssueHeader header{"Номер", "2026", kimport::IssueFormat::binary};
    std::string packed, error;
    ASSERT_TRUE(kimport::buildIssue(pages, header, packed, error)) << error;
    JCNumber number;
    ASSERT_EQ(number.loadContent(packed), 0);
    ASSERT_EQ(number.pages.size(), 2u);
    EXPECT_EQ(number.pages[0].picture, pages[0].picture);
    EXPECT_EQ(number.pages[1].picture, pages[1].picture);
    EXPECT_TRUE(number.pages[1].helpful);
    EXPECT_FALSE(number.pages[0].helpful);
    EXPECT_EQ(number.pages[1].letters[1], "Я");
    EXPECT_EQ(number.pages[1].letters[2], "Ё");

    // Limits of the binary format are reported, not written wrongly.
    JCData wide = pages[0];
    wide.width = 3;
    wide.height = 2;
    // The outer vector holds columns, so picture[0][1] is column 0, row 1.
    wide.picture = {{0, 1}, {0, 0}, {0, 0}};  // cell (0, 1) cannot be set at width 3
    // All three refused writes share this string, so the check that it is empty at the end shows
    // that none of them left a partial record.
    std::string out;
    EXPECT_FALSE(kimport::writeBinaryRecord(wide, out, error));
    JCData colourful = pages[1];
    colourful.colorCount = 12;
    EXPECT_FALSE(kimport::writeBinaryRecord(colourful, out, error));
    EXPECT_NE(error.find("11 colours"), std::string::npos);
    JCData mixed = pages[0];
    mixed.solution.lineProps.push_back({0, 1, 1, {}});
    EXPECT_FALSE(kimport::writeBinaryRecord(mixed, out, error));
    EXPECT_TRUE(out.empty());
}

TEST(PackRoundTrip, XmlPagesKeepLinesAndNumberedCells) {
    JCData page;
    page.width = 3;
    page.height = 2;
    page.colorCount = 1;
    page.colors = {0xFFFFFF, 0};
    page.picture = {{1, 0}, {1, 1}, {0, 1}};
    // Quotes, angle brackets and the ampersand are XML markup, so the name survives only if it is
    // escaped on writing and unescaped on reading.
    page.name = "a \"quoted\" <name> & more";
    page.konkurs = 1;
    // The whole vector is compared later, so the (-1, -1) entries must come back too, and so must
    // x = 20, which lies outside this page of width 3.
    page.ciphers = {wxPoint{1, 2}, wxPoint{20, 0}, wxPoint{-1, -1}, wxPoint{-1, -1},
                    wxPoint{-1, -1}};
    page.solution.lineProps.push_back({1, 1, 1, {0, 17}});
    page.philDots.push_back({2, 1, 5});
    page.realtime = true;
    std::string packed, error;
    // The empty header leaves the format at its default. The binary format would refuse this page
    // for its line property.
    ASSERT_TRUE(kimport::buildIssue({page}, {}, packed, error));
    JCNumber number;
    ASSERT_EQ(number.loadContent(packed), 0);
    const JCData& back = number.pages[0];
    EXPECT_EQ(back.name, page.name);
    EXPECT_EQ(back.picture, page.picture);
    EXPECT_EQ(back.ciphers, page.ciphers);
    EXPECT_TRUE(back.realtime);
    ASSERT_EQ(back.solution.lineProps.size(), 1u);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(back.solution.lineProps[0].aster, (std::vector<int32_t>{0, 17}));
    ASSERT_EQ(back.philDots.size(), 1u);
    EXPECT_EQ(back.philDots[0].number, 5);
    EXPECT_TRUE(back.getNumLine(true, 1).mixed);
}

TEST(PackRoundTrip, ImportErrorsAreReported) {
    std::vector<JCData> pages;
    std::string error;
    EXPECT_FALSE(kimport::importSource(kPuzzles + "missing.non", pages, error));
    EXPECT_FALSE(kimport::importSource(kPuzzles + "README.md", pages, error));
    EXPECT_TRUE(pages.empty());
}

}  // namespace
