/*
 * Reads a regular file of at most cap bytes into a string and tells why when it cannot. The open
 * file's kind and size are checked first; then a loop reads to the end of the file, growing the
 * buffer no further than the cap, where one probe byte tells a file of exactly that size from a
 * larger one. A failure at any step sets the result, and the shared exit closes the descriptor and
 * empties the string.
 */
#include "platform/base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/base/environment.h"

WholeFile::Result WholeFile::read(const std::string& path, size_t cap, std::string& out) {
    const Environment::Files::ReadFunction readFunction = Environment::current().files.read;
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Other failures, such as a denied permission, count as a file that is there.
        return errno == ENOENT ? Result::Missing : Result::ReadError;
    }
    struct stat info {};
    Result result = Result::Ok;
    // Asking the descriptor and not the path makes sure that the file checked is the file read.
    if (::fstat(fd, &info) != 0) {
        result = Result::ReadError;
    } else if (!S_ISREG(info.st_mode)) {
        result = Result::NotRegular;
    } else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > cap) {
        result = Result::TooLarge;
    }
    if (result == Result::Ok) {
        // One byte more than the size told: a file that grew meanwhile is seen, not cut.
        const size_t expected = static_cast<size_t>(info.st_size);
        size_t got = 0;
        try {
            // With room for one extra byte, a 40-byte file is read into 41 and the next read
            // returns 0, without growing the buffer.
            out.resize(expected < cap ? expected + 1 : expected);
            while (result == Result::Ok) {
                if (got == out.size()) {
                    if (got >= cap) {
                        // At the cap: one more byte means the file is too large.
                        char probe = 0;
                        ssize_t n = readFunction(fd, &probe, 1);
                        while (n < 0 && errno == EINTR) {
                            n = readFunction(fd, &probe, 1);
                        }
                        result = n == 0 ? Result::Ok : n > 0 ? Result::TooLarge : Result::ReadError;
                        break;
                    }
                    // Grows by half and 4096 more, up to the cap: 5000 bytes become 11596.
                    out.resize(std::min(cap, got + got / 2 + 4096));
                }
                const ssize_t n = readFunction(fd, out.data() + got, out.size() - got);
                if (n < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    result = Result::ReadError;
                } else if (n == 0) {
                    break;
                } else {
                    got += static_cast<size_t>(n);
                }
            }
        } catch (const std::bad_alloc&) {
            result = Result::ReadError;
        }
        if (result == Result::Ok) {
            out.resize(got);
        }
    }
    ::close(fd);
    if (result != Result::Ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

const char* WholeFile::describe(Result result) {
    switch (result) {
        case Result::Ok:
            return "read";
        case Result::Missing:
            return "missing";
        case Result::NotRegular:
            return "not a regular file";
        case Result::TooLarge:
            return "too large";
        case Result::ReadError:
            return "cannot be read";
    }
    return "cannot be read";
}
