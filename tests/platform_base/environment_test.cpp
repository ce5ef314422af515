#include "platform/base/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/message_box.h"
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

// Log lines and message boxes go where the installed environment sends them: an inner one's
// sink and handler hide the outer's while it lives, and an environment without a handler tells
// the log.
TEST(Environment, LogLinesAndMessagesGoWhereTheInstalledOneSendsThem) {
    std::vector<std::string> outerLines, innerLines, outerShown;
    Environment outer;
    outer.log.sink = [&](Log::Level, const std::string& line) { outerLines.push_back(line); };
    outer.messageBox = [&](const std::string& text, const std::string&) {
        outerShown.push_back(text);
    };
    Environment::Scope installedOuter(outer);
    Log::info("outer %d", 1);
    MessageBox::show("shown", "title");
    {
        Environment inner;
        Environment::Scope installedInner(inner);
        const Log::Sink none =
            Log::setSink([&](Log::Level, const std::string& line) { innerLines.push_back(line); });
        EXPECT_FALSE(none);
        Log::warning("inner");
        MessageBox::show("told", "title");
    }
    Log::error("outer again");
    EXPECT_EQ(outerLines, (std::vector<std::string>{"outer 1", "outer again"}));
    EXPECT_EQ(innerLines, (std::vector<std::string>{"inner", "[title] told"}));
    EXPECT_EQ(outerShown, std::vector<std::string>{"shown"});
}

// An environment writes debug lines to standard error when KLETKA_DEBUG, as it was when the
// environment was made, asks for them; other lines always.
TEST(Environment, DebugLinesFollowKletkaDebugWhenMade) {
    const char* given = std::getenv("KLETKA_DEBUG");
    const std::optional<std::string> kept =
        given ? std::optional<std::string>(given) : std::nullopt;
    const struct {
        const char* value;  // nullptr: unset
        bool debug;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) {
            setenv("KLETKA_DEBUG", c.value, 1);
        } else {
            unsetenv("KLETKA_DEBUG");
        }
        Environment environment;
        Environment::Scope installed(environment);
        unsetenv("KLETKA_DEBUG");  // read when made, not when written
        testing::internal::CaptureStderr();
        Log::debug("step %d", 2);
        Log::info("kept");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(c.debug ? "step 2\n" : "") + "kletka: kept\n");
    }
    if (kept) {
        setenv("KLETKA_DEBUG", kept->c_str(), 1);
    } else {
        unsetenv("KLETKA_DEBUG");
    }
}

}  // namespace
