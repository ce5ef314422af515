#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Texts from files and the site are kept to a known length, so that one huge name cannot take
// the memory of the screens that lay it out.
class TextCut {
  public:
    TextCut() = delete;

    // The first `maxChars` characters of a UTF-8 text (a character is a byte that is not a
    // continuation byte, with the continuation bytes after it); the whole text when it is
    // not longer.
    static std::string prefix(std::string_view text, size_t maxChars) {
        size_t chars = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars) {
                return std::string(text.substr(0, i));
            }
        }
        return std::string(text);
    }
};
