// Reading XML page elements.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "model/jc_data.h"

namespace {

// Loads the first element of `xml` as page 1; the result of loadXml goes to `ok`.
JCData loadPage(const std::string& xml, bool* ok = nullptr) {
    // The document is destroyed on return, so the page must own everything the tests read from it
    // afterwards.
    pugi::xml_document doc;
    // By default pugixml drops text made only of whitespace, so the line breaks between child
    // elements do not get in the way of the grid text.
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    JCData page;
    const bool result = page.loadXml(doc.first_child(), 1);
    // Without a pointer the page is expected to load; a caller that passes one checks the result
    // itself.
    if (ok != nullptr) {
        *ok = result;
    } else {
        EXPECT_TRUE(result) << xml;
    }
    return page;
}

TEST(PageXml, Bytes2Int) {
    // Each character counts as its distance from '0', and the first of two is worth 16 times as
    // much: "12" is 16 + 2 = 18 and "99" is 144 + 9 = 153. A colon is ten past '0', so "0:" is 10.
    // A single character stands for itself.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"05", 5}, {"12", 18}, {"0:", 10}, {"7", 7}, {"", 0}, {"10", 16}, {"99", 153}};
    for (const auto& c : cases) {
        EXPECT_EQ(JCData::bytes2int(c.text), c.value) << c.text;
    }
}

TEST(PageXml, Attributes) {
    const JCData page = loadPage(
        R"(<p difficult="3" name="Кот" author="Автор &amp; Co" usedcolcount="2"
              usedcolors="0-255-65280" konkurs="2" ciphers="01020304050607080910"
              letters="АБВГ" Xa3aPable="1" helpful="1" trid="1" sizex="2" sizey="2">0120</p>)");
    EXPECT_EQ(page.number, 1);
    EXPECT_EQ(page.difficulty, 3);
    EXPECT_EQ(page.name, "Кот");
    EXPECT_EQ(page.author, "Автор & Co");
    EXPECT_EQ(page.colorCount, 2u);
    // The list is decimal, split at the dashes, with the background entry before the two counted
    // colours.
    EXPECT_EQ(page.colors, (std::vector<int64_t>{0, 255, 65280}));
    EXPECT_EQ(page.konkurs, 2);
    // The last pair is "09" and "10", and bytes2int turns the latter into 16.
    const std::array<wxPoint, 5> ciphers{{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 16}}};
    EXPECT_EQ(page.ciphers, ciphers);
    EXPECT_EQ(page.letters, (std::array<std::string, 4>{"А", "Б", "В", "Г"}));
    EXPECT_TRUE(page.xa3aPable);
    EXPECT_TRUE(page.helpful);
    EXPECT_FALSE(page.realtime);
    EXPECT_TRUE(page.trid);
    ASSERT_EQ(page.width, 2u);
    ASSERT_EQ(page.height, 2u);
    // The text runs along the rows, "01" then "20", while Grid lists columns, so the first column
    // is {0, 2}.
    EXPECT_EQ(page.picture, (Grid{{0, 2}, {1, 0}}));
}

TEST(PageXml, DefaultsAndSmallCases) {
    // With both sizes absent the page is 0 x 0, so it loads without any grid text. The colour
    // table stays empty, whereas a binary record always gives twelve entries.
    const JCData empty = loadPage("<p/>");
    EXPECT_EQ(empty.width, 0u);
    EXPECT_EQ(empty.colorCount, 0u);
    EXPECT_TRUE(empty.colors.empty());
    EXPECT_FALSE(empty.xa3aPable || empty.helpful || empty.realtime || empty.trid);
    EXPECT_EQ(empty.ciphers[0], (wxPoint{-1, -1}));

    // One pair of coordinates fills only the first point, and the others keep their -1 defaults.
    // Letters are taken all four or not at all, and a negative konkurs becomes 0.
    const JCData one = loadPage(R"(<p ciphers="0105" letters="АБВ" konkurs="-4"/>)");
    EXPECT_EQ(one.ciphers[0], (wxPoint{1, 5}));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(one.ciphers[i], (wxPoint{-1, -1}));
    }
    EXPECT_EQ(one.letters, (std::array<std::string, 4>{}));  // seven bytes: no letters
    EXPECT_EQ(one.konkurs, 0);

    // "realtime" comes after "Xa3aPable" and clears it; only the value 1 counts.
    const JCData rt = loadPage(R"(<p Xa3aPable="1" realtime="1" helpful="2"/>)");
    EXPECT_TRUE(rt.realtime);
    EXPECT_FALSE(rt.xa3aPable);
    EXPECT_FALSE(rt.helpful);
}

TEST(PageXml, LinesAndPhil) {
    const JCData page = loadPage(
        R"(<p sizex="3" sizey="2" usedcolcount="1">
             <line number="1" dest="1" mixed="1" aster="0003"/>
             <line number="2" aster="5"/>
             <line aster="01234"/>
             <phil x="1" y="0" number="3"/><phil x="2" y="1" number="0"/>
             <phil x="0" y="1" number="-2"/><phil x="3" y="0" number="4"/>
             <phil x="0" y="-1" number="4"/>101011</p>)");
    ASSERT_EQ(page.solution.lineProps.size(), 3u);
    const auto& l0 = page.solution.lineProps[0];
    EXPECT_EQ(l0.number, 1);
    EXPECT_EQ(l0.dest, 1);
    EXPECT_EQ(l0.mixed, 1);
    EXPECT_EQ(l0.aster, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(page.solution.lineProps[1].aster, (std::vector<int32_t>{5}));
    EXPECT_EQ(page.solution.lineProps[1].dest, 0);
    // The text is cut into pairs from the left and a leftover character stands alone: "01", "23"
    // and "4" give 1, 2 * 16 + 3 = 35 and 4.
    EXPECT_EQ(page.solution.lineProps[2].aster, (std::vector<int32_t>{1, 35, 4}));
    // Number 0 and cells outside the page are dropped.
    ASSERT_EQ(page.philDots.size(), 2u);
    // A negative number is kept; only zero is dropped. The columns are 0 to 2, so x = 3 is already
    // outside.
    EXPECT_EQ(page.philDots[0].x, 1);
    EXPECT_EQ(page.philDots[0].number, 3);
    EXPECT_EQ(page.philDots[1].number, -2);
    // The grid text after the children.
    EXPECT_EQ(page.picture, (Grid{{1, 0}, {0, 1}, {1, 1}}));
}

TEST(PageXml, GridCharactersOutsideTheColoursStayEmpty) {
    const JCData page = loadPage(R"(<p sizex="6" sizey="1" usedcolcount="10">9:;/ 1</p>)");
    // ';' would be 11, above the ten colours, while '/' and the space lie below '0'. All three
    // become 0 but still take up a cell, so the final '1' lands in column 5.
    EXPECT_EQ(page.picture, (Grid{{9}, {10}, {0}, {0}, {0}, {1}}));
    // A longer text is read up to width x height characters.
    const JCData longer = loadPage(R"(<p sizex="2" sizey="1" usedcolcount="1">11111</p>)");
    EXPECT_EQ(longer.picture, (Grid{{1}, {1}}));
}

TEST(PageXml, UnusablePagesAreRefused) {
    // Each side is checked by itself, so a huge width is refused even when the height of 0 makes
    // the area zero. The fifth case has five characters for six cells, and the sixth has none.
    const char* cases[] = {
        R"(<p sizex="-1" sizey="2"/>)",
        R"(<p sizex="2" sizey="-3"/>)",
        R"(<p sizex="1000000000" sizey="0"/>)",
        R"(<p sizex="1025" sizey="1">1</p>)",
        R"(<p sizex="3" sizey="2" usedcolcount="1">10101</p>)",
        R"(<p sizex="3" sizey="2" usedcolcount="1"/>)",
        R"(<p sizex="1" sizey="1" usedcolcount="-1">1</p>)",
        R"(<p sizex="1" sizey="1" usedcolcount="256">1</p>)",
    };
    for (const char* xml : cases) {
        // Starts as the opposite of the expected result, so a value that was never written would
        // fail the check.
        bool ok = true;
        const JCData page = loadPage(xml, &ok);
        EXPECT_FALSE(ok) << xml;
        // Nothing was allocated for a size that was refused.
        EXPECT_LE(page.picture.size(), JCData::kMaxXmlSide) << xml;
    }
    // 1024 is the largest side accepted, next to the refused 1025 above, and a height of 0 needs
    // no grid text.
    bool ok = false;
    loadPage(R"(<p sizex="1024" sizey="0"/>)", &ok);
    EXPECT_TRUE(ok);
}

TEST(PageXml, PreparedPageKeepsItsLineProperties) {
    JCData page = loadPage(
        R"(<p sizex="8" sizey="1" usedcolcount="1" usedcolors="0-0">
             <line number="0" dest="1" mixed="1" aster="00"/>11101011</p>)");
    // Loading only stores the line properties; this call derives the clues and applies them.
    page.prepareColors();
    const NumLine& row = page.getNumLine(true, 0);
    EXPECT_TRUE(row.mixed);
    ASSERT_EQ(row.dots.size(), 3u);
    // From the start the row has 3, 1, 2, which mixing sorts to 1, 2, 3. Aster 0 hides the first
    // of these, and since dots run from the line's end, the hidden -1 comes last.
    EXPECT_EQ(row.dots[0].count, 3);
    EXPECT_EQ(row.dots[1].count, 2);
    EXPECT_EQ(row.dots[2].count, -1);
}

}  // namespace
