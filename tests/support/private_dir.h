// A private files directory of its own for a test: an environment of its own, installed while it
// lives, whose data directory is a fresh unique temporary directory; the key-value store read
// again from it and the settings cache emptied, as in a new run; all of it removed and reset
// afterwards. A test that wants a failing reader, a failing rename or a virtual clock sets them
// on environment(), or hands in the environment it has made already.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"

namespace test_support {

class PrivateDir {
  public:
    explicit PrivateDir(const std::string& name = "private")
        : own_(std::make_unique<Environment>()),
          installed_(std::make_unique<Environment::Scope>(*own_)),
          environment_(*own_) {
        make(name);
    }
    // In `environment`, installed by the test.
    PrivateDir(Environment& environment, const std::string& name) : environment_(environment) {
        make(name);
    }
    ~PrivateDir() {
        // An environment of its own goes with its store; a handed-in one goes on, back on the
        // standard directory.
        if (!own_) {
            environment_.data.set("");
            environment_.reopenKeyValueStore();
        }
        JCOptions::instance() = JCOptions();
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    PrivateDir(const PrivateDir&) = delete;
    PrivateDir& operator=(const PrivateDir&) = delete;

    // What a new process would see: the store read again from disk and an empty cache.
    static void restart() {
        Environment::current().reopenKeyValueStore();
        JCOptions::instance() = JCOptions();
    }

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return PlatformDataPath::getPath(name); }
    bool created() const { return !dir_.empty(); }
    Environment& environment() { return environment_; }

  private:
    void make(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("kletka_" + name + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
        environment_.data.set(dir_);
        restart();
    }

    std::unique_ptr<Environment> own_;
    std::unique_ptr<Environment::Scope> installed_;
    Environment& environment_;
    std::string dir_;
};

// Collects the message boxes shown while it lives.
class ShownMessages {
  public:
    ShownMessages()
        : previous_(MessageBox::setHandler(
              [this](const std::string& text, const std::string&) { texts.push_back(text); })) {}
    ~ShownMessages() { MessageBox::setHandler(std::move(previous_)); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    std::vector<std::string> texts;

  private:
    MessageBox::Handler previous_;
};

}  // namespace test_support
