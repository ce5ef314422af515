#include "platform/base/file_durability.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/environment.h"

namespace {

int changes = 0;

// An environment of its own whose durability listener counts the changes it is told of.
class FileDurabilityTest : public ::testing::Test {
  protected:
    FileDurabilityTest() : installed(environment) {}
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kletka_durability_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        changes = 0;
        environment.files.durability = [] { ++changes; };
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    Environment environment;
    Environment::Scope installed;
    std::string dir_;
};

// The browser copies its data directory after each change it is told of: every finished atomic
// write tells, a failed one does not.
TEST_F(FileDurabilityTest, EveryFinishedAtomicWriteIsToldAndNoFailedOne) {
    EXPECT_TRUE(AtomicFile::write(dir_ + "/a.txt", "one"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(AtomicFile::write(dir_ + "/a.txt", "two"));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(AtomicFile::write(dir_ + "/missing/b.txt", "three"));
    EXPECT_EQ(changes, 2);
    environment.files.durability = nullptr;
    EXPECT_TRUE(AtomicFile::write(dir_ + "/a.txt", "four"));  // no listener: nothing to do
    EXPECT_EQ(changes, 2);
}

}  // namespace
