#include "platform/base/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/key_value_store.h"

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

}  // namespace

Environment::Files::Files() : read(&::read), rename(&std::rename) {}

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

Environment::~Environment() = default;

KeyValueStore& Environment::keyValueStore() {
    if (!store) {
        store = std::make_unique<KeyValueStore>(data.dir() + KeyValueStore::kFileName);
    }
    return *store;
}

void Environment::reopenKeyValueStore() {
    store = std::make_unique<KeyValueStore>(data.dir() + KeyValueStore::kFileName);
}

Environment& Environment::current() {
    if (Environment* e = installed.load()) {
        return *e;
    }
    // Never destroyed: what runs at exit may still read the clock or the directory.
    static Environment* standard = new Environment;
    return *standard;
}

Environment::Scope::Scope(Environment& environment) : previous(installed.exchange(&environment)) {}

Environment::Scope::~Scope() {
    installed.store(previous);
}
