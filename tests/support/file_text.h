#pragma once
// The whole of a file as bytes, for tests that check what was written: empty when the file is
// missing or cannot be read.
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_support
