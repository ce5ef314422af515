#include "library/zz_number_base.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/open_game.h"
#include "issue/jc_number.h"
#include "platform/base/file_durability.h"
#include "platform/base/log.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"

namespace {

const char kDatabaseName[] = "numbers.db";
const char kIssueExtension[] = ".znum";
const size_t kIssueExtensionLength = sizeof(kIssueExtension) - 1;

std::unique_ptr<zzNumberBase>& holder() {
    static std::unique_ptr<zzNumberBase> base;
    return base;
}

// The leading decimal number of a column text: blanks, an optional sign, digits. NULL, text
// without digits and numbers out of range read as 0, which no issue has.
int64_t readNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    if (*text == '+') {
        ++text;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

// Whether a directory entry is a regular file (symbolic links followed, as opening does).
bool isRegularFile(const std::string& dir, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return false;
    }
    struct stat info {};
    return ::stat((dir + entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The register is created readable by the user only; SQLite gives its journal the same mode.
void createPrivately(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace

zzNumberBase& zzNumberBase::instance(OpenGame& readInto) {
    return made(&readInto);
}

zzNumberBase& zzNumberBase::instance() {
    return made(nullptr);
}

zzNumberBase& zzNumberBase::made(OpenGame* readInto) {
    std::unique_ptr<zzNumberBase>& base = holder();
    if (!base) {
        // The process's one register keeps the process's one settings store.
        base = std::make_unique<zzNumberBase>(JCOptions::instance());
    }
    return base->loaded(readInto);
}

zzNumberBase& zzNumberBase::loaded(OpenGame* readInto) {
    if (!initialised) {
        // Set first: the row handler may reach the register through instance() while init()
        // runs.
        initialised = true;
        init(readInto);
    }
    return *this;
}

void zzNumberBase::reset() {
    holder().reset();
}

zzNumberBase::~zzNumberBase() {
    if (scanDb != nullptr) {
        sqlite3_close(scanDb);
    }
}

void zzNumberBase::init(OpenGame* readInto) {
    // One connection and one transaction for the whole start: the first start may register
    // thousands of files, and a transaction per row would cost a disk sync each. Should the
    // app stop half-way, nothing is committed and the next start registers the files again.
    scanDb = openDatabase();
    if (scanDb != nullptr) {
        int rc = sqlite3_exec(scanDb, "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reportDatabaseError(scanDb, rc);
        }
    }

    query(
        "CREATE TABLE IF NOT EXISTS numdata "
        "(number INT PRIMARY KEY, filename TEXT, title TEXT, date TEXT)",
        false);
    query("SELECT * FROM numdata", true);

    if (numbers.empty()) {
        insert(2777, "33-306-2777", "Бесплатный пробный номер", "01.09.07");
        insert(4613, "1-31-4613", "Звюк - Филиппинские кроссворды", "13.02.12");
        numbers[2777].onDisk = false;
        numbers[4613].onDisk = false;
    }

    scanFilesDirectory(readInto);

    if (scanDb != nullptr) {
        sqlite3* db = scanDb;
        scanDb = nullptr;
        if (sqlite3_get_autocommit(db) == 0) {
            int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                reportDatabaseError(db, rc);
            }
            FileDurability::changed();
        }
        sqlite3_close(db);
    }
}

void zzNumberBase::scanFilesDirectory(OpenGame* readInto) {
    dirent** entries = nullptr;
    const std::string dir = PlatformDataPath::getDir();
    int count = scandir(dir.c_str(), &entries, nullptr, alphasort);
    if (count < 0) {
        return;
    }
    // From the last name to the first, so that "LastNumber" ends with the new file whose
    // name sorts first. It is stored once after the scan: each store writes the settings file
    // through to disk, and only the last value would remain.
    int64_t lastNew = 0;
    for (int i = count - 1; i >= 0; --i) {
        const char* name = entries[i]->d_name;
        size_t length = std::strlen(name);
        // Only regular files: a directory or a FIFO of an issue's name is passed over.
        if (length >= kIssueExtensionLength && std::strstr(name, kIssueExtension) != nullptr &&
            isRegularFile(dir, *entries[i])) {
            std::string stem(name, length - kIssueExtensionLength);
            unsigned long parts[3];
            Usual::string2array3(stem.c_str(), parts);
            // A third number too large for the register wraps below 1 and is skipped like 0.
            int64_t number = static_cast<int64_t>(parts[2]);
            if (number >= 1) {
                if (numbers.find(number) == numbers.end()) {
                    if (addNumber(number, name, readInto) != JCNumber::kLoaded) {
                        numbers[number].unreadableFile = name;
                    }
                    lastNew = number;
                }
                numbers[number].onDisk = true;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        std::free(entries[i]);
    }
    std::free(entries);
    if (lastNew != 0) {
        options_.setInt(OptionKeys::kLastNumber, static_cast<int32_t>(lastNew));
    }
}

sqlite3* zzNumberBase::openDatabase() {
    if (scanDb != nullptr) {
        return scanDb;
    }
    sqlite3* db = nullptr;
    const std::string path = PlatformDataPath::getPath(kDatabaseName);
    createPrivately(path);
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reportDatabaseError(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void zzNumberBase::closeDatabase(sqlite3* db) {
    if (db != scanDb) {
        // Outside the start's transaction each statement commits on its own.
        const bool wrote = sqlite3_total_changes(db) > 0;
        sqlite3_close(db);
        if (wrote) {
            FileDurability::changed();
        }
    }
}

void zzNumberBase::reportDatabaseError(sqlite3* db, int code) {
    // A row that is already there is no news; anything else means the file is unusable.
    if ((code & 0xFF) == SQLITE_CONSTRAINT || errorReported) {
        return;
    }
    errorReported = true;
    Log::error("%s: %s; the issue register goes on in memory", kDatabaseName,
               db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

void zzNumberBase::query(const std::string& statement, bool withRows) {
    sqlite3* db = openDatabase();
    if (db == nullptr) {
        return;
    }
    int rc = sqlite3_exec(db, statement.c_str(), withRows ? &zzNumberBase::load : nullptr, this,
                          nullptr);
    if (rc != SQLITE_OK) {
        reportDatabaseError(db, rc);
    }
    closeDatabase(db);
}

void zzNumberBase::makeQuery(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(text, 4095, format, args);
    va_end(args);
    if (written < 0) {
        return;
    }
    query(text, false);
}

int zzNumberBase::load(void* context, int columnCount, char** values, char** /*columnNames*/) {
    zzNumberBase& base = context != nullptr ? *static_cast<zzNumberBase*>(context) : instance();
    if (columnCount < 1 || values == nullptr) {
        return 0;
    }
    int64_t number = readNumber(values[0]);
    if (number <= 0) {
        return 0;
    }
    auto text = [&](int column) {
        return column < columnCount && values[column] != nullptr ? std::string(values[column])
                                                                 : std::string();
    };
    base.numbers[number] = NumData{text(1), text(2), text(3), false, {}};
    return 0;
}

int zzNumberBase::addNumber(int64_t number, const std::string& filename, OpenGame* into) {
    if (number < 1 || isExistsOnDisk(number)) {
        return 3;
    }
    JCNumber aside;
    JCNumber& issue = into != nullptr ? into->issue() : aside;
    const int result = into != nullptr ? into->open(filename) : aside.LoadFile(filename);
    if (result == JCNumber::kLoaded) {
        addNumber(number, filename, issue);
    }
    return result;
}

int zzNumberBase::addNumber(int64_t number, const std::string& filename, const JCNumber& read) {
    if (number < 1 || isExistsOnDisk(number)) {
        return 3;
    }
    insert(number, filename, read.title, read.date);
    numbers[number] = NumData{filename, read.title, read.date, true, {}};
    ++changes_;
    return JCNumber::kLoaded;
}

void zzNumberBase::insert(int64_t number, const std::string& filename, const std::string& title,
                          const std::string& date) {
    if (numbers.find(number) != numbers.end() || number <= 0) {
        return;
    }
    if (sqlite3* db = openDatabase()) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, "INSERT INTO numdata VALUES (?1, ?2, ?3, ?4)", -1,
                                    &statement, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(statement, 1, number);
            sqlite3_bind_text(statement, 2, filename.data(), static_cast<int>(filename.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 3, title.data(), static_cast<int>(title.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 4, date.data(), static_cast<int>(date.size()),
                              SQLITE_TRANSIENT);
            rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            reportDatabaseError(db, rc);
        }
        closeDatabase(db);
    }
    numbers[number] = NumData{filename, title, date, true, {}};
    ++changes_;
}

void zzNumberBase::setDeleted(int64_t number) {
    auto entry = numbers.find(number);
    if (entry == numbers.end()) {
        return;
    }
    numbers.erase(entry);
    ++changes_;
    makeQuery("DELETE FROM numdata WHERE number=%" PRId64, number);
}

std::vector<int64_t> zzNumberBase::getFilesList() const {
    std::vector<int64_t> list;
    for (const auto& [number, data] : numbers) {
        if (data.onDisk) {
            list.push_back(number);
        }
    }
    return list;
}

const NumData* zzNumberBase::find(int64_t number) const {
    auto entry = numbers.find(number);
    return entry != numbers.end() ? &entry->second : nullptr;
}

bool zzNumberBase::isExistsInBase(int64_t number) const {
    return find(number) != nullptr;
}

bool zzNumberBase::isExistsOnDisk(int64_t number) const {
    const NumData* data = find(number);
    return data != nullptr && data->onDisk;
}

std::string zzNumberBase::getFilename(int64_t number) const {
    const NumData* data = find(number);
    return data != nullptr ? data->filename : std::string();
}

std::string zzNumberBase::getTitle(int64_t number) const {
    const NumData* data = find(number);
    return data != nullptr ? data->title : std::string();
}

std::string zzNumberBase::getDate(int64_t number) const {
    const NumData* data = find(number);
    return data != nullptr ? data->date : std::string();
}

std::string zzNumberBase::getUnreadableFile(int64_t number) const {
    const NumData* data = find(number);
    return data != nullptr ? data->unreadableFile : std::string();
}
