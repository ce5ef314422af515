// Reply headers from the site: the announced file name is always a quote-free part of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/http_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string headers(reinterpret_cast<const char*>(data), size);
    std::string name = httpAnnouncedFileName(headers);
    if (name.find('"') != std::string::npos || name.size() > headers.size() ||
        (!name.empty() && headers.find("filename=\"" + name) == std::string::npos)) {
        abort();
    }
    return 0;
}
