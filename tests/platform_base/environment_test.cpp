#include "platform/base/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/clock.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"

namespace {

std::string tempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kletka_environment_XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

int refusedRenames = 0;

int refusingRename(const char*, const char*) {
    ++refusedRenames;
    errno = EIO;
    return -1;
}

// The helpers work in the installed environment: its clock, its data directory and its files;
// an inner one hides the outer while it lives, and the outer comes back whole after it.
TEST(Environment, HelpersWorkInTheInstalledOneAndScopesNest) {
    const std::string outerDir = tempDir();
    const std::string innerDir = tempDir();
    ASSERT_FALSE(outerDir.empty());
    ASSERT_FALSE(innerDir.empty());
    Environment outer;
    outer.clock.setVirtual(1'000'000'000);
    outer.data.set(outerDir);
    {
        Environment::Scope installedOuter(outer);
        EXPECT_EQ(&Environment::current(), &outer);
        EXPECT_EQ(PlatformClock::seconds(), 1000);
        EXPECT_EQ(PlatformDataPath::getPath("a"), outerDir + "/a");
        {
            Environment inner;
            inner.clock.setVirtual(5'000'000);
            inner.data.set(innerDir);
            inner.files.rename = refusingRename;
            Environment::Scope installedInner(inner);
            EXPECT_EQ(PlatformClock::seconds(), 5);
            inner.clock.advance(2'000'000);
            EXPECT_EQ(PlatformClock::seconds(), 7);
            EXPECT_EQ(PlatformDataPath::getDir(), innerDir + "/");
            EXPECT_FALSE(AtomicFile::write(innerDir + "/b", "bytes"));
            EXPECT_EQ(refusedRenames, 1);
            EXPECT_FALSE(std::filesystem::exists(innerDir + "/b.tmp"));
        }
        EXPECT_EQ(&Environment::current(), &outer);
        EXPECT_EQ(PlatformClock::seconds(), 1000);  // the inner clock's advance stayed there
        EXPECT_TRUE(AtomicFile::write(outerDir + "/b", "bytes"));
        EXPECT_EQ(refusedRenames, 1);
        std::string read;
        EXPECT_EQ(WholeFile::read(outerDir + "/b", 100, read), WholeFile::Result::Ok);
        EXPECT_EQ(read, "bytes");
        outer.clock.useWallClock();
        EXPECT_GT(PlatformClock::seconds(), 1'600'000'000);
    }
    EXPECT_NE(&Environment::current(), &outer);
    std::filesystem::remove_all(outerDir);
    std::filesystem::remove_all(innerDir);
}

}  // namespace
