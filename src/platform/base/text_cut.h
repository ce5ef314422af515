#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/usual.h"

// Texts from files and the site are kept to a known length, so that one huge name cannot take
// the memory of the screens that lay it out.
class TextCut {
  public:
    TextCut() = delete;

    // The first `maxChars` characters of a UTF-8 text, characters counted as Usual counts them
    // (a byte that is not well-formed UTF-8 is one character); the whole text when it is not
    // longer.
    static std::string prefix(std::string_view text, size_t maxChars) {
        size_t pos = 0;
        for (size_t chars = 0; pos < text.size() && chars < maxChars; ++chars) {
            pos += Usual::charAt(text, pos).size;
        }
        return std::string(text.substr(0, pos));
    }

    // The longest start of the text that is at most `maxBytes` long and ends between two
    // characters.
    static std::string bytePrefix(std::string_view text, size_t maxBytes) {
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t next = pos + Usual::charAt(text, pos).size;
            if (next > maxBytes) {
                break;
            }
            pos = next;
        }
        return std::string(text.substr(0, pos));
    }
};
