#include "platform/base/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/key_value_store.h"
#include "platform/base/main_queue.h"

namespace {

std::atomic<Environment*> installed{nullptr};

std::string defaultDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/kletka/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/kletka/";
}

// The environment of a program that installs none. Never destroyed: what runs at exit may still
// read the clock or the directory.
Environment& standardEnvironment() {
    static Environment* standard = new Environment;
    return *standard;
}

}  // namespace

Environment::Files::Files() : read(&::read), rename(&std::rename) {}

Environment::Logging::Logging() {
    const char* asked = std::getenv("KLETKA_DEBUG");
    debug = asked != nullptr && *asked != 0 && std::strcmp(asked, "0") != 0;
}

int64_t Environment::Clock::micros() const {
    if (virtualOn.load(std::memory_order_relaxed)) {
        return virtualMicros.load(std::memory_order_relaxed);
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Environment::Clock::setVirtual(int64_t micros) {
    virtualMicros.store(micros);
    virtualOn.store(true);
}

void Environment::Clock::advance(int64_t micros) {
    virtualMicros.fetch_add(micros);
}

void Environment::Clock::useWallClock() {
    virtualOn.store(false);
}

bool Environment::Clock::isVirtual() const {
    return virtualOn.load();
}

std::string Environment::DataDirectory::peek() const {
    std::string dir = configured.empty() ? defaultDir() : configured;
    if (dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

std::string Environment::DataDirectory::dir() const {
    const std::string dir = peek();
    // Readable by the user only: it holds the settings with the login and the sealed password.
    // An existing directory is left as it is.
    const std::string bare = dir.substr(0, dir.size() - 1);
    if (::mkdir(bare.c_str(), 0700) != 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(bare).parent_path(), ec);
        ::mkdir(bare.c_str(), 0700);
    }
    return dir;
}

Environment::Environment() = default;

// The client first: it shuts down before the store and the rest go.
Environment::~Environment() {
    client.reset();
}

KeyValueStore& Environment::keyValueStore() {
    if (!store) {
        reopenKeyValueStore();
    }
    return *store;
}

void Environment::reopenKeyValueStore() {
    store = std::make_unique<KeyValueStore>(data.dir() + KeyValueStore::kFileName);
}

HttpClient& Environment::http() {
    if (!client) {
        // Answers are posted into the main queue until the client shuts down, so the queue must
        // outlive the client: touching it first makes it be destroyed after the client at exit.
        static const bool queueFirst = (MainQueue::post([] {}), true);
        (void)queueFirst;
        client = std::make_unique<HttpClient>(httpOptions);
        if (this == &standardEnvironment()) {
            std::atexit([] { standardEnvironment().client.reset(); });
        }
    }
    return *client;
}

Environment& Environment::current() {
    if (Environment* e = installed.load()) {
        return *e;
    }
    return standardEnvironment();
}

Environment::Scope::Scope(Environment& environment) : previous(installed.exchange(&environment)) {}

Environment::Scope::~Scope() {
    installed.store(previous);
}
