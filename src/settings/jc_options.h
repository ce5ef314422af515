#pragma once
#include <cstdint>
#include <map>
#include <string>

// The app's settings: integers, flags and texts by key, over the persistent key-value store,
// with built-in defaults and a cache of the integers already read.
class JCOptions {
  public:
    static JCOptions& instance();

    int32_t get(const char* key);
    bool is(const char* key) { return get(key) != 0; }
    std::string getString(const char* key);
    void setInt(const char* key, int32_t value);
    void setString(const char* key, const std::string& value);
    int getHints() { return get("Opt"); }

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
