// Raw deflate and zlib streams of any bytes inflate within the cap, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "issue/gz_inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::string out;
    if (gzinflate(out, in) && out.size() > kInflateCap) {
        std::abort();
    }
    std::string wrapped;
    if (inflateBounded(wrapped, in.data(), in.size(), 15) && wrapped.size() > kInflateCap) {
        std::abort();
    }
    return 0;
}
