#pragma once
#include <sys/types.h>
#include <cstddef>
#include <string>

// Reads a whole file of bounded size. It opens without blocking (a FIFO in the file's place
// does not hang), checks for a regular file and the size cap before it allocates, and tells a
// missing file from one that exists but cannot be read. Never throws. The reads go through the
// installed environment's files (a test hands in a reader that fails).
class WholeFile {
  public:
    enum class Result {
        Ok,
        Missing,     // no such file
        NotRegular,  // a directory, FIFO, device or socket in the file's place
        TooLarge,    // larger than the cap
        ReadError,   // no permission or an I/O error
    };

    WholeFile() = delete;

    // The file's bytes into `out` (emptied on any result but Ok).
    static Result read(const std::string& path, size_t cap, std::string& out);

    // True for the results of a file that is there and must not be taken as empty.
    static bool unreadable(Result result) {
        return result != Result::Ok && result != Result::Missing;
    }

    // A short English text for a log line.
    static const char* describe(Result result);
};
