#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "settings/option_keys.h"

// The app's settings: integers, flags and texts by key, over the persistent key-value store,
// with built-in defaults and a cache of the integers already read.
class JCOptions {
  public:
    static JCOptions& instance();

    int32_t get(OptionKey key);
    bool is(OptionKey key) { return get(key) != 0; }
    std::string getString(OptionKey key);
    void setInt(OptionKey key, int32_t value);
    void setString(OptionKey key, const std::string& value);
    int getHints() { return get(OptionKeys::kOpt); }
    // The built-in value of an integer setting, without reading the store.
    int32_t defaultOf(OptionKey key) const;

    JCOptions();
    JCOptions(const JCOptions&) = default;
    JCOptions& operator=(const JCOptions&) = default;

  private:
    // First use in a run: seals a plain password left by an earlier version.
    void startOnce();

    bool started = false;
    std::map<std::string, int32_t> defaults;
    std::map<std::string, int32_t> cache;
};
