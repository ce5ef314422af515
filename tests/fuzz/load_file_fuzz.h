// Shared body of the issue-file fuzz targets. Each input is opened twice: as the inflated
// content after the version word (the version is added and the content deflated), and as a
// whole issue file as it lies on disk, raw compressed bytes that may inflate a thousandfold.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "issue/jc_number.h"
#include "issue_writer.h"
#include "platform/base/usual.h"

inline void checkIssueFile(const std::string& packed) {
    JCNumber number;
    const int result = number.loadContent(packed);
    if (number.pages.size() > JCNumber::kMaxPages) {
        std::abort();
    }
    if (result == 0) {
        const JCData* page = number.getCurPage();
        if (page == nullptr || page->picture.size() != page->width) {
            std::abort();
        }
        for (const JCData& p : number.pages) {
            if (p.width * p.height > JCData::kMaxPageCells ||
                Usual::uStrlen(p.name) > JCData::kMaxNameChars ||
                Usual::uStrlen(p.author) > JCData::kMaxAuthorChars) {
                std::abort();
            }
            p.getPreview(1);
            p.getKonkursPoints();
        }
    } else if (result != 3 && result != 4) {
        std::abort();
    }
}

inline void fuzzIssueContent(uint32_t version, const uint8_t* data, size_t size) {
    std::string content("\x00\x00\x00\x00", 4);
    for (int i = 0; i < 4; ++i) {
        content[i] = static_cast<char>((version >> (8 * i)) & 0xFF);
    }
    content.append(reinterpret_cast<const char*>(data), size);
    checkIssueFile(kimport::deflateRaw(content, 1));
    checkIssueFile(std::string(reinterpret_cast<const char*>(data), size));
}
