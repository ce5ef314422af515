// A private files directory of its own for a test: a fresh unique temporary directory set as
// PlatformDataPath, the key-value store read again from it and the settings cache emptied, as in
// a new run; all of it removed and reset afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"

namespace test_support {

class PrivateDir {
  public:
    explicit PrivateDir(const std::string& name = "private") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("kletka_" + name + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
        PlatformDataPath::setDir(dir_);
        restart();
    }
    ~PrivateDir() {
        PlatformDataPath::setDir("");
        KeyValueStore::reopen();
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
        KeyValueStore::reopen();
        JCOptions::instance() = JCOptions();
    }

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return PlatformDataPath::getPath(name); }
    bool created() const { return !dir_.empty(); }

  private:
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
