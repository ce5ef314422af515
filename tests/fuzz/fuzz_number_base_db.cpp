// Arbitrary bytes as "numbers.db": the register starts, reads what rows it can and goes on in
// memory when the file is no database. Every registered number is positive.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/platform_data_path.h"

namespace {

const std::string& filesDirectory() {
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz_number_base_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        Environment::current().data.set(pattern);
        return pattern;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = filesDirectory();
    for (const char* name : {"numbers.db-journal", "numbers.db-wal", "numbers.db-shm"}) {
        std::remove((dir + "/" + name).c_str());
    }
    std::ofstream(dir + "/numbers.db", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    zzNumberBase::reset();
    zzNumberBase& base = zzNumberBase::instance();
    if (!base.getFilesList().empty()) {
        std::abort();  // no issue file is on disk
    }
    base.insert(5, "1-1-5", "O'Brien", "01.01.01");
    base.setDeleted(5);
    if (base.isExistsInBase(5) || base.isExistsInBase(0)) {
        std::abort();
    }
    zzNumberBase::reset();
    return 0;
}
