// Solution records: the bytes written for a page, and reading them back, also when cut short.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>

#include "edit_fixture.h"
#include "model/commands.h"

namespace {

using kletka_test::makePage;
using kletka_test::makePhilPage;

// The values are ints because bytes such as 0xFF would be a narrowing error in a list of signed
// chars. Appending them one at a time keeps zero bytes, at which a string built from a plain
// literal would end.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

std::string record(const JCData& page) {
    std::ostringstream out;
    page.writeSolTo(out);
    return out.str();
}

// The stream ends where the string does, so passing a short string is how the tests get a record
// that is cut off.
void readInto(JCData& page, const std::string& data) {
    std::istringstream in(data);
    page.readSolFrom(in);
}

class SolutionRecordTest : public kletka_test::VirtualClockTest {};

// Pins the whole record of a page two cells wide and one high: the cells, one mark byte for each
// number slot with the columns before the row, then 32 bytes of answer. That is 2 + 3 + 32 = 37
// bytes, the last 31 of them zeros after the single letter.
TEST_F(SolutionRecordTest, NonogramRecordBytes) {
    JCData page = makePage({"10"});
    // The expected bytes count on one number slot per column and per row, so the test stops here
    // if the page came out otherwise.
    ASSERT_EQ(page.dx, 1u);
    ASSERT_EQ(page.dy, 1u);
    page.setFieldSingle(0, 0, 1);
    page.setFieldSingle(1, 0, -1);
    page.setMark(false, 0, 0, true);
    page.answer = "А";
    // 0x01 and 0xFF are the filled cell and the cross. 0x11 is column 0 with its mark set, 0x00 is
    // column 1, which has no block, and 0x01 is the unmarked number of the row. 0xC0 is the
    // Cyrillic letter in Windows-1251.
    EXPECT_EQ(record(page), bytes({0x01, 0xFF, 0x11, 0x00, 0x01, 0xC0}) + std::string(31, '\0'));
}

// The upper four bits of a mark byte decide: 0x10 and 0x11 read as marked, 0x01 and 0x0F as not.
// Among the cell bytes, 0xFF and the out-of-range 0x10 both become a cross.
TEST_F(SolutionRecordTest, CellAndMarkBytesRead) {
    struct Case {
        int cell;
        int32_t value;
        int mark;
        bool marked;
        // The same cell byte depends on this: 0x0F reads as 15 on a page with 15 colours and as 0
        // on one with 14.
        uint64_t colours = 1;
    };
    // A colour the page does not have (a record of another page, or damage) stays undecided.
    for (const Case& c :
         {Case{0x10, -1, 0x01, false}, Case{0x0F, 15, 0x10, true, 15}, Case{0x00, 0, 0x11, true},
          Case{0xFF, -1, 0xFF, true}, Case{0x02, 2, 0x0F, false, 2}, Case{0x02, 0, 0x0F, false},
          Case{0x0F, 0, 0x10, true, 14}, Case{0x01, 1, 0x00, false}}) {
        SCOPED_TRACE(c.cell);
        JCData page = makePage({"1"}, c.colours);
        // A one-cell page has one column slot and one row slot, so the mark byte goes in twice and
        // both lines are checked.
        readInto(page, bytes({c.cell, c.mark, c.mark}) + std::string(32, '\0'));
        EXPECT_EQ(page.getField(0, 0), c.value);
        EXPECT_EQ(page.getNumLine(false, 0).dots[0].marked, c.marked);
        EXPECT_EQ(page.getNumLine(true, 0).dots[0].marked, c.marked);
        // Reading a record is not an edit: it must neither flag the page as changed nor leave a
        // step to undo.
        EXPECT_FALSE(page.isChanged());
        EXPECT_TRUE(page.solution.undoStack.empty());
    }
}

// One control byte before the terminating zero drops the whole answer, not just that byte: 0x41
// 0x7F gives an empty answer, not "A".
TEST_F(SolutionRecordTest, AnswerThatIsNotTextIsDropped) {
    struct Case {
        std::string area;
        const char* answer;
    } cases[] = {
        {bytes({0xC0, 0xC1}), "АБ"},           {bytes({0xC0, 0x01, 0x02}), ""},
        {bytes({0x1B, 0x5B, 0x32, 0x4A}), ""}, {bytes({0x41, 0x7F}), ""},
        {bytes({0x41, 0x00, 0x01}), "A"},  // what follows the end is not part of it
    };
    for (const Case& c : cases) {
        JCData page = makePage({"1"});
        std::string area = c.area;
        area.resize(32, '\0');
        readInto(page, bytes({1, 0, 0}) + area);
        EXPECT_EQ(page.answer, c.answer);
    }
}

TEST_F(SolutionRecordTest, BlackAndWhiteBlocksKeepAnOddColour) {
    JCData page = makePage({"1"});
    // An even colour is put in by hand. Reading the mark byte 0 over it gives 3, which is 2 with
    // its lowest bit set.
    page.solution.lines[0][0].dots[0].color = 2;
    readInto(page, bytes({1, 0, 0}));
    EXPECT_EQ(page.getNumLine(false, 0).dots[0].color, 3);
}

// The page has four cells and the data three bytes. Cells are stored row by row, so the third byte
// belongs to (0, 1) and the missing one to (1, 1); both become crosses, for different reasons.
TEST_F(SolutionRecordTest, RecordCutShortReadsCrossesAndNoMarks) {
    JCData page = makePage({"11", "10"});
    // Set beforehand, because a mark left alone could not be told from one read as zero if it
    // started out clear.
    page.solution.lines[1][0].dots[0].marked = true;
    readInto(page, bytes({0x01, 0x00, 0x10}));
    EXPECT_EQ(page.getField(0, 0), 1);
    EXPECT_EQ(page.getField(1, 0), 0);
    EXPECT_EQ(page.getField(0, 1), -1);  // 0x10 is no cell value
    EXPECT_EQ(page.getField(1, 1), -1);
    EXPECT_TRUE(page.getNumLine(true, 0).dots[0].marked);  // no mark bytes read
    EXPECT_EQ(page.answer, "");
}

// The first page needs two cells and finds one byte, which leaves the stream failed. The second
// page must then keep its own cell and answer instead of being covered with crosses.
TEST_F(SolutionRecordTest, FailedStreamReadsNothingForTheNextPages) {
    JCData first = makePage({"11"});
    JCData second = makePage({"11"});
    second.solution.field[0][0] = 1;
    second.answer = "ДА";
    std::istringstream in(bytes({0x01}));
    first.readSolFrom(in);
    second.readSolFrom(in);
    EXPECT_EQ(first.getField(1, 0), -1);
    EXPECT_EQ(second.getField(0, 0), 1);
    EXPECT_EQ(second.answer, "ДА");
}

TEST_F(SolutionRecordTest, Answer) {
    struct Case {
        std::string stored;  // the 32-byte area, Windows-1251
        std::string name;
        std::string answer;
    };
    const std::string full(32, 'A');
    // 0x80 0x80 decodes to the name of the page, and such an answer is read as none. The 32
    // letters have no terminating zero, so the end of the area ends them. The last string needs
    // its length of 5, or the literal would stop at its inner zero.
    for (const Case& c : {Case{bytes({0xC4, 0xC0}), "", "ДА"}, Case{bytes({0x80, 0x80}), "ЂЂ", ""},
                          Case{full, "", full}, Case{std::string("AB\0CD", 5), "", "AB"}}) {
        SCOPED_TRACE(c.answer);
        JCData page = makePage({"1"});
        page.name = c.name;
        std::string area = c.stored;
        area.resize(32, '\0');
        readInto(page, bytes({1, 0, 0}) + area);
        EXPECT_EQ(page.answer, c.answer);
    }
}

TEST_F(SolutionRecordTest, AnswerAreaHoldsTheWholeAnswerOrNothing) {
    // The area always ends with a zero; an answer it cannot hold whole in cp1251 (too long, or
    // with characters the code page lacks) is not written cut or altered.
    const struct {
        // 31 letters are the most that leave room for the zero; with 32 the area is all zeros. One
        // letter outside the code page, as in the last case, also empties the whole area.
        std::string answer;
        std::string area;
    } cases[] = {
        {std::string(31, 'Z'), std::string(31, 'Z') + std::string(1, '\0')},
        {"ЁЖ-1", "\xA8\xC6-1" + std::string(28, '\0')},
        {std::string(32, 'Z'), std::string(32, '\0')},
        {"漢字-漢字", std::string(32, '\0')},
        {"😀😀-😀😀", std::string(32, '\0')},
        {"MÜLLER", std::string(32, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        JCData page = makePage({"1"});
        page.answer = c.answer;
        const std::string written = record(page);
        // One cell, one column mark and one row mark come before the area, hence the offset of 3
        // below.
        ASSERT_EQ(written.size(), 3u + 32u);
        EXPECT_EQ(written.substr(3), c.area);
    }
}

// On a linked-number page the cells are followed by the number of paths, then each path as a
// length and its points, then the answer. The second path has 200 points, so its length does not
// fit in seven bits.
TEST_F(SolutionRecordTest, LinkedNumberRecordBytes) {
    JCData page = makePhilPage(250, 2);
    PhilPath shortPath = {{0, 0}, {1, 0}, {2, 0}};
    PhilPath longPath;
    for (int x = 0; x < 200; ++x) {
        longPath.push_back({x, 1});
    }
    page.setPathFill(shortPath, 1);
    page.setPathFill(longPath, 1);
    const std::string written = record(page);
    // 250 x 2 cells, the path count, a path of 3 points, a path of 200 points and the answer. Each
    // count takes two bytes and each point two, x before y.
    ASSERT_EQ(written.size(), 500u + 2 + (2 + 6) + (2 + 400) + 32);
    EXPECT_EQ(written.substr(500, 4), bytes({0x02, 0x00, 0x03, 0x00}));
    // Counts are split into seven-bit halves, low half first: 0x48 is 72, and 72 + 1 * 128 = 200.
    EXPECT_EQ(written.substr(500 + 2 + 8, 2), bytes({0x48, 0x01}));
    EXPECT_EQ(written.substr(500 + 4, 6), bytes({0, 0, 1, 0, 2, 0}));
    // Coordinates are whole bytes, unlike the counts: x = 199 is above 127 and still takes one
    // byte.
    EXPECT_EQ(written.substr(500 + 10 + 2 + 2 * 199, 2), bytes({199, 1}));
    EXPECT_EQ(written[0], 1);
}

TEST_F(SolutionRecordTest, LinkedNumberRecordRebuildsOneStepPerPath) {
    JCData page = makePhilPage(4, 4);
    // Together with the undo this leaves a redo step on the page, which the read has to clear.
    page.setFieldSingle(3, 3, 1);  // dropped: the paths are the history
    page.undo();
    // The cell bytes are deliberately wrong. Cell (2, 2) must still come out as 0, since the cells
    // of such a page are filled from its paths.
    const std::string data = std::string(16, '\x7F') + bytes({2, 0, 2, 0, 0, 0, 1, 0, 1, 0, 3, 3}) +
                             std::string(32, '\0');
    readInto(page, data);
    ASSERT_EQ(page.solution.undoStack.size(), 2u);
    EXPECT_TRUE(page.solution.redoStack.empty());
    EXPECT_FALSE(page.solution.changed);
    EXPECT_EQ(page.solution.getPhilPathes(), (std::vector<PhilPath>{{{0, 0}, {1, 0}}, {{3, 3}}}));
    EXPECT_EQ(page.getField(1, 0), 1);
    EXPECT_EQ(page.getField(3, 3), 1);
    EXPECT_EQ(page.getField(2, 2), 0);
}

TEST_F(SolutionRecordTest, LinkedNumberRecordKeepsToTheDataAndThePage) {
    struct Case {
        const char* name;
        std::string paths;  // after the cells
        size_t kept;
    };
    // A path with a point off the page or with no points is skipped and reading goes on with the
    // next, so "point outside" keeps two of three. A path whose points run out is dropped, while
    // those before it stay.
    const Case cases[] = {
        {"no count", "", 0},
        {"count without paths", bytes({5, 0}), 0},
        {"points cut short", bytes({2, 0, 1, 0, 0, 0, 3, 0, 1, 1}), 1},
        {"point outside", bytes({3, 0, 1, 0, 4, 0, 1, 0, 2, 2, 1, 0, 1, 1}), 2},
        {"empty path", bytes({2, 0, 0, 0, 1, 0, 1, 1}), 1},
        {"huge counts", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JCData page = makePhilPage(4, 4);
        readInto(page, std::string(16, '\0') + c.paths);
        EXPECT_EQ(page.solution.getPhilPathes().size(), c.kept);
        EXPECT_EQ(page.solution.undoStack.size(), c.kept);
        EXPECT_EQ(page.solution.field.size(), 4u);
    }
}

// Whether bytes are a record of the page: the size follows from the page; on a linked-number
// page from the counts, which must be 7-bit pairs whose points lie on the page.
TEST_F(SolutionRecordTest, RecordFitsThePageItWasWrittenFor) {
    JCData nonogram = makePage({"1101", "0110", "1011"});
    nonogram.setFieldSingle(1, 1, 1);
    const std::string written = record(nonogram);
    // 4 x 3 cells, dy mark bytes for each of the 4 columns, dx for each of the 3 rows, and the
    // answer.
    ASSERT_EQ(written.size(), 12 + 4 * nonogram.dy + 3 * nonogram.dx + 32);
    JCData phil = makePhilPage(4, 4);
    phil.setPathFill({{0, 0}, {1, 0}}, 1);
    const std::string philWritten = record(phil);
    const std::string cells(16, '\0'), answer(32, '\0');
    using Fit = JCData::SolRecordFit;
    struct Case {
        const char* name;
        const JCData* page;
        std::string data;
        Fit fit;
        size_t size;
    };
    // A record that just ends too early is cut; one with a value the page cannot have is foreign,
    // even if it is cut as well. In "cut after a point off the page" nine points are promised and
    // two are there, but (0, 7) lies off a 4 x 4 page, so it is foreign.
    const Case cases[] = {
        {"nonogram as written", &nonogram, written, Fit::whole, written.size()},
        {"followed by more", &nonogram, written + "xyz", Fit::whole, written.size()},
        {"one byte short", &nonogram, written.substr(0, written.size() - 1), Fit::cut, 0},
        {"empty", &nonogram, "", Fit::cut, 0},
        {"linked-number as written", &phil, philWritten, Fit::whole, philWritten.size()},
        {"no paths", &phil, cells + bytes({0, 0}) + answer, Fit::whole, 16 + 2 + 32},
        {"empty path", &phil, cells + bytes({1, 0, 0, 0}) + answer, Fit::whole, 16 + 4 + 32},
        {"point off the page", &phil, cells + bytes({1, 0, 1, 0, 4, 0}) + answer, Fit::foreign, 0},
        {"count above 7 bits", &phil, cells + bytes({0x81, 0, 1, 0, 0, 0}) + answer, Fit::foreign,
         0},
        {"points past the end", &phil, cells + bytes({1, 0, 9, 0, 0, 0}), Fit::cut, 0},
        {"cut after a point off the page", &phil, cells + bytes({1, 0, 9, 0, 0, 7}), Fit::foreign,
         0},
        {"cut in the count", &phil, cells + bytes({1}), Fit::cut, 0},
        {"answer cut short", &phil, philWritten.substr(0, philWritten.size() - 1), Fit::cut, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t size = 0;
        EXPECT_EQ(c.page->solRecordFit(c.data, size), c.fit);
        EXPECT_EQ(c.page->solRecordFits(c.data, size), c.fit == Fit::whole);
        // The size is checked for whole records, where it leaves out the bytes that follow, as
        // "followed by more" shows.
        if (c.fit == Fit::whole) {
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST_F(SolutionRecordTest, WorkOnPagesSurvivesRecordAndHistory) {
    // A nonogram page and a linked-number page, written as one solution file and one history.
    JCData nonogram = makePage({"1201", "0110", "2002"}, 2);
    JCData phil = makePhilPage(5, 5);
    nonogram.setFieldRect({0, 0, 2, 1}, 1);
    nonogram.setFieldSingle(3, 2, -1);
    nonogram.setMark(true, 0, 1, true);
    nonogram.setMark(false, 3, 0, true);
    advanceSeconds(9);
    nonogram.setFieldSingle(1, 1, 2);
    nonogram.undo();
    nonogram.answer = "ОТВЕТ";
    phil.setPathFill({{0, 0}, {0, 1}}, 1);
    phil.setPathFill({{4, 4}, {3, 4}, {2, 4}}, 1);
    phil.answer = "12";

    std::ostringstream file;
    nonogram.writeSolTo(file);
    phil.writeSolTo(file);
    std::string history;
    // Taken after the undo, so the history holds a step that can be redone. The linked-number page
    // saves none: its steps come back from the paths in its record.
    nonogram.saveRTS(history, 0);

    JCData nonogram2 = makePage({"1201", "0110", "2002"}, 2);
    JCData phil2 = makePhilPage(5, 5);
    // Both pages are read from one stream in the order they were written, so a reader that took a
    // byte too many or too few would spoil the second page.
    std::istringstream in(file.str());
    nonogram2.readSolFrom(in);
    phil2.readSolFrom(in);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(history.c_str()));
    nonogram2.loadRTS(doc.first_child());

    EXPECT_EQ(nonogram2.solution.field, nonogram.solution.field);
    EXPECT_EQ(nonogram2.answer, "ОТВЕТ");
    for (int row = 0; row < 2; ++row) {
        for (size_t i = 0; i < nonogram.solution.lines[row].size(); ++i) {
            const auto& a = nonogram.solution.lines[row][i].dots;
            const auto& b = nonogram2.solution.lines[row][i].dots;
            ASSERT_EQ(a.size(), b.size());
            for (size_t j = 0; j < a.size(); ++j) {
                EXPECT_EQ(a[j].marked, b[j].marked);
            }
        }
    }
    std::string history2;
    nonogram2.saveRTS(history2, 0);
    // Saving the loaded history again must give the same text, which covers the steps and times
    // without looking into them one by one.
    EXPECT_EQ(history2, history);
    ASSERT_TRUE(nonogram2.redo());
    EXPECT_EQ(nonogram2.getField(1, 1), 2);

    EXPECT_EQ(phil2.solution.field, phil.solution.field);
    EXPECT_EQ(phil2.answer, "12");
    EXPECT_EQ(phil2.solution.getPhilPathes(),
              (std::vector<PhilPath>{{{0, 0}, {0, 1}}, {{4, 4}, {3, 4}, {2, 4}}}));
    // Undo takes back the last path as a whole, so (3, 4) is cleared while (0, 1) of the first
    // path stays.
    ASSERT_TRUE(phil2.undo());
    EXPECT_EQ(phil2.getField(3, 4), 0);
    EXPECT_EQ(phil2.getField(0, 1), 1);
}

}  // namespace
