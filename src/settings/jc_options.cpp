/*
 * Reads and writes the settings over the key-value store of the current Environment. Integers go
 * through a cache and fall back to the built-in defaults; texts are read from the store anew, and
 * the one secret text goes through CredentialStore. The first access through an object runs
 * startOnce before anything else. Setters flush the store before they return but do not report
 * whether that worked.
 */
#include "settings/jc_options.h"
#include "platform/base/environment.h"

#include <cstring>

#include "platform/base/credential_store.h"
#include "platform/base/key_value_store.h"

namespace {

using namespace OptionKeys;

// The one secret setting: sealed at rest instead of kept as it is.
bool isSecret(OptionKey key) {
    // The characters are compared, not the pointers, so a key built as OptionKey("Pass") counts as
    // secret too.
    return std::strcmp(key.text(), kPass.text()) == 0;
}

}  // namespace

JCOptions::JCOptions()
    : defaults{
          {kOpt.text(), 3},
          {kButtonSize.text(), 64},
          {kPodsM.text(), 24},
          {kPodsFrameM.text(), 4},
          {kIsPods.text(), 1},
          {kIsPodsB.text(), 1},
          {kIsPodsEmptyB.text(), 1},
          {kAutoScroll.text(), 1},
          {kCornerScroll.text(), 1},
          {kIsScaleHD.text(), 1},
          {kHideNumberFields.text(), 0},
          {kActiveEmptyPomet.text(), 0},
          {kBottomButtons.text(), 0},
          {kCurType.text(), 0},
          {kLastNumber.text(), 0},
          {kPay.text(), 0},
          {kColorSymbols.text(), 0},
          {kDarkTheme.text(), 0},
          {kLargeDigits.text(), 0},
          {kMarksLegendShown.text(), 0},
          {kShowTime.text(), 1},
          {kCornerHintShown.text(), 0},
      } {}

JCOptions& JCOptions::instance() {
    static JCOptions options;
    return options;
}

int32_t JCOptions::defaultOf(OptionKey key) const {
    auto it = defaults.find(key.text());
    return it != defaults.end() ? it->second : 0;
}

void JCOptions::startOnce() {
    // Set per object, so a copy made after the first access does not start again.
    started = true;
    // A password kept in the clear by an earlier version is sealed at the first start, not
    // left readable until the next time it is typed.
    KeyValueStore& store = Environment::current().keyValueStore();
    if (CredentialStore::sealPlain(store, kPass.text()))
        store.flush();
}

int32_t JCOptions::get(OptionKey key) {
    if (!started)
        startOnce();
    auto cached = cache.find(key.text());
    if (cached != cache.end())
        return cached->second;
    auto fallback = defaults.find(key.text());
    int32_t value = Environment::current().keyValueStore().getInteger(
        key.text(), fallback != defaults.end() ? fallback->second : 0);
    // A default is cached as well when the store has no value, so a later change made directly in
    // the store is not seen by this object.
    cache[key.text()] = value;
    return value;
}

std::string JCOptions::getString(OptionKey key) {
    if (!started)
        startOnce();
    if (isSecret(key))
        return CredentialStore::read(Environment::current().keyValueStore(), key.text());
    // An integer setting with nothing stored reads as its default in digits, "64" for kButtonSize;
    // a key without a default reads as an empty text.
    auto fallback = defaults.find(key.text());
    return Environment::current().keyValueStore().getString(
        key.text(), fallback != defaults.end() ? std::to_string(fallback->second) : std::string());
}

void JCOptions::setInt(OptionKey key, int32_t value) {
    if (!started)
        startOnce();
    // The cache changes before the flush, so get() gives the new number even if writing fails; a
    // caller undoing the change has to call setInt with the old one.
    cache[key.text()] = value;
    KeyValueStore& store = Environment::current().keyValueStore();
    store.setInteger(key.text(), value);
    store.flush();
}

void JCOptions::setString(OptionKey key, const std::string& value) {
    if (!started)
        startOnce();
    KeyValueStore& store = Environment::current().keyValueStore();
    if (isSecret(key)) {
        CredentialStore::write(store, key.text(), value);
    } else {
        store.setString(key.text(), value);
    }
    store.flush();
}
