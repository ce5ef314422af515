#include "settings/jc_options.h"

#include <cstring>

#include "platform/base/credential_store.h"
#include "platform/base/key_value_store.h"

namespace {

// The one secret setting: sealed at rest instead of kept as it is.
bool isSecret(const char* key) {
    return std::strcmp(key, "Pass") == 0;
}

}  // namespace

JCOptions::JCOptions()
    : defaults{
          {"Opt", 3},           {"ButtonSize", 64},      {"PodsM", 24},
          {"PodsFrameM", 4},    {"IsPods", 1},           {"IsPodsB", 1},
          {"IsPodsEmptyB", 1},  {"AutoScroll", 1},       {"CornerScroll", 1},
          {"IsScaleHD", 1},     {"HideNumberFields", 0}, {"ActiveEmptyPomet", 0},
          {"BottomButtons", 0}, {"CurType", 0},          {"LastNumber", 0},
          {"Pay", 0},           {"ColorSymbols", 0},     {"DarkTheme", 0},
          {"LargeDigits", 0},   {"MarksLegendShown", 0}, {"ShowTime", 1},
      } {}

JCOptions& JCOptions::instance() {
    static JCOptions options;
    return options;
}

void JCOptions::startOnce() {
    started = true;
    // A password kept in the clear by an earlier version is sealed at the first start, not
    // left readable until the next time it is typed.
    KeyValueStore& store = KeyValueStore::instance();
    if (CredentialStore::sealPlain(store, "Pass"))
        store.flush();
}

int32_t JCOptions::get(const char* key) {
    if (!started)
        startOnce();
    auto cached = cache.find(key);
    if (cached != cache.end())
        return cached->second;
    auto fallback = defaults.find(key);
    int32_t value = KeyValueStore::instance().getInteger(
        key, fallback != defaults.end() ? fallback->second : 0);
    cache[key] = value;
    return value;
}

std::string JCOptions::getString(const char* key) {
    if (!started)
        startOnce();
    if (isSecret(key))
        return CredentialStore::read(KeyValueStore::instance(), key);
    auto fallback = defaults.find(key);
    return KeyValueStore::instance().getString(
        key, fallback != defaults.end() ? std::to_string(fallback->second) : std::string());
}

void JCOptions::setInt(const char* key, int32_t value) {
    if (!started)
        startOnce();
    cache[key] = value;
    KeyValueStore& store = KeyValueStore::instance();
    store.setInteger(key, value);
    store.flush();
}

void JCOptions::setString(const char* key, const std::string& value) {
    if (!started)
        startOnce();
    KeyValueStore& store = KeyValueStore::instance();
    if (isSecret(key)) {
        CredentialStore::write(store, key, value);
    } else {
        store.setString(key, value);
    }
    store.flush();
}
