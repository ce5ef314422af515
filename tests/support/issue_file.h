#pragma once
// Issue files made byte by byte for tests and benchmarks: the 128-byte header and one page
// record of the binary kind, deflated as the app reads them.
#include <cstdint>
#include <string>

#include "issue_writer.h"
#include "platform/base/usual.h"

namespace test_support {

// An issue file of one width x height page of one colour: the header holds the title and the
// date (in Windows-1251), `picture` the page's answer bits as the record stores them.
inline std::string oneBinaryPageIssue(const std::string& title, const std::string& date,
                                      uint8_t width, uint8_t height, const std::string& picture) {
    std::string data(128, '\0');
    data[0] = 1;  // version 1: binary page records
    const std::string title1251 = Usual::to1251string(title);
    const std::string date1251 = Usual::to1251string(date);
    data.replace(16, title1251.size(), title1251);
    data.replace(80, date1251.size(), date1251);
    data[127] = 1;  // one page
    std::string page(228, '\0');
    page[161] = 1;  // one colour
    page[226] = static_cast<char>(width);
    page[227] = static_cast<char>(height);
    return kimport::deflateRaw(data + page + picture);
}

// The library tests' small real issue file: one 5 x 5 page whose rows 0, 2 and 4 are filled.
inline std::string smallIssueFile(const std::string& title, const std::string& date) {
    std::string picture(5, '\0');
    for (int i = 0; i < 5; i += 2) {
        picture[i] = 0x1F;
    }
    return oneBinaryPageIssue(title, date, 5, 5, picture);
}

}  // namespace test_support
