/*
 * Checks the settings store: typed reads from text values, the escaped file format, and what
 * happens when the file is damaged, unreadable or cannot be written. Values change in memory and
 * reach the disk on flush, which writes a temporary file and renames it over the old one;
 * reopening drops the memory and reads the file again. Each fixture test has its own Environment
 * and directory, and faults are injected by replacing the read or rename function in
 * environment.files. Such a replacement must be undone before the test needs real file access
 * again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/atomic_file.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"
#include "support/file_text.h"

namespace {

// The temporary stream is closed at the end of the statement, so the text is on disk when the
// function returns.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every test gets an environment of its own with a fresh private files directory, and the
// process-wide store read from it.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    KeyValueStoreTest() : installed(environment) {}
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv_store_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        environment.data.set(dir);
        // Has to follow the change of directory, as the store is read from the path in force at
        // that moment.
        Environment::current().reopenKeyValueStore();
        file = PlatformDataPath::getPath(KeyValueStore::kFileName);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    Environment environment;
    Environment::Scope installed;
    std::string dir;
    std::string file;
};

// Values are kept as text and converted when read. A number must take up the whole text and fit an
// int, otherwise the default is returned: "12abc" and "2147483648", one above the largest int,
// both give 5.
TEST_F(KeyValueStoreTest, DefaultsAndTypesByHowTheValueIsRead) {
    KeyValueStore& store = Environment::current().keyValueStore();
    EXPECT_EQ(store.getInteger("missing", 7), 7);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");

    // The smallest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    store.setInteger("n", -2147483647 - 1);
    store.setString("t", "12");
    store.setString("junk", "12abc");
    store.setString("big", "2147483648");
    store.setString("empty", "");
    EXPECT_EQ(store.getInteger("n", 0), -2147483647 - 1);
    EXPECT_EQ(store.getString("n", ""), "-2147483648");
    EXPECT_EQ(store.getInteger("t", 0), 12);
    EXPECT_EQ(store.getInteger("junk", 5), 5);
    EXPECT_EQ(store.getInteger("big", 5), 5);
    EXPECT_EQ(store.getInteger("empty", 5), 5);
    // An empty value is still a value: the default stands in for a missing key, not for an empty
    // string.
    EXPECT_EQ(store.getString("empty", "x"), "");
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopenUnflushedDoNot) {
    Environment::current().keyValueStore().setInteger("kept", 42);
    // The newline, tab, backslash and hash all have a meaning in the file format, so they have to
    // be escaped and restored.
    Environment::current().keyValueStore().setString("text", "Иванов И.И.\nул. Ленина\t5 \\ #");
    ASSERT_TRUE(Environment::current().keyValueStore().flush());
    Environment::current().keyValueStore().setInteger("lost", 1);
    Environment::current().reopenKeyValueStore();

    KeyValueStore& store = Environment::current().keyValueStore();
    EXPECT_EQ(store.getInteger("kept", 0), 42);
    EXPECT_EQ(store.getString("text", ""), "Иванов И.И.\nул. Ленина\t5 \\ #");
    EXPECT_FALSE(store.has("lost"));
}

TEST_F(KeyValueStoreTest, AChildProcessReadsWhatTheParentFlushed) {
    Environment::current().keyValueStore().setInteger("fromParent", 5);
    ASSERT_TRUE(Environment::current().keyValueStore().flush());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new process: read the file afresh, answer through the exit code, write back.
        Environment::current().reopenKeyValueStore();
        KeyValueStore& store = Environment::current().keyValueStore();
        store.setInteger("fromChild", store.getInteger("fromParent", 0) + 1);
        // _exit ends the child without running TearDown, which would delete the directory the
        // parent still needs. The exit code is 5 when all went well and 100 when the flush failed,
        // so the parent can tell the two apart.
        _exit(store.flush() ? store.getInteger("fromParent", 0) : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    // The parent's values date from before the child wrote, so it has to read the file again to
    // see 5 + 1 = 6.
    Environment::current().reopenKeyValueStore();
    EXPECT_EQ(Environment::current().keyValueStore().getInteger("fromChild", 0), 6);
}

TEST_F(KeyValueStoreTest, KeysThatLookLikeSyntaxRoundTrip) {
    // A leading hash must not turn an entry into a comment, and the literal text \x41 must not
    // come back as "A". The value with a zero inside is given its length of 5, or it would end
    // after the first letter.
    std::map<std::string, std::string> values = {{"#notAComment", "a"},
                                                 {"", "empty key"},
                                                 {"tab\tkey", "v"},
                                                 {"nul", std::string("a\0b\x7f\r", 5)},
                                                 {"back\\slash", "\\x41"}};
    EXPECT_EQ(KeyValueStore::parse(KeyValueStore::serialize(values)), values);
}

// A bad line costs that line alone. The carriage return before a newline is dropped, and of two
// lines with the same key the later one wins.
TEST_F(KeyValueStoreTest, DamagedFileGivesWhatCanBeRead) {
    writeFile(file,
              "# kletka settings 1\n"
              "good\t1\n"
              "no tab here\n"
              "two\ttabs\there\n"
              "badEscape\t\\q\n"
              "shortHex\t\\x4\n"
              "\x01\xff\tbinary\r\n"
              "dup\t1\n"
              "dup\t2\n"
              "cut\t12");  // the last line lost its end: the value may be cut short
    Environment::current().reopenKeyValueStore();
    KeyValueStore& store = Environment::current().keyValueStore();
    EXPECT_EQ(store.getInteger("good", 0), 1);
    EXPECT_EQ(store.getString("\x01\xff", ""), "binary");
    EXPECT_EQ(store.getInteger("dup", 0), 2);
    for (const char* key : {"no tab here", "two", "badEscape", "shortHex", "cut"}) {
        EXPECT_FALSE(store.has(key)) << key;
    }
}

TEST_F(KeyValueStoreTest, FlushReplacesTheFileAndLeavesNoTemporary) {
    KeyValueStore& store = Environment::current().keyValueStore();
    // With no change pending, flush succeeds without creating the file.
    EXPECT_TRUE(store.flush());  // nothing to write
    EXPECT_FALSE(std::filesystem::exists(file));
    store.setInteger("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(test_support::fileText(file), "# kletka settings 1\na\t1\n");
    EXPECT_EQ((std::filesystem::status(file).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Exactly one entry in the directory means that the settings file is there and the temporary
    // one is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(KeyValueStoreTest, FailedRenameLeavesTheOldFileWholeAndKeepsTheWrite) {
    KeyValueStore& store = Environment::current().keyValueStore();
    store.setInteger("a", 1);
    ASSERT_TRUE(store.flush());
    const std::string before = test_support::fileText(file);

    // Failing at the rename is the latest point at which the old file is still in place: the new
    // text is already written but has not taken over.
    environment.files.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    store.setInteger("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(test_support::fileText(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    // The new value stays in memory after the failure, which lets a later flush try again without
    // another set.
    EXPECT_EQ(store.getInteger("a", 0), 2);

    environment.files = Environment::Files();
    EXPECT_TRUE(store.flush());  // the pending write goes out on the next flush
    Environment::current().reopenKeyValueStore();
    EXPECT_EQ(Environment::current().keyValueStore().getInteger("a", 0), 2);
}

TEST_F(KeyValueStoreTest, UnwritableDirectoryFailsTheFlush) {
    // The parent directories do not exist, and flush is expected to fail rather than create them.
    KeyValueStore store(dir + "/no/such/dir/settings.kv");
    store.setInteger("a", 1);
    EXPECT_FALSE(store.flush());
}

}  // namespace

// A settings file that is there but cannot be read is not an empty one: the login and the
// sealed password in it survive the run, and the user is told once.
TEST_F(KeyValueStoreTest, UnreadableFileIsReportedAndNeverWrittenOver) {
    const std::string kept = "# kletka settings 1\nLogin\tuser\n";
    enum class Fault { Directory, ReadError, TooLarge };
    for (Fault fault : {Fault::Directory, Fault::ReadError, Fault::TooLarge}) {
        // Clears what the previous round left, which may be a directory; remove_all takes either
        // kind.
        std::filesystem::remove_all(file);
        std::string expected = kept;
        if (fault == Fault::Directory) {
            std::filesystem::create_directory(file);
        } else if (fault == Fault::TooLarge) {
            // The padding value alone is as long as the size limit, so the file is over it with
            // the header and the login line added.
            expected += "pad\t" + std::string(KeyValueStore::kMaxFileSize, 'x') + "\n";
            writeFile(file, expected);
        } else {
            writeFile(file, kept);
            environment.files.read = [](int, void*, size_t) -> ssize_t {
                errno = EIO;
                return -1;
            };
        }
        std::vector<std::string> shown;
        // Installed before the store is reopened, so that a message shown while the file is read
        // is caught too.
        MessageBox::Handler previous = MessageBox::setHandler(
            [&shown](const std::string& text, const std::string&) { shown.push_back(text); });
        Environment::current().reopenKeyValueStore();
        // File access works again from here on, yet the store has to stay unwritable: what it
        // holds was not read from the file, and a flush would replace the real settings.
        environment.files = Environment::Files();
        KeyValueStore& store = Environment::current().keyValueStore();
        store.setString("Login", "");
        store.setInteger("ButtonSize", 64);
        EXPECT_FALSE(store.writable());
        EXPECT_FALSE(store.flush());
        // The second flush is there to show that another failure does not bring up the message
        // again.
        EXPECT_FALSE(store.flush());
        // The handler refers to a local variable of this round, so it must be taken out before the
        // round ends.
        MessageBox::setHandler(std::move(previous));
        EXPECT_EQ(shown, std::vector<std::string>{KeyValueStore::kUnreadableText});
        if (fault == Fault::Directory) {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        } else {
            EXPECT_EQ(test_support::fileText(file), expected);
        }
    }
}

// A file above the size limit would be refused at the next start, so flush must fail and leave the
// last good file alone. The value is as long as the limit by itself, and its key and the header
// push the text over it.
TEST_F(KeyValueStoreTest, NothingIsWrittenThatWouldNotReadBack) {
    KeyValueStore& store = Environment::current().keyValueStore();
    store.setString("small", "1");
    ASSERT_TRUE(store.flush());
    store.setString("huge", std::string(KeyValueStore::kMaxFileSize, 'x'));
    EXPECT_FALSE(store.flush());
    Environment::current().reopenKeyValueStore();
    EXPECT_EQ(Environment::current().keyValueStore().getString("small", ""), "1");
}
