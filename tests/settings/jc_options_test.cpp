/*
 * Checks how JCOptions reads, caches and stores settings on top of the process-wide key-value
 * store. Integers are cached in the options object after the first read, texts come from the
 * store, and both kinds of write must reach the settings file. Tests tell these layers apart by
 * changing the store directly, by reading the file, or by calling restart(), which reopens the
 * store and returns an object with an empty cache. The last two tests do without the fixture
 * because they must prepare the file before the start they examine.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/file_text.h"
#include "support/private_dir.h"

namespace {

// A fresh private files directory per test; each JCOptions made here starts as in a new run.
class JCOptionsTest : public ::testing::Test {
  protected:
    // The directory must exist before a test touches the store; a failed ASSERT here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        privateDir.emplace("options");
        ASSERT_TRUE(privateDir->created());
        dir = privateDir->dir();
    }
    void TearDown() override { privateDir.reset(); }
    // What a new process would see: the store read again from disk and an empty cache.
    JCOptions restart() {
        Environment::current().reopenKeyValueStore();
        return JCOptions();
    }
    std::string settingsFile() const { return PlatformDataPath::getPath(KeyValueStore::kFileName); }

    std::string dir;
    std::optional<test_support::PrivateDir> privateDir;
};

TEST_F(JCOptionsTest, UnwrittenKeysReadTheirDefaults) {
    JCOptions options;
    // A numeric default of 0 reads as the text "0", while Login, Pass and an unknown key read as 0
    // and an empty text.
    struct Case {
        const char* key;
        int32_t value;
        const char* text;
    } cases[] = {
        {"Opt", 3, "3"},          {"ButtonSize", 64, "64"}, {"PodsM", 24, "24"},
        {"PodsFrameM", 4, "4"},   {"IsPods", 1, "1"},       {"IsPodsB", 1, "1"},
        {"IsPodsEmptyB", 1, "1"}, {"AutoScroll", 1, "1"},   {"CornerScroll", 1, "1"},
        {"IsScaleHD", 1, "1"},    {"CurType", 0, "0"},      {"LastNumber", 0, "0"},
        {"Pay", 0, "0"},          {"Login", 0, ""},         {"Pass", 0, ""},
        {"NoSuchKey", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(options.get(OptionKey(c.key)), c.value) << c.key;
        EXPECT_EQ(options.getString(OptionKey(c.key)), c.text) << c.key;
    }
    EXPECT_EQ(options.getHints(), 3);
    EXPECT_TRUE(options.is(OptionKeys::kIsPods));
    EXPECT_FALSE(options.is(OptionKeys::kBottomButtons));
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));  // reading writes nothing
}

TEST_F(JCOptionsTest, SetIntIsCachedAndFlushedAtOnce) {
    JCOptions options;
    options.setInt(OptionKeys::kPodsM, 30);
    EXPECT_EQ(options.get(OptionKeys::kPodsM), 30);
    // The file is read while options is still alive, so the write can't be owed to a destructor.
    // The closing line break keeps a value such as 300 from matching.
    EXPECT_NE(test_support::fileText(settingsFile()).find("PodsM\t30\n"), std::string::npos);
    EXPECT_EQ(restart().get(OptionKeys::kPodsM), 30);
    EXPECT_EQ(restart().getString(OptionKeys::kPodsM), "30");
}

TEST_F(JCOptionsTest, CachedIntegersAreNotReadAgain) {
    JCOptions options;
    // This first read fills the cache; without it the next get would fetch 128 from the store.
    EXPECT_EQ(options.get(OptionKeys::kButtonSize), 64);
    // Another writer changes the store behind the cache: only a new cache sees it.
    Environment::current().keyValueStore().setInteger("ButtonSize", 128);
    EXPECT_EQ(options.get(OptionKeys::kButtonSize), 64);
    EXPECT_EQ(options.getString(OptionKeys::kButtonSize), "128");  // texts always read the store
    EXPECT_EQ(JCOptions().get(OptionKeys::kButtonSize), 128);
}

TEST_F(JCOptionsTest, FlagStoredAsTwoIsOn) {
    Environment::current().keyValueStore().setInteger("HideNumberFields", 2);
    JCOptions options;
    EXPECT_TRUE(options.is(OptionKeys::kHideNumberFields));
    // The default of this flag is 1, so a stored 0 must stay distinct from an absent key, or the
    // flag would come back on after the restart.
    options.setInt(OptionKeys::kIsPods, 0);
    EXPECT_FALSE(options.is(OptionKeys::kIsPods));
    EXPECT_FALSE(restart().is(OptionKeys::kIsPods));
}

TEST_F(JCOptionsTest, TextsSurviveARestart) {
    JCOptions options;
    options.setString(OptionKeys::kFio, "Иванов Иван Иванович");
    // The file keeps one entry per line, so a text with a line break of its own shows that the
    // separator inside a value survives.
    options.setString(OptionKeys::kAddress, "г. Москва,\nул. Тверская, д. 1");
    EXPECT_EQ(restart().getString(OptionKeys::kFio), "Иванов Иван Иванович");
    EXPECT_EQ(restart().getString(OptionKeys::kAddress), "г. Москва,\nул. Тверская, д. 1");
}

TEST_F(JCOptionsTest, CopyKeepsDefaultsAndCache) {
    JCOptions options;
    options.setInt(OptionKeys::kOpt, 1);
    JCOptions copy = options;
    // The store now says 2, so the copy can answer 1 only from the cache it took over; the
    // unwritten PodsFrameM shows that the defaults came along too.
    Environment::current().keyValueStore().setInteger("Opt", 2);
    EXPECT_EQ(copy.getHints(), 1);
    EXPECT_EQ(copy.get(OptionKeys::kPodsFrameM), 4);
}

TEST_F(JCOptionsTest, PasswordIsNeverOnDiskInTheClear) {
    const std::string password = "Тайна-Pa55";
    JCOptions::instance().setString(OptionKeys::kPass, password);
    EXPECT_EQ(JCOptions::instance().getString(OptionKeys::kPass), password);
    const std::string onDisk = test_support::fileText(settingsFile());
    // An empty or missing file would let the search below pass without proving anything.
    EXPECT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("Pa55"), std::string::npos);
    EXPECT_EQ(restart().getString(OptionKeys::kPass), password);
}

TEST_F(JCOptionsTest, PlainPasswordOfAnEarlierVersionIsReadAndSealedOnWrite) {
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before restart() reads it.
    std::ofstream(settingsFile(), std::ios::binary) << "Login\tivan\nPass\told-secret\n";
    JCOptions options = restart();
    EXPECT_EQ(options.getString(OptionKeys::kLogin), "ivan");
    EXPECT_EQ(options.getString(OptionKeys::kPass), "old-secret");
    options.setString(OptionKeys::kPass, "new-secret");
    // Both the old and the new password contain "secret", so one search covers the two.
    EXPECT_EQ(test_support::fileText(settingsFile()).find("secret"), std::string::npos);
    EXPECT_EQ(restart().getString(OptionKeys::kPass), "new-secret");
}

TEST_F(JCOptionsTest, SetIntIsOnDiskBeforeTheProcessEnds) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        JCOptions options;
        options.setInt(OptionKeys::kLastNumber, 2777);
        _exit(0);  // no destructors, no later flush
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash in the child is caught here instead of showing up as a wrong number below. Waiting
    // also ensures that the write is over before the parent reopens the store, whose own copy
    // knows nothing of the child's change.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(restart().get(OptionKeys::kLastNumber), 2777);
}

}  // namespace

// The first start seals a password an earlier version kept in the clear, before anything is
// written for another reason.
TEST(JCOptionsStart, PlainPasswordIsSealedAtTheFirstStart) {
    test_support::PrivateDir dir("options_start");
    const std::string file = dir.path(KeyValueStore::kFileName);
    std::ofstream(file, std::ios::binary) << "Login\tivan\nPass\told-secret\n";
    test_support::PrivateDir::restart();
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kOpt), 3);  // any first use
    EXPECT_EQ(test_support::fileText(file).find("old-secret"), std::string::npos);
    // The second start has only the sealed form to read, so it proves that the password can be
    // recovered and that Login outlived the rewrite.
    test_support::PrivateDir::restart();
    EXPECT_EQ(JCOptions::instance().getString(OptionKeys::kPass), "old-secret");
    EXPECT_EQ(JCOptions::instance().getString(OptionKeys::kLogin), "ivan");
}

// A settings file that cannot be read stays as it is through a start that writes settings.
TEST(JCOptionsStart, UnreadableSettingsAreKept) {
    test_support::PrivateDir dir("options_unreadable");
    const std::string file = dir.path(KeyValueStore::kFileName);
    // A directory in place of the file makes reading it fail, and the entry inside shows at the
    // end whether anything removed or replaced it.
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(file + "/kept");
    // Must exist before the restart to collect the message; the final check expects exactly one,
    // although two settings are written.
    test_support::ShownMessages shown;
    test_support::PrivateDir::restart();
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    JCOptions::instance().setString(OptionKeys::kLogin, "someone");
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kButtonSize),
              48);  // this run goes on in memory
    EXPECT_TRUE(std::filesystem::is_directory(file + "/kept"));
    EXPECT_EQ(shown.texts, std::vector<std::string>{KeyValueStore::kUnreadableText});
}
