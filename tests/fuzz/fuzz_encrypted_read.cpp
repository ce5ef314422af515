// Scrambled files of any bytes: read with the history seed and with a seed from the input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "build_settings.h"
#include "issue/encrypted_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    EncryptedStreams::Read(file, build_settings::kRealTimeSeed);
    if (size > 0) {
        std::istringstream again(bytes.substr(1));
        EncryptedStreams::Read(again, data[0]);
    }
    return 0;
}
