// Opening issue files: names, versions, header, pages.
#include <gtest/gtest.h>

#include <sstream>

#include "issue/jc_number.h"
#include "issue_test_util.h"

namespace {

using issue_test::header;
using issue_test::record;

// Builds small issue files from a 128-byte header followed by XML pages or binary page records,
// and checks what JCNumber makes of them. The contents are deflated into a temporary directory
// that DataDir also sets as the data path, so LoadFile finds them by bare name. Each load is
// judged by its result code, the pages and texts it fills in, or the current page. The DataDir has
// to exist before the first LoadFile of a test.
const std::string kPage = R"(<page usedcolcount="1" sizex="2" sizey="1">10</page>)";

// The header says one page whatever `pages` holds. The XML form goes by the page elements: three
// of them behind this header load as three pages, and none makes the issue unreadable.
std::string xmlIssue(uint32_t version, const std::string& pages) {
    return header(version, "T", "D", 1) + "<?xml version=\"1.0\"?><pages>" + pages + "</pages>";
}

TEST(Sget4, LittleEndianWithSignedTopByte) {
    const struct {
        std::string bytes;
        int64_t value;
    } cases[] = {
        {std::string("\x05\x06\x02\x00", 4), 0x20605},
        {std::string("\x00\x00\x00\x80", 4), INT32_MIN},
        {std::string("\xFF\xFF\xFF\xFF", 4), -1},
        {std::string(""), 0xFF},           // the read at the end counts as 0xFF
        {std::string("\x01", 1), 0xFF01},  // then the value gathered so far
        {std::string("\x01\x02\x03", 3), static_cast<int32_t>(0xFF030201)},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(JCNumber::sget4(in), c.value) << c.bytes.size();
    }
    // Five bytes for three calls. The first takes four; the second gets 05, then 0xFF for the read
    // at the end, giving 0xFF05. The third starts on a stream already at its end and gives 0,
    // unlike the fresh empty stream above, which gives 0xFF.
    std::istringstream twice(std::string("\x01\x02\x03\x04\x05", 5));
    EXPECT_EQ(JCNumber::sget4(twice), 0x04030201);
    EXPECT_EQ(JCNumber::sget4(twice), 0xFF05);
    EXPECT_EQ(JCNumber::sget4(twice), 0);  // already at the end
}

TEST(LoadFile, NameForms) {
    issue_test::DataDir dir("names");
    dir.writeIssue("12-345.znum", xmlIssue(0x20600, kPage));
    dir.writeIssue("777.znum", xmlIssue(0x20600, kPage));
    const struct {
        const char* name;
        const char* file;
        const char* numberText;
    } cases[] = {
        {"12-345", "12-345.znum", "12"},
        {"12-345.znum", "12-345.znum", "12"},
        {"777", "777.znum", "777.znum"},
    };
    for (const auto& c : cases) {
        JCNumber number;
        EXPECT_EQ(number.LoadFile(c.name), JCNumber::kLoaded) << c.name;
        EXPECT_EQ(number.path, dir.path(c.file));
        EXPECT_EQ(number.numberText, c.numberText);
    }
    // numberText is the part before the first dash, set even when the file cannot be opened. A
    // name without a dash gives the whole file name, extension included, as 777.znum shows.
    JCNumber missing;
    EXPECT_EQ(missing.LoadFile("1-2-3"), JCNumber::kCannotOpen);
    EXPECT_EQ(missing.numberText, "1");
    EXPECT_EQ(missing.getCurPage(), nullptr);
}

TEST(LoadFile, Versions) {
    issue_test::DataDir dir("versions");
    const std::string binaryPage = record(2, 1, "\x01");
    const struct {
        uint32_t version;
        int result;
    } cases[] = {
        {0, 3},       {1, 0},       {0x205FF, 0},    {0x20600, 0},
        {0x20605, 0}, {0x20606, 4}, {0x80000000, 4}, {0xFFFFFFFF, 4},
    };
    for (const auto& c : cases) {
        // Versions 0x20600 to 0x20605 carry XML, earlier ones binary records. 0x80000000 giving 4
        // shows that a version with the top bit set counts as too new, not as negative.
        const bool xml = c.version >= 0x20600 && c.version <= 0x20605;
        dir.writeIssue("v.znum", xml ? xmlIssue(c.version, kPage)
                                     : header(c.version, "T", "D", 1) + binaryPage);
        JCNumber number;
        EXPECT_EQ(number.LoadFile("v"), c.result) << std::hex << c.version;
        if (c.result == 0) {
            ASSERT_EQ(number.pages.size(), 1u);
            // The grid is indexed by column first: two columns of one cell. Binary byte 0x01 and
            // XML text 10 both fill the left cell, so the lowest bit is the leftmost cell.
            EXPECT_EQ(number.pages[0].picture, (Grid{{1}, {0}}));
        }
    }
}

TEST(LoadFile, HeaderAndPreparedPages) {
    issue_test::DataDir dir("header");
    std::string content = header(0x205FF, "\xCD\xEE\xEC\xE5\xF0 1", "\xFF\xED\xE2\xE0\xF0\xFC", 2);
    // 0x1B is 11011, two runs of filled cells in one row. The second record has one byte per row,
    // 0x05 for 1 0 1 and 0x01 for 1 0 0, and its flags 0x04 make the page real-time.
    content += record(5, 1, "\x1B") + record(3, 2, "\x05\x01", 0x04);
    dir.writeIssue("33-306-2777.znum", content);
    JCNumber number;
    ASSERT_EQ(number.LoadFile("33-306-2777.znum"), JCNumber::kLoaded);
    EXPECT_EQ(number.title, "Номер 1");
    EXPECT_EQ(number.date, "январь");
    EXPECT_EQ(number.numberText, "33");
    ASSERT_EQ(number.pages.size(), 2u);
    EXPECT_EQ(number.getCurPage(), &number.pages[0]);
    EXPECT_EQ(number.pages[0].number, 1);
    EXPECT_EQ(number.pages[1].number, 2);
    EXPECT_TRUE(number.pages[1].realtime);
    // Every page is prepared: clue lines, clue areas, colours.
    EXPECT_EQ(number.pages[0].dx, 2u);
    EXPECT_EQ(number.pages[0].colors[0], 0xEFEFEF);
    EXPECT_EQ(number.pages[1].solution.lines[1].size(), 2u);
    EXPECT_EQ(number.pages[1].dx, 2u);  // row 0: 1 0 1
    EXPECT_EQ(number.pages[1].solution.field.size(), 3u);
}

TEST(LoadFile, UnreadableContent) {
    issue_test::DataDir dir("unreadable");
    // 128 header bytes, 228 record bytes and one plane byte, 357 in all. The page count is the
    // last header byte, so cutting at 127 leaves it out, and cutting at 356 loses the plane byte.
    const std::string good = header(0x20500, "T", "D", 1) + record(2, 1, "\x01");
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"no page", header(0x20500, "T", "D", 0) + record(2, 1, "\x01")},
        {"header cut short", good.substr(0, 100)},
        {"no page count byte", good.substr(0, 127)},
        {"record cut short", good.substr(0, good.size() - 1)},
        {"second record missing", header(0x20500, "T", "D", 2) + record(2, 1, "\x01")},
        {"xml without pages", xmlIssue(0x20600, "")},
        {"xml broken", header(0x20600, "T", "D", 1) + "<pages><page>"},
        {"xml empty", header(0x20600, "T", "D", 1)},
        {"xml page with bad size", xmlIssue(0x20600, kPage + "<page sizex=\"-5\"/>")},
        {"xml grid text too short",
         xmlIssue(0x20600, R"(<page usedcolcount="1" sizex="3" sizey="3">1</page>)")},
    };
    for (const auto& c : cases) {
        dir.writeIssue("u.znum", c.content);
        JCNumber number;
        EXPECT_EQ(number.LoadFile("u"), JCNumber::kUnreadable) << c.what;
        EXPECT_EQ(number.getCurPage(), nullptr) << c.what;
    }
    dir.writeRaw("raw.znum", "this is not deflate data");
    JCNumber number;
    EXPECT_EQ(number.LoadFile("raw"), JCNumber::kUnreadable);
    dir.writeRaw("empty.znum", "");
    EXPECT_EQ(number.LoadFile("empty"), JCNumber::kUnreadable);
}

TEST(LoadFile, ReplacesThePreviousIssue) {
    issue_test::DataDir dir("replace");
    dir.writeIssue("a.znum", xmlIssue(0x20600, kPage + kPage + kPage));
    dir.writeIssue("b.znum", xmlIssue(0x20600, kPage));
    dir.writeIssue("new.znum", header(0x20606, "T", "D", 1));
    JCNumber number;
    ASSERT_EQ(number.LoadFile("a"), 0);
    EXPECT_EQ(number.pages.size(), 3u);
    // Points at the third page, which the one-page issue loaded last does not have; a loader that
    // kept this pointer would leave it dangling.
    number.curPage = &number.pages[2];
    // A newer version leaves the pages alone.
    EXPECT_EQ(number.LoadFile("new"), JCNumber::kTooNew);
    EXPECT_EQ(number.pages.size(), 3u);
    ASSERT_EQ(number.LoadFile("b"), 0);
    EXPECT_EQ(number.pages.size(), 1u);
    EXPECT_EQ(number.getCurPage(), &number.pages[0]);
}

}  // namespace
