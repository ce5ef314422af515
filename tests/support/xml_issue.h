#pragma once
// The inflated content of an XML issue made byte by byte for tests and benchmarks: the 128-byte
// header (version 0x20600, empty title and date) and the page elements, for
// JCNumber::loadInflated (which parses it in place).
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

inline std::string xmlIssueContent(const std::vector<std::string>& pages) {
    std::string bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    put32(0x20600);
    for (int i = 0; i < 3; ++i) {
        put32(0);
    }
    bytes.append(64 + 31, '\0');
    for (int i = 0; i < 4; ++i) {
        put32(0);
    }
    bytes.push_back(static_cast<char>(pages.size()));
    bytes += "<pages>";
    for (const std::string& page : pages) {
        bytes += page;
    }
    bytes += "</pages>";
    return bytes;
}

}  // namespace test_support
