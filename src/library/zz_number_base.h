#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class JCNumber;
class JCOptions;
class OpenGame;
struct sqlite3;

// One registered issue.
struct NumData {
    std::string filename;  // issue file name, with or without ".znum"
    std::string title;     // UTF-8
    std::string date;      // as printed on the issue, e.g. "01.09.07"
    bool onDisk = false;   // the file was found in (or written to) the files directory this run
    // The name of the file found this run that could not be read; the fields above are then
    // empty, and the lists show the file by this name so that it can be deleted.
    std::string unreadableFile;
};

// The register of the issues known on the phone: the table `numdata` of "numbers.db" in the
// private files directory, mirrored in memory. The table is read once at start; afterwards
// every lookup is answered from memory and the table is only written.
// The app has one for its whole run, reached by its wiring through instance() and handed to the
// screens (LibraryContext); a test or a benchmark may make its own.
class zzNumberBase {
  public:
    // The single register; the first call loads the table and scans the files directory,
    // reading every new issue file it finds into `readInto` (which then holds the last one
    // read), or on the side without one.
    static zzNumberBase& instance(OpenGame& readInto);
    static zzNumberBase& instance();
    // Drops the single register, so that the next instance() starts afresh against the files
    // directory configured then (tests and benchmarks).
    static void reset();

    // A register not loaded yet: nothing is read before its first loaded(). The scan of the
    // files directory notes the newest issue it found in `options`.
    explicit zzNumberBase(JCOptions& options) : options_(options) {}
    // This register, loaded on the first call as instance() loads the single one (the table
    // read, the files directory scanned into `readInto`); later calls only return it.
    zzNumberBase& loaded(OpenGame* readInto);

    // Runs one statement on "numbers.db"; each result row goes to load() when withRows is set.
    // A database that cannot be opened or is damaged is reported once in the log; the
    // statement is then skipped.
    void query(const std::string& statement, bool withRows);
    // Formats a statement printf-style (at most 4094 characters) and runs it without rows.
    // Only for statements whose arguments are numbers.
    void makeQuery(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Row handler of query(): columns number, filename, title, date by position.
    static int load(void* context, int columnCount, char** values, char** columnNames);

    // Reads an issue file into `into` (on the side when null) and registers it. 3 when the
    // number is below 1 or already registered with its file on disk; otherwise the result of
    // JCNumber::LoadFile.
    int addNumber(int64_t number, const std::string& filename, OpenGame* into);
    // The same for an issue read already from the file's bytes (a download): registers it
    // with the title and date of `read` without reading the file again; 3 as above, else 0.
    int addNumber(int64_t number, const std::string& filename, const JCNumber& read);
    // Registers one issue in the table and in memory; an issue already registered is left
    // as it is.
    void insert(int64_t number, const std::string& filename, const std::string& title,
                const std::string& date);
    // Forgets an issue and deletes its row; nothing happens for an unknown number.
    void setDeleted(int64_t number);

    // Registered numbers whose file is on disk, ascending.
    std::vector<int64_t> getFilesList() const;
    bool isExistsInBase(int64_t number) const;
    bool isExistsOnDisk(int64_t number) const;
    // Copies of the fields; empty for an unknown number.
    std::string getFilename(int64_t number) const;
    std::string getTitle(int64_t number) const;
    std::string getDate(int64_t number) const;
    // The name of the file that the start-up scan could not read; empty otherwise.
    std::string getUnreadableFile(int64_t number) const;
    // Moves on with every change of the registered issues: a list made from the register is
    // out of date once this differs from what it was when the list was made.
    uint64_t version() const { return changes_; }

    zzNumberBase(const zzNumberBase&) = delete;
    zzNumberBase& operator=(const zzNumberBase&) = delete;
    ~zzNumberBase();

  private:
    JCOptions& options_;
    static zzNumberBase& made(OpenGame* readInto);
    void init(OpenGame* readInto);
    void scanFilesDirectory(OpenGame* readInto);
    // The connection for one statement: the one held during the scan, or a fresh one.
    sqlite3* openDatabase();
    void closeDatabase(sqlite3* db);
    void reportDatabaseError(sqlite3* db, int code);
    const NumData* find(int64_t number) const;

    std::map<int64_t, NumData> numbers;
    bool initialised = false;
    bool errorReported = false;
    uint64_t changes_ = 0;
    // Held open (inside one transaction) while the start-up scan registers new files.
    sqlite3* scanDb = nullptr;
};
