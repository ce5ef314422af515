#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/http_client.h"
#include "platform/base/log.h"
#include "platform/base/message_box.h"

class KeyValueStore;

// What the process runs in: its files (the whole-file reader, the atomic writer's rename and
// sync, what makes a changed file last), its clock, its private files directory, the
// key-value store kept there, the HTTP client of site requests, its log and how the user is
// told (the message box handler). The app's wiring and the tools make one and install it for
// their run; a test makes its own (a reader that fails, a rename that fails, a virtual clock, a
// directory of its own, a sink capturing the log) and installs it for the test's length. The
// static helpers (WholeFile, AtomicFile, FileDurability, PlatformClock, PlatformDataPath, Log,
// MessageBox) work in the installed one.
class Environment {
  public:
    // How files are read and replaced.
    struct Files {
        using ReadFunction = ssize_t (*)(int fd, void* buffer, size_t count);
        using RenameFunction = int (*)(const char* from, const char* to);
        using Listener = void (*)();

        Files();
        // The read(2) of WholeFile's reading loop.
        ReadFunction read;
        // The rename that ends AtomicFile::write.
        RenameFunction rename;
        // Told after every change of a file of the data directory (FileDurability); nullptr
        // when a finished write lasts as it is (the desktop).
        Listener durability = nullptr;
        // Whether writes wait for the disk (fsync of the file and of its directory).
        // Benchmarks turn it off to tell the cost of the disk from the cost of the work.
        bool sync = true;
    };

    // The wall clock, or a virtual one that stands still until advanced, so that hours can
    // pass in a test or a headless run without waiting. Safe to read from any thread.
    class Clock {
      public:
        int64_t micros() const;  // microseconds since 1970
        // Switches to a virtual clock standing at `micros`; it moves only by advance().
        void setVirtual(int64_t micros);
        void advance(int64_t micros);
        void useWallClock();
        bool isVirtual() const;

      private:
        std::atomic<bool> virtualOn{false};
        std::atomic<int64_t> virtualMicros{0};
    };

    // The private files directory: every file the app keeps lies there.
    class DataDirectory {
      public:
        // The directory, ending in "/", made on demand, readable by the user only (0700).
        std::string dir() const;
        // The same without making the directory (to see whether the app has made it).
        std::string peek() const;
        // Points the directory elsewhere (--data-dir, tests); empty: the default,
        // $XDG_DATA_HOME/kletka/, else ~/.local/share/kletka/.
        void set(const std::string& dir) { configured = dir; }

      private:
        std::string configured;
    };

    // Where the log's lines go (Log).
    struct Logging {
        Logging();
        // Gets every line when set; empty: standard error.
        Log::Sink sink;
        // Whether debug lines reach standard error: KLETKA_DEBUG set to anything but "" or "0"
        // when the environment is made, or the app's --verbose.
        bool debug;
    };

    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    Files files;
    Clock clock;
    DataDirectory data;
    // Where the app's own files lie (fonts, pictures: FileUtils), ending in "/"; empty: the
    // working directory.
    std::string resources;
    Logging log;
    // What MessageBox::show calls: the director installs its message overlay while it lives;
    // empty: the message goes to the log.
    MessageBox::Handler messageBox;

    // The engine's persistent key-value store, over KeyValueStore::kFileName in the data
    // directory, read on first use.
    KeyValueStore& keyValueStore();
    // Drops the store's memory, unflushed writes included, and reads its file again from the
    // data directory as it is now, as a new process would.
    void reopenKeyValueStore();

    // The HTTP client of site requests, made on first use with httpOptions (set them before);
    // it shuts down when the environment goes, the standard one's at exit.
    HttpClient& http();
    HttpClient::Options httpOptions;

    // The installed environment, or the standard one when none is.
    static Environment& current();

    // Installs an environment while it lives; the one installed before comes back after.
    class Scope {
      public:
        explicit Scope(Environment& environment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Environment* previous;
    };

  private:
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> client;
};
