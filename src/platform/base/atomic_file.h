#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Replaces a whole file so that a crash or a full disk leaves either the old or the new file:
// the bytes go to a temporary file in the same directory, which is flushed to disk and renamed
// over the target, and the directory is synced so that the rename itself lasts. The rename
// and the sync are the installed environment's (a test hands in a rename that fails).
class AtomicFile {
  public:
    AtomicFile() = delete;

    // False when the file could not be replaced; the old file is then left as it was, no
    // temporary file stays behind and errno tells why.
    static bool write(const std::string& path, std::string_view bytes);
    // The same, the new file's modification time set to `modified` (when not null), so that
    // files written together carry the order they were written in.
    static bool write(const std::string& path, std::string_view bytes, const timespec* modified);

    // Name of the temporary file used for `path`.
    static std::string temporaryPath(const std::string& path);

    // Whether writes in the installed environment wait for the disk (fsync of the file and of
    // its directory); on by default. Benchmarks turn it off to tell the cost of the disk from
    // the cost of the work.
    static void setSync(bool on);
    static bool syncEnabled();
};
