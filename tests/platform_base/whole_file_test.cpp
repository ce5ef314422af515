/*
 * Checks how a whole file is read under a size limit and how each kind of failure is reported.
 * Real files, a directory and a pipe are laid out in a fresh temporary folder, while a failing
 * disk is imitated by replacing the read function of the installed Environment.
 */
#include "platform/base/whole_file.h"

#include "platform/base/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "whole_file_XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so dir may be built from pattern
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    std::string dir;
};

TEST_F(WholeFileTest, ResultsTellMissingFromUnreadable) {
    write("small", "abc");
    write("at_cap", std::string(10, 'x'));
    write("over_cap", std::string(11, 'x'));
    write("empty", "");
    std::filesystem::create_directory(dir + "a_directory");
    ASSERT_EQ(::mkfifo((dir + "a_fifo").c_str(), 0600), 0);  // no writer: must not block
    struct Case {
        const char* name;
        WholeFile::Result result;
        const char* bytes;
    } cases[] = {
        {"small", WholeFile::Result::Ok, "abc"},
        {"at_cap", WholeFile::Result::Ok, "xxxxxxxxxx"},
        {"over_cap", WholeFile::Result::TooLarge, ""},
        {"empty", WholeFile::Result::Ok, ""},
        {"missing", WholeFile::Result::Missing, ""},
        {"a_directory", WholeFile::Result::NotRegular, ""},
        {"a_fifo", WholeFile::Result::NotRegular, ""},
        {"small/below_a_file", WholeFile::Result::ReadError, ""},
    };
    for (const Case& c : cases) {
        // The old text shows that each result other than Ok leaves the output empty.
        std::string out = "left over";
        // The limit of 10 is inclusive: ten bytes are read, eleven are TooLarge. A path that goes
        // through a regular file is a ReadError and not Missing, so it counts as unreadable.
        EXPECT_EQ(WholeFile::read(dir + c.name, 10, out), c.result) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        EXPECT_EQ(WholeFile::unreadable(c.result),
                  c.result != WholeFile::Result::Ok && c.result != WholeFile::Result::Missing);
    }
}

TEST_F(WholeFileTest, ReadFailureIsAnErrorNotAnEmptyFile) {
    write("file", "content");
    std::string out;
    {
        // The block ends the replacement, so the same file reads normally afterwards.
        Environment failing;
        failing.files.read = [](int, void*, size_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        Environment::Scope installed(failing);
        EXPECT_EQ(WholeFile::read(dir + "file", 100, out), WholeFile::Result::ReadError);
        EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(WholeFile::read(dir + "file", 100, out), WholeFile::Result::Ok);
    EXPECT_EQ(out, "content");
}

}  // namespace
