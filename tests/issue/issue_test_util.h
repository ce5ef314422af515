#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "issue_writer.h"
#include "platform/base/environment.h"
#include "platform/base/platform_data_path.h"

namespace issue_test {

inline void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// The 128-byte header of an inflated issue file.
inline std::string header(uint32_t version, const std::string& title1251,
                          const std::string& date1251, uint8_t pageCount) {
    std::string h;
    put32(h, version);
    for (int i = 0; i < 3; ++i) {
        put32(h, 0xFFFFFFFF);  // not read
    }
    std::string t = title1251;
    t.resize(64, '\0');
    std::string d = date1251;
    d.resize(31, '\0');
    h += t + d;
    for (int i = 0; i < 4; ++i) {
        put32(h, 0xEEEEEEEE);
    }
    h.push_back(static_cast<char>(pageCount));
    return h;
}

// A binary page record of a width x height page with one colour and the given plane bytes.
inline std::string record(uint8_t width, uint8_t height, const std::string& planes,
                          uint8_t flags = 0x03) {
    std::string r(228, '\0');
    r[161] = 1;
    r[225] = static_cast<char>(flags);
    r[226] = static_cast<char>(width);
    r[227] = static_cast<char>(height);
    return r + planes;
}

// Runs the built znum with the arguments (a shell command line) and returns its standard
// output; `status` gets the exit status as pclose gives it.
inline std::string runZnum(const std::string& arguments, int* status) {
    const std::string command = std::string(KLETKA_BINARY_DIR) + "/tools/znum/znum" + arguments;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    *status = pclose(pipe);
    return out;
}

// A private files directory of its own for each test: the data directory of an environment of
// its own, installed while it lives, or of the environment the test installed.
class DataDir {
  public:
    explicit DataDir(const std::string& name)
        : own_(std::make_unique<Environment>()),
          installed_(std::make_unique<Environment::Scope>(*own_)),
          dir_(make(*own_, name)) {}
    DataDir(Environment& environment, const std::string& name) : dir_(make(environment, name)) {}
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the deflated content as the issue file `name`.
    void writeIssue(const std::string& name, const std::string& content) const {
        writeRaw(name, kimport::deflateRaw(content));
    }
    void writeRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    static std::filesystem::path make(Environment& environment, const std::string& name) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("kletka_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        environment.data.set(dir.string());
        return dir;
    }

    std::unique_ptr<Environment> own_;
    std::unique_ptr<Environment::Scope> installed_;
    std::filesystem::path dir_;
};

}  // namespace issue_test
