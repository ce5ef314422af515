// What the issue object does with files it cannot trust: unreadable or damaged solution and
// history files are kept, never written over; an issue file that is not a regular file, or
// whose pages would take unbounded memory, is refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../model/edit_fixture.h"
#include "issue/jc_number.h"
#include "issue_test_util.h"
#include "issue_writer.h"
#include "platform/base/usual.h"
#include "platform/base/whole_file.h"
#include "support/file_text.h"
#include "support/private_dir.h"

namespace {

namespace fs = std::filesystem;
using kletka_test::makePage;

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class FileSafety : public kletka_test::VirtualClockTest {
  protected:
    // The issue «12-5» of `count` small pages; solutions and history read from disk. What
    // the user is to be told is kept in told_.
    void open(JCNumber& number, size_t count = 2, bool realtime = true) {
        number.path = dir_.path("12-5.znum");
        number.pages.clear();
        for (size_t i = 0; i < count; ++i) {
            number.pages.push_back(makePage({"1101", "0110", "1011"}));
            number.pages.back().realtime = realtime;
        }
        number.curPage = &number.pages.front();
        keep(number.loadSol(false));
    }
    bool save(JCNumber& number) {
        IssueSaved saved = number.saveSol();
        keep(saved.notices);
        return saved.ok;
    }
    void keep(const IssueNotices& notices) {
        for (const IssueNotice& notice : notices) {
            told_.push_back(notice.text);
        }
    }
    // Gives page i of the open issue `steps` undo steps.
    void edit(JCNumber& number, size_t page, int steps) {
        for (int s = 0; s < steps; ++s) {
            advanceSeconds(1);
            number.pages[page].setFieldSingle(s % 4, (s / 4) % 3, s % 2 == 0 ? 1 : -1);
        }
    }

    test_support::PrivateDir dir_{environment, "file_safety"};
    std::vector<std::string> told_;
};

TEST_F(FileSafety, IssueFileThatIsNotARegularFileIsSkipped) {
    fs::create_directory(dir_.path("1-2-3.znum"));
    ASSERT_EQ(::mkfifo(dir_.path("1-2-4.znum").c_str(), 0600), 0);  // would hang a plain open
    JCNumber number;
    EXPECT_EQ(number.LoadFile("1-2-3"), JCNumber::kCannotOpen);
    EXPECT_EQ(number.LoadFile("1-2-4"), JCNumber::kCannotOpen);
    EXPECT_EQ(number.LoadFile("1-2-5"), JCNumber::kCannotOpen);  // missing, as before
}

// 4 MB of "<p/>" deflate to a few kilobytes; read into pages they took gigabytes.
TEST_F(FileSafety, MillionPageIssueIsRefusedInBoundedMemory) {
    std::string content = issue_test::header(0x20600, "T", "D", 1) + "<pages>";
    for (int i = 0; i < 1'000'000; ++i) {
        content += "<p/>";
    }
    content += "</pages>";
    const std::string packed = kimport::deflateRaw(content);
    content = std::string();
    EXPECT_LT(packed.size(), 64u << 10);
    writeAll(dir_.path("1-2-6.znum"), packed);
    const long before = maxRssKb();
    JCNumber number;
    EXPECT_EQ(number.LoadFile("1-2-6"), JCNumber::kUnreadable);
    const long grownKb = maxRssKb() - before;
    std::printf("peak growth while refusing a million pages: %ld KB\n", grownKb);
    EXPECT_LT(grownKb, 48L << 10);
    EXPECT_TRUE(number.pages.empty());
}

// Small files that took gigabytes on the screens: a page above the page limit is refused with
// the reason, the largest pages are read, and the texts and lists of a page are cut when read.
TEST_F(FileSafety, PagesAndTextsOfIssueFilesAreBounded) {
    auto page = [](uint64_t w, uint64_t h, const std::string& attributes = "",
                   const std::string& children = "") {
        return "<page usedcolcount=\"1\" sizex=\"" + std::to_string(w) + "\" sizey=\"" +
               std::to_string(h) + "\" " + attributes + ">" + children + std::string(w * h, '1') +
               "</page>";
    };
    std::string letters;
    for (int i = 0; i < 4'000'000; ++i) {
        letters += "Ђ";
    }
    const std::string many(8'000'000, '0');
    auto tooLarge = [](const char* size) {
        return std::string("Страница № 1 слишком велика: ") + size +
               " клеток, а можно не больше 65536.";
    };
    struct Case {
        const char* name;
        std::string page;
        int result;
        std::string problem;
        // What is left of the long texts and lists (name in characters, author in bytes,
        // colour table entries, hidden-length positions of row 0).
        size_t nameChars = 0, authorBytes = 0, colours = 2, aster = 0;
    };
    const Case cases[] = {
        {"1024 x 1024", page(1024, 1024), JCNumber::kUnreadable, tooLarge("1024 x 1024")},
        {"257 x 256", page(257, 256), JCNumber::kUnreadable, tooLarge("257 x 256")},
        {"256 x 256", page(256, 256), JCNumber::kLoaded, ""},
        {"1024 x 64", page(1024, 64), JCNumber::kLoaded, ""},
        {"texts of millions of letters",
         page(5, 5, "name=\"" + letters + "\" author=\"" + many + "\""), JCNumber::kLoaded, "",
         JCData::kMaxNameChars, JCData::kMaxAuthorChars},
        {"millions of colours and hidden lengths",
         page(5, 5, "usedcolors=\"" + std::string(4'000'000, '-') + "\"",
              "<line number=\"0\" dest=\"1\" aster=\"" + many + "\"/>"),
         JCNumber::kLoaded, "", 0, 0, JCData::kMaxXmlColors + 1, JCData::kMaxXmlSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content =
            issue_test::header(0x20600, "T", "D", 1) + "<pages>" + c.page + "</pages>";
        writeAll(dir_.path("1-2-7.znum"), kimport::deflateRaw(content));
        JCNumber number;
        EXPECT_EQ(number.LoadFile("1-2-7"), c.result);
        EXPECT_EQ(number.loadProblem, c.problem);
        if (c.result != JCNumber::kLoaded) {
            EXPECT_TRUE(number.pages.empty());
            continue;
        }
        const JCData& p = number.pages.front();
        EXPECT_EQ(Usual::uStrlen(p.name), c.nameChars);
        EXPECT_EQ(p.author.size(), c.authorBytes);
        EXPECT_EQ(p.colors.size(), c.colours);
        EXPECT_EQ(p.solution.lineProps.empty() ? 0 : p.solution.lineProps[0].aster.size(), c.aster);
    }
}

TEST_F(FileSafety, UnreadableSolutionFileIsKeptAndReportedOnce) {
    {
        JCNumber number;
        open(number, 2, false);
        edit(number, 0, 3);
        ASSERT_TRUE(save(number));
    }
    const std::string solution = dir_.path("12-5.zjs");
    const std::string saved = test_support::fileText(solution);
    ASSERT_FALSE(saved.empty());
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory in its place" : "a read error");
        if (directory) {
            fs::remove(solution);
            fs::create_directory(solution);
        } else {
            environment.files.read = [](int, void*, size_t) -> ssize_t {
                errno = EIO;
                return -1;
            };
        }
        test_support::ShownMessages shown;
        told_.clear();
        JCNumber number;
        open(number, 2, false);
        environment.files = Environment::Files();
        open(number, 2, false);  // the page list is built again: not a second message
        edit(number, 1, 2);
        EXPECT_FALSE(save(number));
        EXPECT_EQ(told_, std::vector<std::string>{JCNumber::kUnreadableSolution});
        EXPECT_TRUE(shown.texts.empty());  // told by whoever opened or saved
        if (directory) {
            EXPECT_TRUE(fs::is_directory(solution));
        } else {
            EXPECT_EQ(test_support::fileText(solution), saved);
        }
        number.solutionPath.clear();  // nothing at the end either
    }
}

// A solution file that is not one record per page of the issue (that of a 3-page issue beside
// a 2-page one, or one with bytes after it) is moved aside whole: the user is told once, the
// pages start empty and the next save writes a new file. An empty file is no solution.
TEST_F(FileSafety, SolutionFileThatDoesNotFitThePagesIsKeptAside) {
    const std::string solution = dir_.path("12-5.zjs");
    std::string threePages;
    {
        JCNumber number;
        open(number, 3, false);
        edit(number, 0, 3);
        edit(number, 2, 3);
        ASSERT_TRUE(save(number));
        threePages = test_support::fileText(solution);
        number.solutionPath.clear();
    }
    const std::string twoPages = threePages.substr(0, threePages.size() / 3 * 2);
    struct Case {
        const char* name;
        std::string bytes;
        bool fits;
    };
    const Case cases[] = {
        {"three pages beside two", threePages, false},
        {"a byte after", twoPages + "x", false},
        {"empty", "", true},
        {"its own", twoPages, true},
    };
    auto cells = [](const JCNumber& number) {
        std::string text;
        for (const JCData& page : number.pages) {
            for (uint64_t y = 0; y < page.height; ++y) {
                for (uint64_t x = 0; x < page.width; ++x) {
                    const int32_t v = page.getField(x, y);
                    text += v < 0 ? 'x' : static_cast<char>('0' + v);
                }
            }
        }
        return text;
    };
    const std::string blank(24, '0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(solution + ".damaged-1");
        writeAll(solution, c.bytes);
        test_support::ShownMessages shown;
        told_.clear();
        JCNumber number;
        open(number, 2, false);
        open(number, 2, false);  // the page list is built again: not a second message
        if (c.fits) {
            EXPECT_TRUE(told_.empty());
            EXPECT_FALSE(fs::exists(solution + ".damaged-1"));
            EXPECT_EQ(cells(number) == blank, c.bytes.empty());
            number.solutionPath.clear();
            continue;
        }
        EXPECT_EQ(told_, std::vector<std::string>{JCNumber::kForeignSolution});
        EXPECT_TRUE(shown.texts.empty());  // told by whoever opened or saved
        EXPECT_EQ(cells(number), blank);
        EXPECT_EQ(test_support::fileText(solution + ".damaged-1"), c.bytes);
        EXPECT_FALSE(fs::exists(solution));
        edit(number, 1, 2);
        ASSERT_TRUE(save(number));
        EXPECT_EQ(test_support::fileText(solution).size(), twoPages.size());
        EXPECT_EQ(test_support::fileText(solution + ".damaged-1"), c.bytes);
        number.solutionPath.clear();
    }
}

// A solution file cut short: the pages whose records are whole keep their work, the others
// start empty, a copy of the cut file stays beside it, the user is told once and the next save
// writes the file whole.
TEST_F(FileSafety, CutSolutionFileKeepsThePagesWhoseRecordsAreWhole) {
    const std::string solution = dir_.path("12-5.zjs");
    std::string whole;
    std::vector<Grid> worked;
    {
        JCNumber number;
        open(number, 3, false);
        for (size_t page = 0; page < 3; ++page) {
            edit(number, page, 3 + static_cast<int>(page));
            worked.push_back(number.pages[page].solution.field);
        }
        ASSERT_TRUE(save(number));
        whole = test_support::fileText(solution);
        number.solutionPath.clear();
    }
    const size_t record = whole.size() / 3;
    const struct {
        const char* name;
        size_t size;
        size_t restored;  // pages whose records are whole
    } cases[] = {
        {"in the last record", 2 * record + record / 2, 2},
        {"after the second record", 2 * record, 2},
        {"after the first cell of the second", record + 1, 1},
        {"in the first record", record / 2, 0},
        {"one byte", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(solution + ".damaged-1");
        const std::string cut = whole.substr(0, c.size);
        writeAll(solution, cut);
        test_support::ShownMessages shown;
        told_.clear();
        JCNumber number;
        open(number, 3, false);
        open(number, 3, false);  // the page list is built again: not a second message
        EXPECT_EQ(told_, std::vector<std::string>{JCNumber::kCutSolution});
        EXPECT_EQ(test_support::fileText(solution + ".damaged-1"), cut);
        for (size_t page = 0; page < 3; ++page) {
            EXPECT_EQ(number.pages[page].solution.field == worked[page], page < c.restored)
                << "page " << page;
        }
        ASSERT_TRUE(save(number));
        EXPECT_EQ(test_support::fileText(solution).size(), whole.size());
        EXPECT_EQ(test_support::fileText(solution + ".damaged-1"), cut);
        EXPECT_FALSE(fs::exists(solution + ".damaged-2"));
        number.solutionPath.clear();
        JCNumber again;
        open(again, 3, false);
        for (size_t page = 0; page < c.restored; ++page) {
            EXPECT_EQ(again.pages[page].solution.field, worked[page]) << "page " << page;
        }
        EXPECT_EQ(told_.size(), 1u);
        again.solutionPath.clear();
    }
}

TEST_F(FileSafety, UnreadableHistoryFileIsNotWrittenOver) {
    const std::string history = dir_.path("12-5.zjs.rt");
    fs::create_directory(history);
    test_support::ShownMessages shown;
    told_.clear();
    JCNumber number;
    open(number);
    edit(number, 0, 2);
    EXPECT_FALSE(save(number));
    EXPECT_TRUE(fs::is_directory(history));
    EXPECT_EQ(told_, std::vector<std::string>{JCNumber::kUnreadableHistory});
    EXPECT_TRUE(shown.texts.empty());  // told by whoever opened or saved
    number.solutionPath.clear();
}

// A history file cut short gives back every page before the cut, and the cut file is kept
// beside it before the next save replaces it.
TEST_F(FileSafety, CutHistoryRestoresThePagesBeforeTheCut) {
    constexpr size_t kPages = 6;
    std::vector<size_t> steps;
    {
        JCNumber number;
        open(number, kPages);
        for (size_t i = 0; i < kPages; ++i) {
            edit(number, i, 40 + static_cast<int>(i));
            steps.push_back(number.pages[i].solution.undoStack.size());
        }
        ASSERT_TRUE(save(number));
    }
    const std::string history = dir_.path("12-5.zjs.rt");
    const std::string whole = test_support::fileText(history);
    for (int percent : {30, 60, 97}) {
        SCOPED_TRACE(percent);
        const std::string cut = whole.substr(0, whole.size() * percent / 100);
        writeAll(history, cut);
        for (const auto& entry : fs::directory_iterator(dir_.dir())) {
            if (entry.path().string().find(".damaged-") != std::string::npos) {
                fs::remove(entry.path());
            }
        }
        // Which pages are before the cut: their closing tag inflates from the cut file.
        const std::string prefix = JCNumber::readHistoryFile(history);
        size_t closed = 0;
        for (size_t at = prefix.find("</page>"); at != std::string::npos;
             at = prefix.find("</page>", at + 1)) {
            ++closed;
        }
        ASSERT_LT(closed, kPages);
        if (percent == 97) {
            EXPECT_GE(closed, kPages - 1);
        }

        JCNumber number;
        open(number, kPages);
        for (size_t i = 0; i < kPages; ++i) {
            EXPECT_EQ(number.pages[i].solution.undoStack.size(), i < closed ? steps[i] : 0u)
                << "page " << i;
        }
        EXPECT_EQ(test_support::fileText(history + ".damaged-1"), cut);
        // The next save writes what was restored; the cut file stays.
        edit(number, kPages - 1, 1);
        ASSERT_TRUE(save(number));
        EXPECT_EQ(test_support::fileText(history + ".damaged-1"), cut);
        EXPECT_FALSE(fs::exists(history + ".damaged-2"));
        JCNumber again;
        open(again, kPages);
        EXPECT_EQ(again.pages[0].solution.undoStack.size(), closed > 0 ? steps[0] : 0u);
        again.solutionPath.clear();
        number.solutionPath.clear();
    }
}

// The writer never writes a history the reader would refuse: at the limit it round-trips,
// beyond it the last file that fits stays and the user is told once.
TEST_F(FileSafety, HistoryAtTheLimitRoundTripsAndBeyondItIsNotWritten) {
    const std::string history = dir_.path("12-5.zjs.rt");
    size_t steps = 0;
    {
        JCNumber number;
        open(number);
        edit(number, 0, 30);
        steps = number.pages[0].solution.undoStack.size();
        ASSERT_TRUE(save(number));
    }
    const size_t size = JCNumber::readHistoryFile(history).size();
    test_support::ShownMessages shown;
    told_.clear();
    JCNumber number;
    number.setHistoryLimit(size);
    open(number);
    ASSERT_EQ(number.pages[0].solution.undoStack.size(), steps);
    keep(number.setPageAnswer(1, "X"));  // saves the history again, at exactly the limit
    EXPECT_EQ(JCNumber::readHistoryFile(history).size(), size);
    const std::string atLimit = test_support::fileText(history);

    edit(number, 1, 1);
    EXPECT_FALSE(save(number));
    edit(number, 1, 1);
    EXPECT_FALSE(save(number));
    EXPECT_EQ(test_support::fileText(history), atLimit);
    EXPECT_EQ(told_, std::vector<std::string>{JCNumber::kHistoryFull});
    EXPECT_TRUE(shown.texts.empty());  // told by whoever opened or saved
    JCNumber again;
    again.setHistoryLimit(size);
    open(again);
    EXPECT_EQ(again.pages[0].solution.undoStack.size(), steps);
    // The solution file went on alone: its cells are the later ones and stay.
    EXPECT_EQ(again.pages[1].solution.field, number.pages[1].solution.field);
    EXPECT_EQ(again.pages[1].getField(0, 0), 1);
    EXPECT_FALSE(fs::exists(history + ".damaged-1"));
    again.solutionPath.clear();
    number.solutionPath.clear();
}

}  // namespace
