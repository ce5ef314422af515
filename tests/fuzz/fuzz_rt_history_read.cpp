// A real-time history file of any bytes read into an issue of a few pages, then its steps
// undone, redone and written again. The first byte chooses the form: odd, the rest is the
// plain document; even, the rest is the scrambled file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/jc_number.h"

namespace {

JCData makePage(uint64_t width, uint64_t height, bool phil) {
    JCData page;
    page.width = width;
    page.height = height;
    page.colorCount = 2;
    page.colors.assign(3, 0);
    page.picture.assign(width, height, 0);
    for (uint64_t x = 0; x < width; ++x) {
        for (uint64_t y = 0; y < height; ++y) {
            page.picture[x][y] = phil ? 0 : static_cast<int32_t>((x + 2 * y) % 3);
        }
    }
    if (phil) {
        page.philDots = {{0, 0, 3}, {static_cast<int32_t>(width - 1), 0, 3}};
    }
    page.realtime = true;
    page.prepareColors();
    return page;
}

const std::vector<JCData>& basePages() {
    static const std::vector<JCData> pages = {makePage(4, 3, false), makePage(3, 3, true),
                                              makePage(1, 1, false)};
    return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string document;
    if (data[0] & 1) {
        document = rest;
    } else {
        std::istringstream file(rest);
        document = EncryptedStreams::Read(file, build_settings::kRealTimeSeed);
    }

    JCNumber number;  // no solution path: nothing is saved at its end
    number.pages = basePages();
    number.curPage = &number.pages.front();
    number.loadHistoryDocument(document);
    for (JCData& page : number.pages) {
        while (page.undo()) {
        }
        while (page.redo()) {
        }
    }
    const std::string again = number.historyDocument();
    number.loadHistoryDocument(again);
    return 0;
}
