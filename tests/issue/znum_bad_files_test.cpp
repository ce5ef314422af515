// Every znum command given a file it cannot use says why in one plain line and exits with 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "../model/edit_fixture.h"
#include "issue_test_util.h"
#include "issue_writer.h"

namespace {

// "@" in a case stands for the test's folder.
std::string expand(const std::string& text, const std::string& dir) {
    std::string out;
    for (char c : text) {
        // The one-character string gives both branches the same type. Each "@" is replaced, so a
        // pack case with two paths gets the folder in both.
        out += c == '@' ? dir : std::string(1, c);
    }
    return out;
}

// The inputs are bad in different ways: 1-1-2 and page.xml are folders, 1-1-3 and none.xml are
// never created, 1-1-4 and empty.xml have no bytes, and 1-1-5 is a valid issue cut in half. Only
// 1-1-1 is good, so in the cases that use it the error must come from the --solution or --history
// file.
TEST(ZnumBadFiles, OnePlainLineForEveryBadFile) {
    issue_test::DataDir dir("znum_bad_files");
    std::vector<JCData> pages = {kletka_test::makePage({"1100", "0000"})};
    std::string packed, error;
    ASSERT_TRUE(kimport::buildIssue(pages, {"Т", "2026"}, packed, error)) << error;
    dir.writeRaw("1-1-1.znum", packed);
    std::filesystem::create_directories(dir.path("1-1-2.znum"));  // a folder named as an issue
    dir.writeRaw("1-1-4.znum", "");
    dir.writeRaw("1-1-5.znum", packed.substr(0, packed.size() / 2));
    std::filesystem::create_directories(dir.path("page.xml"));
    dir.writeRaw("empty.xml", "");

    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"info @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"info @/1-1-3.znum", "@/1-1-3.znum: no such file"},
        {"info @/1-1-4.znum", "@/1-1-4.znum: not a readable issue file"},
        {"info @/1-1-5.znum", "@/1-1-5.znum: not a readable issue file"},
        {"dump @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"dump @/1-1-5.znum", "@/1-1-5.znum: not a readable issue file"},
        {"hint @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"hint @/1-1-4.znum", "@/1-1-4.znum: not a readable issue file"},
        {"history @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"history @/1-1-3.znum", "@/1-1-3.znum: no such file"},
        {"history @/1-1-5.znum", "@/1-1-5.znum: no history could be read"},
        {"dump @/1-1-1.znum --solution @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"dump @/1-1-1.znum --history @/1-1-3.znum", "@/1-1-3.znum: no such file"},
        {"hint @/1-1-1.znum --solution @/1-1-2.znum", "@/1-1-2.znum: not a file"},
        {"pack @/out.znum @/page.xml", "znum pack: @/page.xml: not a file"},
        {"pack @/out.znum @/none.xml", "znum pack: @/none.xml: no such file"},
        {"pack @/out.znum @/empty.xml", "znum pack: @/empty.xml: not well-formed XML"},
        {"link @/1-1-2.znum @/out.znum", "znum link: @/1-1-2.znum: not a file"},
        {"link @/1-1-5.znum @/out.znum", "znum link: @/1-1-5.znum: not a readable issue file"},
    };
    const std::string folder = dir.path("");
    // The cases write "@/name" with their own slash, so the last character of the folder path is
    // dropped to avoid a double one in the expected text.
    const std::string root = folder.substr(0, folder.size() - 1);
    for (const Case& c : cases) {
        int status = 0;
        std::string command = " ";
        command += expand(c.arguments, root);
        // The order matters: stderr is first pointed at the captured output, then stdout alone is
        // discarded. The other way round, both would be lost.
        command += " 2>&1 >/dev/null";
        const std::string errors = issue_test::runZnum(command, &status);
        // The status is in wait form, where exit code 1 is usually stored as 256, so it has to be
        // decoded before comparing.
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.arguments;
        // The whole text is compared, so a second line of output would fail the case.
        EXPECT_EQ(errors, expand(c.line, root) + "\n") << c.arguments;
    }
    // Checked once after the loop, this covers every pack and link case: none may leave an output
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.znum")));
}

}  // namespace
