#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/jc_data.h"

// Writing issue files: the header, the pages as binary records or one XML document, and the
// raw deflate stream around it all.
namespace kimport {

enum class IssueFormat { binary, xml };

inline constexpr uint32_t kBinaryVersion = 0x20500;
inline constexpr uint32_t kXmlVersion = 0x20600;

struct IssueHeader {
    std::string title;  // UTF-8; stored in Windows-1251, at most 63 bytes
    std::string date;   // UTF-8; stored in Windows-1251, at most 30 bytes
    IssueFormat format = IssueFormat::xml;
};

// One page as a binary record; false with a reason when the page does not fit the format.
bool writeBinaryRecord(const JCData& page, std::string& out, std::string& error);
// One page as an XML element named "page" (used for pack and for XML page files).
std::string writeXmlPage(const JCData& page);
// The inflated content of an issue file.
bool buildIssueContent(const std::vector<JCData>& pages, const IssueHeader& header,
                       std::string& content, std::string& error);
// Raw deflate (no zlib or gzip wrapper) at a zlib level, best compression by default.
std::string deflateRaw(const std::string& data, int level = 9);
// The whole issue file.
bool buildIssue(const std::vector<JCData>& pages, const IssueHeader& header, std::string& packed,
                std::string& error);
// Writes bytes to a file through a temporary file beside it and a rename.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace kimport
