/*
 * Writes the bytes to a sibling file and moves it over the target with the installed environment's
 * rename. The time stamp, the flush and the rename each run only if the steps before them
 * succeeded. The durability listener is told last, once the new file is in place.
 */
#include "platform/base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/environment.h"
#include "platform/base/file_durability.h"

namespace {

bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take fewer bytes than asked; the next pass goes on from here.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename durable; a failure here does not undo the rename, so it is ignored.
void syncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept so that "/a" gives "/" and not an empty name; "a" gives ".".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string AtomicFile::temporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool AtomicFile::write(const std::string& path, std::string_view bytes) {
    return write(path, bytes, nullptr);
}

bool AtomicFile::write(const std::string& path, std::string_view bytes, const timespec* modified) {
    if (path.empty()) {
        return false;
    }
    const Environment::Files& files = Environment::current().files;
    const bool sync = files.sync;
    const std::string temporary = temporaryPath(path);
    // O_TRUNC empties a temporary file left by an interrupted run; O_NOFOLLOW fails on a symbolic
    // link there.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = writeAll(fd, bytes);
    if (written && modified != nullptr) {
        // Set after the last byte, since writing would move the modification time again;
        // UTIME_OMIT leaves the access time alone.
        const timespec times[2] = {{0, UTIME_OMIT}, *modified};
        written = ::futimens(fd, times) == 0;
    }
    written = written && (!sync || ::fsync(fd) == 0);
    // Saved before close, which may overwrite errno.
    int error = written ? 0 : errno;
    // Closes after a failure too, but the first error is the one kept.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && files.rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        // The caller learns the cause (a full disk) from errno, not from the clean-up.
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    if (sync) {
        syncDirectoryOf(path);
    }
    FileDurability::changed();
    return true;
}

void AtomicFile::setSync(bool on) {
    Environment::current().files.sync = on;
}

bool AtomicFile::syncEnabled() {
    return Environment::current().files.sync;
}
