#pragma once
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Keeps every contest entry the demo site receives as files in one folder: entry-0001.txt
// holds the fields in the order they came, one "name=value" a line (UTF-8; a backslash in a
// value is written "\\", a line break "\n", a carriage return "\r"); each uploaded file is kept
// byte for byte beside it as entry-0001.<field>.bin and named in the text as
// "<field>=@entry-0001.<field>.bin <size> bytes <the file name sent>". The first line tells
// what the site answered: "# entry 0001 accepted" or "# entry 0001 refused <code>".
class EntryRecorder {
  public:
    struct Upload {
        std::string field;
        std::string fileName;
        std::string bytes;
    };

    explicit EntryRecorder(std::string folder);

    // Writes one entry and returns its number (from 1, continuing after the entries already
    // in the folder); 0 when it could not be written.
    int record(const std::vector<std::pair<std::string, std::string>>& fields,
               const std::vector<Upload>& uploads, const std::string& verdict);

  private:
    std::string folder_;
    std::mutex mutex_;
    int next_ = 1;
};
