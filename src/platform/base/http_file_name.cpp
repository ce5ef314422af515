/*
 * Searches the whole header text for the exact, case-sensitive marker, so a name sent without
 * quotes or as `filename*=` gives an empty result.
 */
#include "platform/base/http_file_name.h"

#include <string_view>

std::string httpAnnouncedFileName(const std::string& headers) {
    static constexpr std::string_view kKey = "filename=\"";
    size_t at = headers.find(kKey);
    if (at == std::string::npos) {
        return {};
    }
    size_t begin = at + kKey.size();
    size_t end = headers.find('"', begin);
    return headers.substr(begin, end == std::string::npos ? end : end - begin);
}
