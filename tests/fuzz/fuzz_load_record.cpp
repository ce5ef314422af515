// Binary page records, one after the other, each loaded and prepared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/jc_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (int number = 1; number <= 4 && in.good(); ++number) {
        JCData page;
        const bool whole = page.load(in, number);
        if (!whole) {
            // The reader never prepares a page cut short; its grid must still be whole.
            if (page.picture.size() != page.width) {
                std::abort();
            }
            break;
        }
        page.prepareColors();
        if (page.colors.size() < page.colorCount + 1 || page.picture.size() != page.width) {
            std::abort();
        }
        for (uint64_t x = 0; x < page.width; ++x) {
            for (uint64_t y = 0; y < page.height; ++y) {
                const int32_t v = page.getIOField(x, y);
                if (v < 0 || static_cast<uint64_t>(v) > page.colorCount) {
                    std::abort();
                }
            }
        }
        page.getPreview(2);
    }
    return 0;
}
