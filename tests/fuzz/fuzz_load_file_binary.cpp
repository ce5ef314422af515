// An issue file whose pages are binary page records, opened from its inflated content.
#include "load_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzIssueContent(0x00020500, data, size);
    return 0;
}
