#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text conversions between Windows-1251, UTF-8 and code points, and small text helpers.
// Only static members; there are no instances.
class Usual {
  public:
    Usual() = delete;

    // Code point of every Windows-1251 byte; the undefined byte 0x98 maps to U+FFFD.
    static const uint16_t cp1251_unicode[256];

    static bool isRusLetter(uint32_t c);
    static uint32_t upperRus(uint32_t c);
    static std::vector<std::string> split(std::string text, char separator);
    static long str2long(std::string text);
    static std::string long2str(unsigned long value);
    // Bytes up to the first zero are decoded; `text` must be zero-terminated.
    static std::string from1251(const char* text);
    // Decodes the bytes text[0..length), stopping at the first zero byte.
    static std::string from1251(const char* text, size_t length);
    // One character of a UTF-8 text: its code point and its length in bytes. A byte that does
    // not begin a well-formed sequence is a character of its own, U+FFFD, one byte long. Every
    // decode, count and cut of text goes through this, so they all agree on bad bytes.
    struct Char {
        uint32_t code;
        size_t size;
    };
    // The character that starts at byte `pos` (< text.size()).
    static Char charAt(std::string_view text, size_t pos);
    static std::vector<uint32_t> str2unicode(std::string text);
    // The byte of the code point, or its low seven bits when the code page lacks it.
    static uint8_t uChar2cp1251(uint32_t c);
    // Writes one byte per character and a terminating zero; `out` must have room for them.
    // Lossy like uChar2cp1251: text that is sent or saved goes through encode1251 instead.
    static void to1251(std::string text, char* out);
    static std::string to1251string(std::string text);
    // True when every character of the text has a byte of its own in Windows-1251. The zero
    // character (it ends the code page's texts) and U+FFFD (what broken UTF-8 decodes to) do
    // not count as such.
    static bool fits1251(const std::string& text);
    // The text in Windows-1251, of any length; false, with `out` emptied, when it does not fit.
    static bool encode1251(const std::string& text, std::string& out);
    static std::string uChar2string(uint32_t c);
    static std::string uStringReplaceChar(uint32_t from, uint32_t to, std::string text);
    static unsigned uStrlen(std::string text);
    static void string2array3(const char* text, unsigned long numbers[3]);
    static std::string str2Uppercase(std::string text);
};
