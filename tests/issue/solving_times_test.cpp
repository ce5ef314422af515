#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "issue/solved_summary.h"
#include "issue/solving_times.h"
#include "platform/base/platform_data_path.h"
#include "support/private_dir.h"

namespace {

using Page = SolvingTimes::Page;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Damaged and cut files: every line that reads is kept, nothing else is taken.
TEST(SolvingTimes, ParseKeepsTheLinesThatRead) {
    const std::string header = "kletka-solving-times 1\n";
    const struct {
        const char* what;
        std::string text;
        bool whole;
        std::vector<Page> pages;  // three pages
    } cases[] = {
        {"whole", header + "0 1500 solved\n2 70 solving\n", true, {{1500, true}, {}, {70, false}}},
        {"cut in a line", header + "0 1500 solved\n2 70 sol", false, {{1500, true}, {}, {}}},
        {"cut in the header", "kletka-solv", false, {{}, {}, {}}},
        {"another format", "kletka-solving-times 2\n0 5 solved\n", false, {{}, {}, {}}},
        {"empty", "", false, {{}, {}, {}}},
        {"bad lines among good ones",
         header + "1 9 solved\nx 1 solved\n3 1 solved\n0 -5 solved\n0 5 done\n0 5 solved extra\n"
                  "0 99999999999999999999 solved\n\t\n2 8 solving\n",
         false,
         {{}, {9, true}, {8, false}}},
        {"beyond the largest time", header + "0 1000000001 solving\n", false, {{}, {}, {}}},
    };
    for (const auto& c : cases) {
        std::vector<Page> pages(3);
        EXPECT_EQ(SolvingTimes::parse(c.text, pages), c.whole) << c.what;
        EXPECT_EQ(pages, c.pages) << c.what;
    }
    const std::vector<Page> pages = {{1500, true}, {}, {70, false}};
    std::vector<Page> back(3);
    EXPECT_TRUE(SolvingTimes::parse(SolvingTimes::format(pages), back));
    EXPECT_EQ(back, pages);
}

TEST(SolvingTimes, ClockText) {
    const struct {
        int64_t millis;
        const char* text;
    } cases[] = {{0, "0:00"},        {999, "0:00"},        {754000, "12:34"},
                 {3599999, "59:59"}, {3723000, "1:02:03"}, {-5, "0:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SolvingTimes::clockText(c.millis), c.text) << c.millis;
    }
}

class TimesFile : public ::testing::Test {
  protected:
    test_support::PrivateDir dir{"solving_times"};
    const std::string file = PlatformDataPath::getPath("1-2-3.zjs.time");
    const std::string solution = PlatformDataPath::getPath("1-2-3.zjs");
};

// A damaged file gives what reads and is replaced at the next save by the times kept; the
// solution file beside it is left alone.
TEST_F(TimesFile, ADamagedFileKeepsTheRestAndTheWork) {
    writeFile(solution, "the user's work");
    writeFile(file, "kletka-solving-times 1\n1 4000 solved\n0 12");
    SolvingTimes times;
    EXPECT_EQ(times.load(file, 2), SolvingTimes::Loaded::Damaged);
    EXPECT_EQ(times.page(1), (Page{4000, true}));
    EXPECT_EQ(times.page(0), Page{});
    times.add(0, 250);
    EXPECT_TRUE(times.save());
    EXPECT_EQ(readFile(file), "kletka-solving-times 1\n0 250 solving\n1 4000 solved\n");
    EXPECT_EQ(readFile(solution), "the user's work");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

// A file that is there but cannot be read is never written over in this run.
TEST_F(TimesFile, AnUnreadableFileIsNeverOverwritten) {
    if (::geteuid() == 0) {
        // root reads a file of mode 000: a directory in its place is unreadable to all.
        std::filesystem::create_directory(file);
    } else {
        writeFile(file, "kletka-solving-times 1\n0 5 solving\n");
        ::chmod(file.c_str(), 0);
    }
    SolvingTimes times;
    EXPECT_EQ(times.load(file, 1), SolvingTimes::Loaded::Unreadable);
    times.add(0, 1000);
    EXPECT_TRUE(times.solve(0));
    EXPECT_FALSE(times.save());
    EXPECT_FALSE(times.save()) << "still not";
    if (::geteuid() != 0) {
        ::chmod(file.c_str(), 0600);
        EXPECT_EQ(readFile(file), "kletka-solving-times 1\n0 5 solving\n");
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(file));
    }
}

// Times not saved yet stay when the same file is read again (the page list reads it each
// time it is shown); a missing file starts every page at zero and writes nothing unchanged.
TEST_F(TimesFile, UnsavedTimesSurviveAReread) {
    SolvingTimes times;
    EXPECT_EQ(times.load(file, 2), SolvingTimes::Loaded::Missing);
    EXPECT_TRUE(times.save());
    EXPECT_FALSE(std::filesystem::exists(file));
    times.add(1, 1200);
    EXPECT_EQ(times.load(file, 2), SolvingTimes::Loaded::Ok);
    EXPECT_EQ(times.page(1).millis, 1200);
    EXPECT_TRUE(times.save());
    SolvingTimes other;
    EXPECT_EQ(other.load(file, 2), SolvingTimes::Loaded::Ok);
    EXPECT_EQ(other.page(1).millis, 1200);
    EXPECT_EQ(other.totalMillis(), 1200);
    EXPECT_EQ(other.solvedCount(), 0);
}

// The summary of solved pages: one line an issue, only issues with solved pages, bad lines
// left out, never written over when unreadable.
TEST_F(TimesFile, SolvedSummary) {
    EXPECT_TRUE(SolvedSummary::read().empty());
    EXPECT_TRUE(SolvedSummary::store("1-2-3", {2, 5}));
    EXPECT_TRUE(SolvedSummary::store("1-2-4", {1, 1}));
    EXPECT_TRUE(SolvedSummary::store("../x", {1, 1})) << "not an issue: skipped";
    const std::string path = PlatformDataPath::getPath(SolvedSummary::kFileName);
    EXPECT_EQ(readFile(path), "kletka-solved 1\n1-2-3 2 5\n1-2-4 1 1\n");
    EXPECT_TRUE(SolvedSummary::store("1-2-4", {0, 1}));
    EXPECT_EQ(readFile(path), "kletka-solved 1\n1-2-3 2 5\n");
    writeFile(path, "kletka-solved 1\n1-2-3 2 5\n1-2-9 7 5\nzz 1 2\n1-2-8 1 2\n1-2-7 1");
    const SolvedSummary::Counts counts = SolvedSummary::read();
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.at("1-2-8"), (SolvedSummary::Count{1, 2}));
    EXPECT_EQ(SolvedSummary::stemOf("/a/b/33-306-2777.znum"), "33-306-2777");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(SolvedSummary::store("1-2-3", {3, 5}));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

// The summary is never written beyond what its reader takes: at the size limit the lines of the
// oldest issues (the lowest issue numbers) go, and the line just stored stays.
TEST_F(TimesFile, SolvedSummaryAtItsLimitDropsTheOldestIssues) {
    SolvedSummary::Counts counts;
    // Valid lines to 10 bytes under the limit, as in the file that was found written past it:
    // issues numbered from 100000 on, lines of 19 bytes and, to come out exact, a few of 20.
    const size_t most = SolvedSummary::kMaxFile - 10;
    size_t size = std::char_traits<char>::length(SolvedSummary::kHeader) + 1;
    for (long n = 100000; size + 19 <= most; ++n, size += 19) {
        counts["33-306-" + std::to_string(n)] = {1, 12};
    }
    for (auto it = counts.begin(); size < most; ++it, ++size) {
        it->second.solved = 10;
    }
    ASSERT_EQ(SolvedSummary::format(counts).size(), most);
    const std::string path = PlatformDataPath::getPath(SolvedSummary::kFileName);
    writeFile(path, SolvedSummary::format(counts));
    ASSERT_EQ(SolvedSummary::read().size(), counts.size());

    for (const char* stem : {"33-306-999999", "1-1-100000"}) {
        SCOPED_TRACE(stem);
        ASSERT_TRUE(SolvedSummary::store(stem, {12, 12}));
        EXPECT_LE(readFile(path).size(), SolvedSummary::kMaxFile);
        const SolvedSummary::Counts read = SolvedSummary::read();
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.at(stem), (SolvedSummary::Count{12, 12}));
        EXPECT_GE(read.size(), counts.size() - 1);
    }
    // The oldest issues went, the newest stayed.
    const SolvedSummary::Counts read = SolvedSummary::read();
    EXPECT_EQ(read.count("33-306-100000"), 0u);
    EXPECT_EQ(read.count("33-306-100001"), 0u);
    EXPECT_EQ(read.count(std::prev(counts.end())->first), 1u);
}

}  // namespace
