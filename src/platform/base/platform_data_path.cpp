#include "platform/base/platform_data_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string& configuredDir() {
    static std::string dir;
    return dir;
}

std::string defaultDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/kletka/";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/kletka/";
}

}  // namespace

std::string PlatformDataPath::peekDir() {
    std::string dir = configuredDir().empty() ? defaultDir() : configuredDir();
    if (dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

std::string PlatformDataPath::getDir() {
    const std::string dir = peekDir();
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

std::string PlatformDataPath::getPath(const std::string& name) {
    return getDir() + name;
}

void PlatformDataPath::setDir(const std::string& dir) {
    configuredDir() = dir;
}
