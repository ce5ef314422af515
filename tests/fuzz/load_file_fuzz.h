// Shared body of the issue-file fuzz targets: the input is the inflated content after the
// version word; the version is added, the content deflated and opened as LoadFile does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "issue/jc_number.h"
#include "issue_writer.h"

inline void fuzzIssueContent(uint32_t version, const uint8_t* data, size_t size) {
    std::string content("\x00\x00\x00\x00", 4);
    for (int i = 0; i < 4; ++i) {
        content[i] = static_cast<char>((version >> (8 * i)) & 0xFF);
    }
    content.append(reinterpret_cast<const char*>(data), size);
    JCNumber number;
    const int result = number.loadContent(kimport::deflateRaw(content, 1));
    if (result == 0) {
        const JCData* page = number.getCurPage();
        if (page == nullptr || page->picture.size() != page->width) {
            std::abort();
        }
        for (const JCData& p : number.pages) {
            p.getPreview(1);
            p.getKonkursPoints();
        }
    } else if (result != 3 && result != 4) {
        std::abort();
    }
}
