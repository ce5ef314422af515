/*
 * Checks that a password is kept sealed in the key-value store under a key from a separate file,
 * and reads as empty when it cannot be opened. CredentialStore::write stores the sealed text under
 * the name plus ".sealed" and drops the plain entry; read falls back to a plain entry if there is
 * no sealed one. Each test has its own Environment and a fresh directory, so the key file and the
 * settings file start out missing. Tests flush the store before they look for text in the settings
 * file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/credential_store.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;

class CredentialStoreTest : public ::testing::Test {
  protected:
    // Relies on environment being declared before installed: it is built first and destroyed last,
    // so the scope never refers to a dead environment.
    CredentialStoreTest() : installed(environment) {}
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "credentials_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        environment.data.set(dir);
        // Has to come after the directory is set, so that the store is read from there.
        Environment::current().reopenKeyValueStore();
        keyFile = PlatformDataPath::getPath(CredentialStore::kKeyFileName);
    }
    void TearDown() override { fs::remove_all(dir); }
    KeyValueStore& store() { return Environment::current().keyValueStore(); }
    std::string storeFile() const { return PlatformDataPath::getPath(KeyValueStore::kFileName); }

    Environment environment;
    Environment::Scope installed;
    std::string dir;
    std::string keyFile;
};

const std::string kSecret = "пароль-Secret42";

TEST_F(CredentialStoreTest, SealedAtRestWithAPrivateKeyFile) {
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    ASSERT_TRUE(store().flush());

    EXPECT_EQ(fs::file_size(keyFile), 32u);
    EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string onDisk = test_support::fileText(storeFile());
    EXPECT_EQ(onDisk.find(kSecret), std::string::npos);
    // The ASCII tail is searched for by itself, since the whole secret would also be missed if
    // just its Cyrillic part were stored differently.
    EXPECT_EQ(onDisk.find("Secret42"), std::string::npos);
    EXPECT_FALSE(store().has("Pass"));

    // Drops the values in memory, so the read below depends on what reached the disk.
    Environment::current().reopenKeyValueStore();
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), kSecret);
}

// Sealing the same text twice must give different results, or equal passwords could be recognised
// by their sealed form. The key file has to stay as it was, since a new key would make values
// sealed earlier unreadable.
TEST_F(CredentialStoreTest, EachWriteUsesAFreshNonceUnderTheSameKey) {
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    const std::string first = store().getString("Pass.sealed", "");
    const std::string key = test_support::fileText(keyFile);
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    EXPECT_NE(store().getString("Pass.sealed", ""), first);
    EXPECT_EQ(test_support::fileText(keyFile), key);
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), kSecret);
}

TEST_F(CredentialStoreTest, PlainValueOfAnEarlierVersionIsReadThenSealedOnWrite) {
    store().setString("Pass", "old plain");
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), "old plain");
    EXPECT_FALSE(fs::exists(keyFile));  // reading creates no key

    ASSERT_TRUE(CredentialStore::write(store(), "Pass", "new one"));
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(store().has("Pass"));
    EXPECT_EQ(test_support::fileText(storeFile()).find("plain"), std::string::npos);
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), "new one");
}

TEST_F(CredentialStoreTest, EmptyValueRemovesBothForms) {
    store().setString("Pass", "old plain");
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", ""));
    EXPECT_FALSE(store().has("Pass"));
    EXPECT_FALSE(store().has("Pass.sealed"));
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), "");
}

TEST_F(CredentialStoreTest, UnopenableSealedValueReadsAsEmpty) {
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    const std::string sealed = store().getString("Pass.sealed", "");
    std::string flipped = sealed;
    // The replacement always differs from the old character and is still a base64 letter, so
    // decoding alone does not reject it.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';

    struct Case {
        const char* what;
        std::string sealed;
    } cases[] = {{"tampered", flipped},
                 {"not base64", "!!!"},
                 {"too short", "AAAA"},
                 {"empty", ""},
                 {"trailing junk", sealed + "*"}};
    for (const Case& c : cases) {
        store().setString("Pass.sealed", c.sealed);
        EXPECT_EQ(CredentialStore::read(store(), "Pass"), "") << c.what;
    }

    // The intact sealed text goes back in first, so the failures below are due to the key file.
    store().setString("Pass.sealed", sealed);
    fs::remove(keyFile);
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), "") << "key file lost";
    std::ofstream(keyFile, std::ios::binary) << "short";
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), "") << "key file damaged";

    // A damaged key is replaced by a new private one on the next write.
    ASSERT_TRUE(CredentialStore::write(store(), "Pass", kSecret));
    // The damaged file was created by a plain stream with default permissions, so both its size
    // and its permissions have to be put right.
    EXPECT_EQ(fs::file_size(keyFile), 32u);
    EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(CredentialStore::read(store(), "Pass"), kSecret);
}

TEST_F(CredentialStoreTest, NoKeyFileMeansNothingIsWritten) {
    // The key file cannot be created where a directory stands in its way.
    fs::create_directory(keyFile);
    // With an entry inside, the directory cannot be removed as an empty one could, so the way
    // stays blocked.
    fs::create_directory(keyFile + "/x");
    // The failed write must leave this value in place, or the user would lose the password in both
    // forms.
    store().setString("Pass", "old plain");
    EXPECT_FALSE(CredentialStore::write(store(), "Pass", kSecret));
    EXPECT_FALSE(store().has("Pass.sealed"));
    EXPECT_EQ(store().getString("Pass", ""), "old plain");
}

}  // namespace
