/*
 * Checks the register of issues, which joins three sources: rows of a SQLite table, two built-in
 * issues for a table without rows, and a scan of the data directory for issue files. Tests first
 * lay out files and table rows, then call start(), because loading happens once and later changes
 * on disk go unnoticed until a new register is made. Results are checked in memory through the
 * register and on disk through a separate SQLite connection, since the two may differ on purpose.
 * The last-number option and the open game are watched too, as reading a new issue changes them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/open_game.h"
#include "library/zz_number_base.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"
#include "support/private_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Row = std::vector<std::string>;  // "NULL" for a NULL column

// Gives each test a private directory and a register of its own in base_. The app-wide register is
// used by one test only, but it is reset around all of them.
class NumberBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        privateDir.emplace("number_base");
        ASSERT_TRUE(privateDir->created());
        dir = privateDir->dir();
        // The single register and the options outlive a test, so both are brought to a known state
        // here. Without the zero, a last number set by an earlier test would pass for one set by
        // this scan.
        zzNumberBase::reset();
        JCOptions::instance().setInt(OptionKeys::kLastNumber, 0);
    }
    void TearDown() override {
        // The single register goes before the directory does, so it is not left pointing at a
        // database whose directory has been removed.
        zzNumberBase::reset();
        privateDir.reset();
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a register scans it.
        std::ofstream(PlatformDataPath::getPath(name), std::ios::binary) << bytes;
    }
    void writeIssue(const std::string& name, const std::string& title = "Номер",
                    const std::string& date = "01.02.12") {
        writeFile(name, test_support::smallIssueFile(title, date));
    }
    std::string dbPath() const { return PlatformDataPath::getPath("numbers.db"); }

    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        // Opening creates the database if there is none, so this can prepare a table before the
        // register's first start. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    void makeTable(const std::string& rows) {
        // In SQLite only INTEGER PRIMARY KEY is tied to the integer row id. With INT the column
        // also takes NULL and text, which the test of rows that name no issue relies on.
        exec(
            "CREATE TABLE numdata (number INT PRIMARY KEY, filename TEXT, title TEXT, date TEXT);" +
            rows);
    }
    std::vector<Row> tableRows() {
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        // Opened read-only, so looking at the table can neither create nor change it.
        EXPECT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_exec(
            db, "SELECT * FROM numdata ORDER BY number",
            [](void* out, int count, char** values, char**) {
                Row row;
                for (int i = 0; i < count; ++i) {
                    row.push_back(values[i] != nullptr ? values[i] : "NULL");
                }
                static_cast<std::vector<Row>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
        sqlite3_close(db);
        return rows;
    }
    // The test's register, loaded on its first use as the app's single one is.
    zzNumberBase& start() {
        // Builds the register on the first call and returns the same one afterwards, so files and
        // rows must be in place before a test first calls this.
        return (base_ ? *base_ : base_.emplace(JCOptions::instance())).loaded(&game);
    }
    // What the next run of the app sees.
    zzNumberBase& restart() { return base_.emplace(JCOptions::instance()).loaded(&game); }
    int lastNumber() { return JCOptions::instance().get(OptionKeys::kLastNumber); }

    std::string dir;
    OpenGame game{JCOptions::instance()};
    std::optional<test_support::PrivateDir> privateDir;
    std::optional<zzNumberBase> base_;
};

// The app's single register: its first use loads it (new files read into the game given),
// later ones only return it, and reset() drops it for the next use to start afresh.
TEST_F(NumberBaseTest, TheSingleRegisterIsLoadedOnItsFirstUseOnly) {
    writeIssue("1-1-5.znum", "Пятый");
    zzNumberBase& single = zzNumberBase::instance(game);
    EXPECT_EQ(&zzNumberBase::instance(), &single);
    EXPECT_TRUE(single.isExistsOnDisk(5));
    EXPECT_EQ(game.issue().title, "Пятый");

    writeIssue("1-1-6.znum", "Шестой");
    // Passing a game again does not cause a second scan, so the file written just before stays
    // unknown until reset().
    EXPECT_FALSE(zzNumberBase::instance(game).isExistsOnDisk(6));
    zzNumberBase::reset();
    EXPECT_TRUE(zzNumberBase::instance().isExistsOnDisk(6));
}

TEST_F(NumberBaseTest, FirstStartCreatesTableWithBuiltInIssues) {
    zzNumberBase& base = start();

    // The built-in rows hold names without ".znum", and being in the table does not count as being
    // on disk. Only the scan sets that mark, so the list of files is empty and the last number
    // stays 0.
    EXPECT_THAT(
        tableRows(),
        ElementsAre(Row{"2777", "33-306-2777", "Бесплатный пробный номер", "01.09.07"},
                    Row{"4613", "1-31-4613", "Звюк - Филиппинские кроссворды", "13.02.12"}));
    EXPECT_TRUE(base.isExistsInBase(2777));
    EXPECT_FALSE(base.isExistsOnDisk(2777));
    EXPECT_EQ(base.getFilename(4613), "1-31-4613");
    EXPECT_EQ(base.getTitle(4613), "Звюк - Филиппинские кроссворды");
    EXPECT_EQ(base.getDate(4613), "13.02.12");
    EXPECT_THAT(base.getFilesList(), IsEmpty());
    EXPECT_EQ(lastNumber(), 0);
}

TEST_F(NumberBaseTest, BuiltInIssueOnDiskIsListedWithoutBeingRead) {
    // Not a readable issue: a registered number is only marked, never read.
    writeFile("33-306-2777.znum", "not an issue");
    zzNumberBase& base = start();

    // The scan finds number 2777 already registered by its built-in row and only sets the on-disk
    // mark. Title and last number therefore stay as they were, although the contents are
    // unreadable.
    EXPECT_THAT(base.getFilesList(), ElementsAre(2777));
    EXPECT_EQ(base.getTitle(2777), "Бесплатный пробный номер");
    EXPECT_EQ(lastNumber(), 0);
}

TEST_F(NumberBaseTest, TableWithAnyRowGetsNoBuiltInRows) {
    makeTable("INSERT INTO numdata VALUES (10, '1-2-10', 'Десятый', '01.01.10');");
    zzNumberBase& base = start();

    // One row of any kind is enough to keep the built-in issues out. This is what lets a user
    // delete one of them for good.
    EXPECT_FALSE(base.isExistsInBase(2777));
    EXPECT_FALSE(base.isExistsInBase(4613));
    EXPECT_EQ(base.getTitle(10), "Десятый");
    EXPECT_FALSE(base.isExistsOnDisk(10));
    EXPECT_EQ(tableRows().size(), 1u);
}

TEST_F(NumberBaseTest, RowsThatNameNoIssueAreIgnoredAndLeftInTheTable) {
    // Six rows, of which only number 7 names an issue: the others are zero, negative, NULL, text,
    // or too large for 64 bits. For number 7 the NULL columns are read as empty strings.
    makeTable(
        "INSERT INTO numdata VALUES (0, 'zero', 'Ноль', '');"
        "INSERT INTO numdata VALUES (-5, 'minus', 'Минус', '');"
        "INSERT INTO numdata VALUES (NULL, 'null', 'Пусто', '');"
        "INSERT INTO numdata VALUES ('abc', 'text', 'Текст', '');"
        "INSERT INTO numdata VALUES ('99999999999999999999', 'big', 'Много', '');"
        "INSERT INTO numdata VALUES (7, NULL, NULL, NULL);");
    zzNumberBase& base = start();

    for (int64_t number : {0, -5}) {
        EXPECT_FALSE(base.isExistsInBase(number)) << number;
        // Unknown numbers run no statement: their rows stay.
        base.setDeleted(number);
    }
    EXPECT_TRUE(base.isExistsInBase(7));
    EXPECT_EQ(base.getFilename(7), "");
    EXPECT_EQ(base.getTitle(7), "");
    EXPECT_FALSE(base.isExistsInBase(2777));  // the table had rows
    // All six rows are still there, so neither loading nor the two setDeleted calls removed the
    // rows it could not use.
    EXPECT_EQ(tableRows().size(), 6u);
}

TEST_F(NumberBaseTest, NarrowTableIsReadByPosition) {
    // The columns are called n and f, so a lookup by name would find nothing. The two missing
    // columns are read as empty strings.
    exec("CREATE TABLE numdata (n INT, f TEXT); INSERT INTO numdata VALUES (8, '1-1-8');");
    zzNumberBase& base = start();

    EXPECT_EQ(base.getFilename(8), "1-1-8");
    EXPECT_EQ(base.getTitle(8), "");
    EXPECT_EQ(base.getDate(8), "");
}

TEST_F(NumberBaseTest, NewIssueFileIsReadAndRegistered) {
    // The title holds both kinds of quotes and non-ASCII text, which must come back unchanged from
    // memory and from the table alike.
    writeIssue("12-345-6789.znum", "Звюк - Японские кроссворды. O'Brien \"№ 5\"", "01.09.07");
    zzNumberBase& base = start();

    EXPECT_THAT(base.getFilesList(), ElementsAre(6789));
    EXPECT_EQ(base.getFilename(6789), "12-345-6789.znum");
    EXPECT_EQ(base.getTitle(6789), "Звюк - Японские кроссворды. O'Brien \"№ 5\"");
    EXPECT_EQ(base.getDate(6789), "01.09.07");
    EXPECT_EQ(lastNumber(), 6789);
    EXPECT_EQ(game.issue().title, base.getTitle(6789));  // the open game holds it now
    std::vector<Row> rows = tableRows();
    // Two built-in rows plus the new one. Sorted by number they are 2777, 4613 and 6789, which
    // puts the new issue at index 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (Row{"6789", "12-345-6789.znum",
                            "Звюк - Японские кроссворды. O'Brien \"№ 5\"", "01.09.07"}));
}

TEST_F(NumberBaseTest, ScanVisitsNamesInDescendingOrder) {
    writeIssue("1-1-7.znum");
    writeIssue("1-1-5.znum");
    zzNumberBase& base = start();

    EXPECT_THAT(base.getFilesList(), ElementsAre(5, 7));
    // Each new file overwrites the last number, so the final visit decides: 1-1-7 comes first,
    // then 1-1-5, which leaves 5. The list of files is in ascending order all the same.
    EXPECT_EQ(lastNumber(), 5);  // the new file whose name sorts first
}

TEST_F(NumberBaseTest, ScanCountsNamesHoldingTheExtensionAndAThirdNumber) {
    // The scan is looser than the check on downloaded names: ".znum" may stand anywhere, so
    // "1-2-3.znum.bak" counts as issue 3. "12.znum" has no third number and "1-2-4.zjs" lacks the
    // extension, so both are passed over.
    writeIssue("readme.znum");
    writeIssue("12.znum");
    writeIssue("1-2-3.znum.bak");
    writeIssue("1-2-4.zjs");
    writeIssue(".znum");
    writeFile("1-1-9.znum", "damaged");  // counted, but cannot be read
    zzNumberBase& base = start();

    EXPECT_THAT(base.getFilesList(), ElementsAre(3, 9));
    EXPECT_EQ(base.getFilename(3), "1-2-3.znum.bak");
    // An unreadable file is marked as on disk but has no name, title or table row. It still sets
    // the last number, because "1-1-9" is visited after "1-2-3".
    EXPECT_EQ(base.getFilename(9), "");
    EXPECT_EQ(base.getTitle(9), "");
    EXPECT_EQ(lastNumber(), 9);  // sorts first; unreadable files count too
    std::vector<Row> rows = tableRows();
    ASSERT_EQ(rows.size(), 3u);  // the built-in rows and issue 3; 9 is not in the table
    EXPECT_EQ(rows[0][0], "3");
}

// A directory or a FIFO named like an issue file is no issue file: the scan passes over it
// (without hanging on the FIFO) and registers the rest.
TEST_F(NumberBaseTest, ScanPassesOverEntriesThatAreNotRegularFiles) {
    std::filesystem::create_directory(PlatformDataPath::getPath("1-2-3.znum"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so the scan
    // has to look at the kind of entry before opening it.
    ASSERT_EQ(::mkfifo(PlatformDataPath::getPath("1-2-4.znum").c_str(), 0600), 0);
    writeIssue("1-2-5.znum");
    zzNumberBase& base = start();

    EXPECT_THAT(base.getFilesList(), ElementsAre(5));
    EXPECT_FALSE(base.isExistsInBase(3));
    EXPECT_FALSE(base.isExistsInBase(4));
    EXPECT_EQ(lastNumber(), 5);
}

TEST_F(NumberBaseTest, RegisterFileIsTheUsersAlone) {
    start();
    // The comparison is exact: the owner may read and write, and a single bit for group or others
    // fails the test.
    EXPECT_EQ(std::filesystem::status(dbPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(NumberBaseTest, LaterStartReadsTheTableAndMarksFilesOnDisk) {
    writeIssue("1-1-5.znum", "Пятый", "05.05.05");
    writeIssue("1-1-6.znum", "Шестой", "06.06.06");
    start();
    // Cleared so that a last number set by the second start would show. Issue 5 is already in the
    // table by then and must not count as new.
    JCOptions::instance().setInt(OptionKeys::kLastNumber, 0);
    std::filesystem::remove(PlatformDataPath::getPath("1-1-6.znum"));

    // This destroys the register that start() built, so a reference kept from before would dangle.
    // Issue 6 keeps its row and title after its file is gone and only loses the on-disk mark.
    zzNumberBase& base = restart();
    EXPECT_THAT(base.getFilesList(), ElementsAre(5));
    EXPECT_EQ(base.getTitle(5), "Пятый");
    EXPECT_EQ(base.getTitle(6), "Шестой");
    EXPECT_FALSE(base.isExistsOnDisk(6));
    EXPECT_EQ(lastNumber(), 0);  // nothing new
}

TEST_F(NumberBaseTest, AddNumberOfAnIssueOnDiskReadsNothing) {
    writeIssue("1-1-5.znum");
    zzNumberBase& base = start();
    std::filesystem::remove(PlatformDataPath::getPath("1-1-5.znum"));

    // The result is 3 when there is nothing to read: the number is already marked as on disk, or
    // it is not positive. A failed read gives 1 and adds no entry, as for 6. Issue 5 still gets 3
    // with its file removed, because the mark in memory decides and not the directory.
    EXPECT_EQ(base.addNumber(5, "1-1-5.znum", &game), 3);  // a read would give 1
    EXPECT_EQ(base.addNumber(0, "1-1-5.znum", &game), 3);
    EXPECT_EQ(base.addNumber(-1, "1-1-5.znum", &game), 3);
    EXPECT_EQ(base.addNumber(6, "1-1-6.znum", &game), 1);
    EXPECT_FALSE(base.isExistsInBase(6));
}

TEST_F(NumberBaseTest, AddNumberOfARowWithoutFileRefreshesMemoryOnly) {
    makeTable("INSERT INTO numdata VALUES (50, '1-1-50', 'Старый', '01.01.01');");
    zzNumberBase& base = start();
    ASSERT_FALSE(base.isExistsOnDisk(50));

    writeIssue("2-2-50.znum", "Новый", "02.02.02");
    EXPECT_EQ(base.addNumber(50, "2-2-50.znum", &game), 0);
    EXPECT_TRUE(base.isExistsOnDisk(50));
    EXPECT_EQ(base.getFilename(50), "2-2-50.znum");
    EXPECT_EQ(base.getTitle(50), "Новый");
    EXPECT_EQ(base.getDate(50), "02.02.02");
    // The result 0 means the file was read, and memory now has its name, title and date. The row
    // keeps the old texts, so register and table differ from here on.
    EXPECT_THAT(tableRows(), ElementsAre(Row{"50", "1-1-50", "Старый", "01.01.01"}));
}

TEST_F(NumberBaseTest, InsertStoresTextsAsTheyAreAndNeverChangesARow) {
    zzNumberBase& base = start();
    // If the title were pasted into the SQL text, its quote would end the string early and the
    // rest would run as a statement.
    const std::string title = "Кто'; DROP TABLE numdata; --";
    base.insert(77, "1-1-77", title, "07.07.07");
    base.insert(77, "other", "Другой", "08.08.08");
    base.insert(2777, "other", "Другой", "08.08.08");
    base.insert(0, "zero", "Ноль", "");

    EXPECT_EQ(base.getTitle(77), title);
    // insert() marks the issue as on disk without looking for a file, so the caller must have
    // stored it first.
    EXPECT_TRUE(base.isExistsOnDisk(77));
    EXPECT_EQ(base.getTitle(2777), "Бесплатный пробный номер");
    EXPECT_FALSE(base.isExistsInBase(0));
    std::vector<Row> rows = tableRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{"77", "1-1-77", title, "07.07.07"}));
    EXPECT_EQ(rows[1][2], "Бесплатный пробный номер");
}

TEST_F(NumberBaseTest, SetDeletedRemovesEntryAndRow) {
    writeIssue("1-1-5.znum");
    zzNumberBase& base = start();
    // Covers an issue read from a file, a built-in one and an unknown number, which is simply
    // ignored. Issue 4613 is left alone so that the table still has a row at the restart.
    base.setDeleted(5);
    base.setDeleted(2777);
    base.setDeleted(12345);

    EXPECT_FALSE(base.isExistsInBase(5));
    EXPECT_THAT(base.getFilesList(), IsEmpty());
    EXPECT_EQ(base.getTitle(5), "");
    EXPECT_THAT(tableRows(), ElementsAre(Row{"4613", "1-31-4613", "Звюк - Филиппинские кроссворды",
                                             "13.02.12"}));

    // The deleted built-in issue stays deleted: the table is not empty.
    zzNumberBase& later = restart();
    EXPECT_FALSE(later.isExistsInBase(2777));
    EXPECT_TRUE(later.isExistsInBase(4613));
}

TEST_F(NumberBaseTest, UnusableDatabaseIsReportedOnceAndTheRegisterWorksInMemory) {
    struct Case {
        const char* name;
        void (*spoil)(const std::string& path);
    } cases[] = {
        {"not a database",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
         }},
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous register is dropped before its database path is cleared and spoiled again.
        // remove_all is needed because the path may be a directory.
        base_.reset();
        std::filesystem::remove_all(dbPath());
        std::filesystem::remove(PlatformDataPath::getPath("1-1-5.znum"));
        c.spoil(dbPath());
        writeIssue("1-1-5.znum", "Пятый");

        ::testing::internal::CaptureStderr();
        zzNumberBase& base = start();
        base.insert(6, "1-1-6", "Шестой", "");
        base.setDeleted(2777);
        std::string log = ::testing::internal::GetCapturedStderr();

        // With no usable table the built-in issues, the scan, insert() and setDeleted() still take
        // effect in memory, so 5 and 6 are listed and 2777 is gone.
        EXPECT_THAT(base.getFilesList(), ElementsAre(5, 6));
        EXPECT_EQ(base.getTitle(5), "Пятый");
        EXPECT_FALSE(base.isExistsInBase(2777));
        EXPECT_TRUE(base.isExistsInBase(4613));
        size_t reports = 0;
        // Counts mentions of the database name in the captured log. Loading, inserting and
        // deleting all touch the broken database, yet together they may produce just one.
        for (size_t at = log.find("numbers.db"); at != std::string::npos;
             at = log.find("numbers.db", at + 1)) {
            ++reports;
        }
        EXPECT_EQ(reports, 1u) << log;
    }
}

}  // namespace

// Each committed change of the register is told to the file durability seam (the browser copies
// the data directory then), so a reload after it finds the register as it was left.
TEST_F(NumberBaseTest, EveryCommittedChangeIsToldForDurability) {
    // Static so that the lambda below can reach it without a capture. The hook is set before
    // start(), or the commit of the first load would be missed.
    static int changes = 0;
    privateDir->environment().files.durability = [] { ++changes; };
    zzNumberBase& base = start();
    EXPECT_GE(changes, 1);  // the first start's table and rows, committed together
    // Zeroed after loading so that the counts below are exact: one insert and one deletion, each
    // told once.
    changes = 0;
    base.insert(6, "1-1-6", "Шестой", "");
    EXPECT_EQ(changes, 1);
    base.setDeleted(2777);
    EXPECT_EQ(changes, 2);
}
