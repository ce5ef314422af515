// znum dump of an issue file made byte by byte.
#include <gtest/gtest.h>

#include "issue_test_util.h"

namespace {

// Feeds znum dump an issue built by hand, so the reader is tested against fixed offsets without
// help from the writer, and compares the complete JSON. The page record is a fixed part of 228
// bytes followed by one bit plane per colour. The second test covers files that fail to load: the
// dump still starts with the result code, and the program exits with 1.
TEST(ZnumDump, HandMadeBinaryIssue) {
    issue_test::DataDir dir("dump");
    std::string content = issue_test::header(0x20500, "\xCD\xEE\xEC\xE5\xF0", "2026", 1);
    std::string r(228, '\0');
    r[0] = 4;
    r.replace(1, 4, "\xD2\xE5\xF1\xF2");  // Тест
    r.replace(33, 2, "Me");
    r[161] = 2;
    // Palette entries take four bytes from offset 162, so entry 1 starts at 166. In the dump a 0
    // byte becomes 0x20 and 0xFF becomes 0xEF, which makes this red 0x2020EF, or 2105583.
    r[162 + 4] = '\xFF';      // colour 1: red
    r[162 + 8 + 1] = '\xFF';  // colour 2: green
    r[210] = 2;
    const char ciphers[10] = {1, 0, 2, 1, 3, 0, 4, 1, 0, 0};
    // The length is passed because the data contains zero bytes, where a C string would end.
    r.replace(211, 10, ciphers, 10);
    r.replace(221, 4, "\xE0\xE1\xE2\xE3");
    r[225] = 0x10;
    r[226] = 5;
    r[227] = 2;
    // Colour 1: cells (0,0), (1,0), (4,1); colour 2: (2,0), (3,0), (0,1).
    r += std::string("\x03\x10\x0C\x01", 4);
    // Each row of a plane starts a new byte, lowest bit leftmost: 0x03 is x = 0 and 1 in row 0,
    // 0x10 is x = 4 in row 1.
    content += r;
    dir.writeIssue("1-2-3.znum", content);

    int status = 0;
    const std::string out = issue_test::runZnum(" dump " + dir.path("1-2-3.znum"), &status);
    EXPECT_EQ(status, 0);
    const std::string dot11 = R"({"count":1,"color":1,"marked":false})";
    const std::string dot12 = R"({"count":1,"color":2,"marked":false})";
    // Clues are listed from the far end: row 0 is 1,1,2,2,0 and gives colour 2 first, and columns
    // run from the bottom up.
    const std::string expected =
        R"({"result":0,"title":"Номер","date":"2026","version":132352,"pages":[{"number":1,)"
        R"("width":5,"height":2,"dx":2,"dy":2,"colorCount":2,"colors":[15724527,2105583,)"
        R"(2158368,2105376,2105376,2105376,2105376,2105376,2105376,2105376,2105376,2105376],)"
        R"("difficulty":4,"name":"Тест","author":"Me","konkurs":2,)"
        R"("ciphers":[[1,0],[2,1],[3,0],[4,1],[0,0]],"letters":["А","Б","В","Г"],)"
        R"("xa3aPable":true,"helpful":true,"realtime":false,"trid":true,)"
        R"("rows":[{"mixed":false,"dots":[{"count":2,"color":2,"marked":false},)"
        R"({"count":2,"color":1,"marked":false}]},{"mixed":false,"dots":[)" +
        dot11 + "," + dot12 + R"(]}],"columns":[{"mixed":false,"dots":[)" + dot12 + "," + dot11 +
        R"(]},{"mixed":false,"dots":[)" + dot11 + R"(]},{"mixed":false,"dots":[)" + dot12 +
        R"(]},{"mixed":false,"dots":[)" + dot12 + R"(]},{"mixed":false,"dots":[)" + dot11 +
        R"(]}],"picture":[[1,1,2,2,0],[2,0,0,0,1]],"philDots":[]}]})" + "\n";
    EXPECT_EQ(out, expected);
}

TEST(ZnumDump, FailuresGiveTheResultAndStatusOne) {
    issue_test::DataDir dir("dump_fail");
    dir.writeIssue("new.znum", issue_test::header(0x20606, "", "", 1));
    const struct {
        std::string file;
        int result;
    } cases[] = {{dir.path("missing.znum"), 1}, {dir.path("new.znum"), 4}};
    for (const auto& c : cases) {
        int status = 0;
        const std::string out = issue_test::runZnum(" dump " + c.file + " 2>/dev/null", &status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // Searching backwards from position 0 can match only at the start, and the comma keeps 1
        // from matching 10.
        EXPECT_EQ(out.rfind("{\"result\":" + std::to_string(c.result) + ",", 0), 0u) << out;
    }
}

}  // namespace
