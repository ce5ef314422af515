// Issue files packed from the public puzzles open with every goal intact.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue_writer.h"
#include "puzzle_import.h"
#include "support/private_dir.h"

namespace {

// Puzzles are imported from source files or built in memory, packed by the kimport writer, and
// read back with JCNumber::loadContent(), which inflates and parses them. The pages that come out
// are compared with those that went in, so writer and reader are tested as a pair, in both the XML
// and the binary form. Other tests cover what the binary form refuses, how the inflater grows its
// buffer, and imports that fail.
const std::string kPuzzles = std::string(KLETKA_TEST_DATA) + "/puzzles/";

// importSource() appends to the list, and one source may add several pages, so a page's index need
// not match its source's index. A failed import is recorded with EXPECT because ASSERT cannot be
// used in a function that returns a value; the caller then gets a shorter list.
std::vector<JCData> importAll(const std::vector<std::string>& names) {
    std::vector<JCData> pages;
    for (const std::string& name : names) {
        std::string error;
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
    // Ten sources, one of them giving seven pages, make 10 + 6 = 16.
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
    // Я ends the alphabet and Ё lies outside the А to Я run in Unicode, so these two show whether
    // letters are converted properly and not just offset from А.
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
    // The picture is indexed by column first: three columns of two cells, with only the second
    // cell of the first column filled.
    wide.picture = {{0, 1}, {0, 0}, {0, 0}};  // cell (0, 1) cannot be set at width 3
    std::string out;
    EXPECT_FALSE(kimport::writeBinaryRecord(wide, out, error));
    JCData colourful = pages[1];
    // One more than the limit named in the message; the picture itself stays as it was.
    colourful.colorCount = 12;
    EXPECT_FALSE(kimport::writeBinaryRecord(colourful, out, error));
    EXPECT_NE(error.find("11 colours"), std::string::npos);
    JCData mixed = pages[0];
    mixed.solution.lineProps.push_back({0, 1, 1, {}});
    EXPECT_FALSE(kimport::writeBinaryRecord(mixed, out, error));
    // The same string went through all three refused calls, so none of them may leave part of a
    // record behind.
    EXPECT_TRUE(out.empty());
}

TEST(PackRoundTrip, XmlPagesKeepLinesAndNumberedCells) {
    JCData page;
    page.width = 3;
    page.height = 2;
    page.colorCount = 1;
    page.colors = {0xFFFFFF, 0};
    page.picture = {{1, 0}, {1, 1}, {0, 1}};
    // Quotes, angle brackets and the ampersand have to be escaped in the XML and restored on
    // reading.
    page.name = "a \"quoted\" <name> & more";
    page.konkurs = 1;
    // (1, 2) and (20, 0) lie outside the 3 by 2 grid and (-1, -1) fills the remaining places; all
    // five entries must return unclamped and in order.
    page.ciphers = {wxPoint{1, 2}, wxPoint{20, 0}, wxPoint{-1, -1}, wxPoint{-1, -1},
                    wxPoint{-1, -1}};
    page.solution.lineProps.push_back({1, 1, 1, {0, 17}});
    page.philDots.push_back({2, 1, 5});
    page.realtime = true;
    std::string packed, error;
    // The empty header has to mean the XML form, since binary records refuse a page with line
    // properties.
    ASSERT_TRUE(kimport::buildIssue({page}, {}, packed, error));
    JCNumber number;
    ASSERT_EQ(number.loadContent(packed), 0);
    const JCData& back = number.pages[0];
    EXPECT_EQ(back.name, page.name);
    EXPECT_EQ(back.picture, page.picture);
    EXPECT_EQ(back.ciphers, page.ciphers);
    EXPECT_TRUE(back.realtime);
    ASSERT_EQ(back.solution.lineProps.size(), 1u);
    EXPECT_EQ(back.solution.lineProps[0].aster, (std::vector<int32_t>{0, 17}));
    ASSERT_EQ(back.philDots.size(), 1u);
    EXPECT_EQ(back.philDots[0].number, 5);
    // The test never sets this flag: the reader has to carry the line property over to the clue
    // line of row 1.
    EXPECT_TRUE(back.getNumLine(true, 1).mixed);
}

// A page of random cells: `density` of them coloured, in up to `colours` colours.
JCData randomPage(std::mt19937& random, uint64_t width, uint64_t height, int colours,
                  double density) {
    JCData page;
    page.width = width;
    page.height = height;
    page.colorCount = static_cast<uint64_t>(colours);
    page.colors = {0xFFFFFF};
    for (int c = 1; c <= colours; ++c) {
        page.colors.push_back(static_cast<int64_t>(random() & 0xFFFFFF));
    }
    page.name = std::to_string(random() % 10000);
    page.picture.assign(width, height, 0);
    std::bernoulli_distribution filled(density);
    std::uniform_int_distribution<int> colour(1, colours);
    for (uint64_t x = 0; x < width; ++x) {
        for (uint64_t y = 0; y < height; ++y) {
            // A sparse page may use fewer colours than colorCount or have no filled cell at all,
            // yet the declared count must still come back.
            page.picture[x][y] = filled(random) ? colour(random) : 0;
        }
    }
    return page;
}

// Issues of random pages, packed by the writer, read back equal in both forms. Their inflated
// sizes are spread over one to many times the packed size, so that the end of the data falls
// on every side of the inflater's growth steps (twice, four and eight times the input).
TEST(PackRoundTrip, RandomIssuesReadBackEqualAroundEveryGrowthStep) {
    // A fixed seed repeats the same issues on every run of a build, which the check of growth
    // steps at the end relies on.
    std::mt19937 random(20260103);
    // Widths the binary records can hold: every cell named in the five-cell bytes.
    std::uniform_int_distribution<int> fives(1, 8), side(1, 40), count(1, 4), colours(1, 5);
    std::uniform_real_distribution<double> density(0.0, 1.0);
    std::set<int> ratios;  // the growth step each content's size needs
    for (int round = 0; round < 600; ++round) {
        std::vector<JCData> pages;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            // The product of two even draws averages 0.25, so pages lean towards sparse ones,
            // which pack tightly, while dense ones still occur.
            pages.push_back(randomPage(random, 5 * fives(random), side(random), colours(random),
                                       density(random) * density(random)));
        }
        for (const kimport::IssueFormat format :
             {kimport::IssueFormat::binary, kimport::IssueFormat::xml}) {
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " format " << static_cast<int>(format));
            std::string content, error;
            // Content is built and deflated in two calls, unlike buildIssue(), so that both sizes
            // can be measured and the inflated bytes compared.
            ASSERT_TRUE(kimport::buildIssueContent(pages, {"Т", "Д", format}, content, error))
                << error;
            const std::string packed = kimport::deflateRaw(content);
            int step = 1;
            // Finds the smallest doubling of the packed size that holds the content; an exact fit
            // counts. For 209 bytes inflating to 422, one doubling gives 418, which is too short,
            // so the step is 2 (836).
            while ((packed.size() << step) < content.size()) {
                ++step;
            }
            ratios.insert(step);
            JCNumber number;
            ASSERT_EQ(number.loadContent(packed), JCNumber::kLoaded)
                << packed.size() << " bytes inflating to " << content.size();
            ASSERT_EQ(number.pages.size(), pages.size());
            for (size_t i = 0; i < pages.size(); ++i) {
                EXPECT_EQ(number.pages[i].picture, pages[i].picture);
                EXPECT_EQ(number.pages[i].colorCount, pages[i].colorCount);
                EXPECT_EQ(number.pages[i].name, pages[i].name);
            }
            std::string inflated;
            // Comparing the raw bytes also catches a lost or extra tail that the page parser might
            // pass over.
            ASSERT_TRUE(gzinflate(inflated, packed));
            EXPECT_EQ(inflated, content);
        }
    }
    // Contents needing the first buffer, and each of the first growths.
    for (int step : {1, 2, 3, 4}) {
        EXPECT_EQ(ratios.count(step), 1u) << "no content of " << step << " growth steps";
    }
}

// A page file that znum pack took and the reader then refused: 209 bytes inflating to 422,
// where the input ends as the first buffer fills and zlib still holds output.
TEST(PackRoundTrip, PageWhoseEndFillsTheFirstBufferReadsWhole) {
    test_support::PrivateDir dir("pack_fill");
    const std::string source = dir.path("m.xml");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is imported. The digits are 12 x 5 = 60 cells. Editing this text changes the packed and
    // inflated sizes, and the page may then no longer end where the first buffer fills.
    std::ofstream(source) << "<pages><page name=\"7576\" usedcolcount=\"1\" "
                             "usedcolors=\"15060879-8629003\" sizex=\"12\" sizey=\"5\">"
                             "0101100111111111010001010110001100101110001010010101000110"
                             "11</page></pages>";
    std::vector<JCData> pages;
    std::string error, packed;
    ASSERT_TRUE(kimport::importSource(source, pages, error)) << error;
    ASSERT_TRUE(kimport::buildIssue(pages, {}, packed, error)) << error;
    JCNumber number;
    ASSERT_EQ(number.loadContent(packed), JCNumber::kLoaded) << packed.size() << " bytes";
    EXPECT_EQ(number.pages.at(0).picture, pages.at(0).picture);
}

TEST(PackRoundTrip, ImportErrorsAreReported) {
    std::vector<JCData> pages;
    std::string error;
    EXPECT_FALSE(kimport::importSource(kPuzzles + "missing.non", pages, error));
    // A readable file that is not a puzzle must fail like a missing one, and neither may add a
    // page.
    EXPECT_FALSE(kimport::importSource(kPuzzles + "README.md", pages, error));
    EXPECT_TRUE(pages.empty());
}

}  // namespace
