// Reads arbitrary bytes as a settings file: parsing must stay inside the data, and whatever it
// reads must come back unchanged through the file's text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = KeyValueStore::parse(text);
    if (KeyValueStore::parse(KeyValueStore::serialize(values)) != values) {
        std::abort();
    }
    KeyValueStore store("/nonexistent/kletka-fuzz/settings.kv");
    for (const auto& [key, value] : values) {
        store.setString(key, value);
        int32_t number = store.getInteger(key, 0);
        // A number is read only from a whole decimal text.
        if (number != 0 && value.find_first_not_of("-0123456789") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
