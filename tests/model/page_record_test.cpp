// Reading binary page records.
#include <gtest/gtest.h>

#include <sstream>

#include "model/jc_data.h"

namespace {

// Builds a page record at fixed offsets: 0 difficulty, 1 to 32 name, 33 to 160 author, 161 colour
// count, 162 to 209 twelve four-byte colours, 210 konkurs, 211 to 220 ciphers, 221 to 224 letters,
// 225 flags, 226 width and 227 height. Header bytes that a test leaves alone stay zero. The planes
// go after the header, and a test must supply as many bytes as its sizes and colour count call
// for.
struct Record {
    std::string bytes = std::string(JCData::kRecordHeader, '\0');

    Record(uint8_t width, uint8_t height, uint8_t colorCount) {
        bytes[161] = static_cast<char>(colorCount);
        bytes[226] = static_cast<char>(width);
        bytes[227] = static_cast<char>(height);
        bytes[225] = 0x03;  // neither xa3a nor helpful
    }
    void set(size_t offset, uint8_t value) { bytes[offset] = static_cast<char>(value); }
    void planes(const std::vector<uint8_t>& data) { bytes.append(data.begin(), data.end()); }
};

// The picture is indexed column first, so the cells are gathered across columns to give text rows
// from the top. A value below 10 shows as its digit.
std::vector<std::string> rowsOf(const JCData& page) {
    std::vector<std::string> rows;
    for (uint64_t y = 0; y < page.height; ++y) {
        std::string row;
        for (uint64_t x = 0; x < page.width; ++x) {
            row.push_back(static_cast<char>('0' + page.picture[x][y]));
        }
        rows.push_back(row);
    }
    return rows;
}

// The stream ends with this call, so a test that checks where reading stopped needs a stream of
// its own, as HeaderFields has.
bool load(JCData& page, const std::string& bytes, int number = 1) {
    std::istringstream in(bytes);
    return page.load(in, number);
}

TEST(PageRecord, HeaderFields) {
    Record r(2, 1, 1);
    r.set(0, 7);
    // These bytes are Windows-1251; the loaded name is expected in UTF-8.
    const std::string name = "\xCA\xEE\xF2";  // Кот
    r.bytes.replace(1, name.size(), name);
    r.bytes.replace(33, 5, "Ivan.");
    for (int i = 0; i < 12; ++i) {  // colour i = 0x00i0i0i + top byte
        const uint32_t v = 0x80000000u | (i * 0x010101u);
        for (int b = 0; b < 4; ++b) {
            // Lowest byte first: colour 1 is 0x80010101 and is stored as 01 01 01 80.
            r.set(162 + 4 * i + b, static_cast<uint8_t>(v >> (8 * b)));
        }
    }
    r.set(210, 2);
    for (int i = 0; i < 10; ++i) {
        // Values from 200 up show that the coordinates are read as unsigned bytes.
        r.set(211 + i, static_cast<uint8_t>(200 + i));
    }
    // A letter byte b becomes the UTF-8 pair D0, b - 0x50: 0xE0 gives D0 90, 0xFF gives D0 AF, and
    // by the same sum 0xC0 gives D0 70.
    r.set(221, 0xE0);
    r.set(222, 0xFF);
    r.set(223, 0xE1);
    r.set(224, 0xC0);
    r.planes({0x03});
    r.bytes += "NEXT";

    JCData page;
    std::istringstream in(r.bytes);
    ASSERT_TRUE(page.load(in, 5));
    EXPECT_EQ(page.number, 5);
    EXPECT_EQ(page.difficulty, 7);
    EXPECT_EQ(page.name, "Кот");
    EXPECT_EQ(page.author, "Ivan.");
    EXPECT_EQ(page.colorCount, 1u);
    ASSERT_EQ(page.colors.size(), 12u);
    // The colours are held in 64 bits but read as signed 32-bit values, so a set top bit makes the
    // entry negative rather than 2147483648.
    EXPECT_EQ(page.colors[0], static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(page.colors[11], static_cast<int32_t>(0x80000000u | 0x0B0B0B));
    EXPECT_EQ(page.konkurs, 2);
    EXPECT_EQ(page.ciphers[0], (wxPoint{200, 201}));
    EXPECT_EQ(page.ciphers[4], (wxPoint{208, 209}));
    EXPECT_EQ(page.letters[0], "А");
    EXPECT_EQ(page.letters[1], "Я");
    EXPECT_EQ(page.letters[2], "Б");
    EXPECT_EQ(page.letters[3], "\xD0\x70");  // 0xC0 is outside the small letters
    EXPECT_EQ(rowsOf(page), (std::vector<std::string>{"11"}));
    // The stream is left at the record's end.
    std::string rest;
    in >> rest;
    // A load that took one byte too many would leave "EXT", and one that skipped the plane would
    // leave its 0x03 in front.
    EXPECT_EQ(rest, "NEXT");
}

// Unlike the cipher bytes, this one loses its upper half: 127 is kept, while 128 and 255, negative
// as signed bytes, give 0.
TEST(PageRecord, KonkursAbove127ReadsAsZero) {
    for (const auto& [byte, konkurs] :
         std::vector<std::pair<uint8_t, int>>{{0, 0}, {3, 3}, {127, 127}, {128, 0}, {255, 0}}) {
        Record r(0, 0, 0);
        r.set(210, byte);
        JCData page;
        ASSERT_TRUE(load(page, r.bytes));
        EXPECT_EQ(page.konkurs, konkurs) << int(byte);
    }
}

TEST(PageRecord, FlagsByte) {
    // Bit 0 clears xa3aPable, bit 1 clears helpful and bit 4 sets trid. Realtime needs bit 2
    // without bit 3, hence 0x04 sets it and 0x0C does not. Realtime also clears xa3aPable, even
    // with bit 0 unset, as 0x04 shows.
    const struct {
        uint8_t flags;
        bool xa3a, helpful, realtime, trid;
    } cases[] = {
        {0x00, true, true, false, false},  {0x04, false, true, true, false},
        {0x13, false, false, false, true}, {0x01, false, true, false, false},
        {0x02, true, false, false, false}, {0x0C, true, true, false, false},
        {0x08, true, true, false, false},  {0x05, false, true, true, false},
    };
    for (const auto& c : cases) {
        Record r(0, 0, 0);
        r.set(225, c.flags);
        JCData page;
        ASSERT_TRUE(load(page, r.bytes));
        EXPECT_EQ(page.xa3aPable, c.xa3a) << int(c.flags);
        EXPECT_EQ(page.helpful, c.helpful) << int(c.flags);
        EXPECT_EQ(page.realtime, c.realtime) << int(c.flags);
        EXPECT_EQ(page.trid, c.trid) << int(c.flags);
    }
}

TEST(PageRecord, ColourPlanes) {
    // Byte i of a plane starts at cell 5 * i, counted along the rows, and its bits 0 to 4 name
    // that cell and the next four to the right. Bits past the row's end are dropped and do not
    // wrap. In the 12 x 1 case byte 2 starts at x = 10, so bit 1 of 0xE2 fills x = 11.
    const struct {
        uint8_t width, height, colors;
        std::vector<uint8_t> planes;
        std::vector<std::string> rows;
    } cases[] = {
        // 7 x 1: bits 2 to 4 of the second byte fall outside the row.
        {7, 1, 1, {0x1F, 0xFF}, {"1111111"}},
        {7, 1, 1, {0x05, 0x02}, {"1010001"}},
        // 3 x 2: byte 0 covers row 0 (bits 3, 4 ignored), byte 1 starts at cell (2, 1).
        {3, 2, 1, {0xFF, 0xFF}, {"111", "001"}},
        // A later plane overwrites an earlier one.
        {5, 1, 2, {0x1F, 0x06}, {"12211"}},
        // 5 x 2: one byte per row.
        {5, 2, 1, {0x11, 0x0E}, {"10001", "01110"}},
        // Bits 5 to 7 of a byte name no cell, even inside the row.
        {12, 1, 1, {0xE1, 0xE0, 0xE2}, {"100000000001"}},
        // 1 x 7: each byte covers five rows of the single column.
        {1, 7, 1, {0x01, 0x01}, {"1", "0", "0", "0", "0", "1", "0"}},
    };
    for (const auto& c : cases) {
        Record r(c.width, c.height, c.colors);
        r.planes(c.planes);
        JCData page;
        ASSERT_TRUE(load(page, r.bytes));
        EXPECT_EQ(rowsOf(page), c.rows) << int(c.width) << "x" << int(c.height);
    }
}

TEST(PageRecord, CutShortGivesFalseAndZeros) {
    Record r(5, 2, 1);
    r.bytes.replace(1, 3, "Abc");
    r.planes({0x1F, 0x1F});
    // Every shorter prefix fails without reading past it; the page keeps its size.
    for (size_t n = 0; n < r.bytes.size(); ++n) {
        JCData page;
        EXPECT_FALSE(load(page, r.bytes.substr(0, n))) << n;
        EXPECT_EQ(page.picture.size(), page.width);
        EXPECT_EQ(page.colors.size(), 12u);
        // Only the last plane byte is missing here, so the header is complete and the first byte
        // has already filled row 0.
        if (n == r.bytes.size() - 1) {
            EXPECT_EQ(page.name, "Abc");
            EXPECT_EQ(rowsOf(page), (std::vector<std::string>{"11111", "00000"}));
        }
    }
    // The whole record loads, so the failures above come from the length alone.
    JCData page;
    EXPECT_TRUE(load(page, r.bytes));
}

TEST(PageRecord, TextFieldWithoutZeroIsCutAtItsEnd) {
    Record r(0, 0, 0);
    // The name runs straight into the author field, so a search for a zero that ignored the
    // 32-byte limit would pick up the 'a' bytes too.
    r.bytes.replace(1, 32, std::string(32, 'n'));
    r.bytes.replace(33, 128, std::string(128, 'a'));
    JCData page;
    ASSERT_TRUE(load(page, r.bytes));
    EXPECT_EQ(page.name, std::string(32, 'n'));
    EXPECT_EQ(page.author, std::string(128, 'a'));
}

TEST(PageRecord, PreparedBlackAndWhite) {
    Record r(5, 1, 1);
    // 0x1B has bits 0, 1, 3 and 4 set, giving the row "11011": two blocks across, hence dx 2, and
    // at most one in a column, hence dy 1.
    r.planes({0x1B});
    JCData page;
    ASSERT_TRUE(load(page, r.bytes));
    page.prepareColors();
    EXPECT_EQ(page.colors[0], 0xEFEFEF);
    EXPECT_EQ(page.colors[1], 0x202020);
    EXPECT_EQ(page.dx, 2u);
    EXPECT_EQ(page.dy, 1u);
}

}  // namespace
