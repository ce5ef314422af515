/*
 * Converts text between Windows-1251 bytes, UTF-8 and code points, and holds small number and
 * string helpers. UTF-8 is decoded through charAt, which moves at least one byte on even over bad
 * input, so the loops built on it end. Encoding looks characters up in a sorted copy of the
 * table's upper half. It has two paths: a lossy one (uChar2cp1251, to1251, to1251string) that puts
 * some byte for every character, and a strict one (byteOf, fits1251, encode1251) that refuses
 * instead.
 */
#include "platform/base/usual.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

// Indexed by the byte itself. Below 0x80 each entry equals its index, which is why the conversions
// skip the table there.
const uint16_t Usual::cp1251_unicode[256] = {
    0x0000,
    0x0001,
    0x0002,
    0x0003,
    0x0004,
    0x0005,
    0x0006,
    0x0007,
    0x0008,
    0x0009,
    0x000A,
    0x000B,
    0x000C,
    0x000D,
    0x000E,
    0x000F,
    0x0010,
    0x0011,
    0x0012,
    0x0013,
    0x0014,
    0x0015,
    0x0016,
    0x0017,
    0x0018,
    0x0019,
    0x001A,
    0x001B,
    0x001C,
    0x001D,
    0x001E,
    0x001F,
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x007F,
    // 0x80
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,
    // 0x90
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0xFFFD,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,
    // 0xA0
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,
    // 0xB0
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,
    // 0xC0 to 0xFF: А to я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
};

namespace {

// Appends the UTF-8 form of c; values that are no code point are skipped.
void appendUtf8(std::string& out, uint32_t c) {
    // The unchecked append below tests nothing, so surrogates and values above U+10FFFF have to be
    // stopped here.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return;
    }
    utf8::unchecked::append(c, std::back_inserter(out));
}

// The upper half of the code page by code point, made once: every encode looks a character up
// here instead of walking the table. The code points of that half are all different, so the
// first match of the table and this lookup agree.
struct UpperHalf {
    std::array<std::pair<uint32_t, uint8_t>, 128> byCode{};
    UpperHalf() {
        for (int i = 0x80; i < 256; ++i) {
            byCode[static_cast<size_t>(i - 0x80)] = {Usual::cp1251_unicode[i],
                                                     static_cast<uint8_t>(i)};
        }
        // Pairs compare by code point first, which is the order the binary search in find relies
        // on.
        std::sort(byCode.begin(), byCode.end());
    }
    // The byte of a code point from U+0080 up; false when the code page lacks it.
    bool find(uint32_t c, uint8_t& byte) const {
        // Byte 0 is the lowest possible second member, so the search cannot step past the pair for
        // c: 0x0410 lands on {0x0410, 0xC0}.
        auto it =
            std::lower_bound(byCode.begin(), byCode.end(), std::pair<uint32_t, uint8_t>{c, 0});
        if (it == byCode.end() || it->first != c) {
            return false;
        }
        byte = it->second;
        return true;
    }
};

const UpperHalf& upperHalf() {
    // Built at the first call; the language makes that initialisation thread-safe.
    static const UpperHalf half;
    return half;
}

// The byte of c in the code page; false when there is none, or c is zero or U+FFFD.
bool byteOf(uint32_t c, uint8_t& byte) {
    // The table holds U+FFFD at 0x98, so without this test a broken byte of UTF-8 would be encoded
    // as 0x98 instead of refused.
    if (c == 0 || c == 0xFFFD) {
        return false;
    }
    if (c < 0x80) {
        byte = static_cast<uint8_t>(c);
        return true;
    }
    return upperHalf().find(c, byte);
}

}  // namespace

bool Usual::isRusLetter(uint32_t c) {
    // Ё and ё lie outside the unbroken run from А to я, hence the two separate comparisons.
    return c == 0x0401 || (c >= 0x0410 && c <= 0x044F) || c == 0x0451;
}

// In the run from а to я the capital is 32 lower: 0x0430 gives 0x0410. The pair ё and Ё is 80
// apart and handled by itself. Other characters, Latin letters among them, come back unchanged.
uint32_t Usual::upperRus(uint32_t c) {
    if (c >= 0x0430 && c <= 0x044F) {
        return c - 32;
    }
    if (c == 0x0451) {
        return 0x0401;
    }
    return c;
}

// Empty parts between separators are kept, but a separator at the end adds none: "a,,b," gives
// "a", "" and "b". An empty text gives no parts.
std::vector<std::string> Usual::split(std::string text, char separator) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = text.find(separator, pos);
        if (next == std::string::npos) {
            parts.push_back(text.substr(pos));
            break;
        }
        parts.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return parts;
}

long Usual::str2long(std::string text) {
    // Like atol, but without undefined behaviour on overflow: the value saturates.
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    unsigned long long value = 0;
    // The magnitude of the smallest long (2^63 here, 2^31 where long has 32 bits).
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long>::max()) + 1;
    while (*p >= '0' && *p <= '9') {
        if (value < limit) {
            value = value * 10 + static_cast<unsigned>(*p - '0');
        }
        ++p;
    }
    if (negative) {
        // The negation is reached just for a value below limit, which a long can hold; the
        // smallest long itself is returned as a constant.
        return value >= limit ? std::numeric_limits<long>::min() : -static_cast<long>(value);
    }
    return value >= limit ? std::numeric_limits<long>::max() : static_cast<long>(value);
}

// The value is printed as signed, so a negative long handed in keeps its sign: -5 gives "-5".
std::string Usual::long2str(unsigned long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(value));
    return buffer;
}

std::string Usual::from1251(const char* text) {
    return from1251(text, std::strlen(text));
}

std::string Usual::from1251(const char* text, size_t length) {
    const void* zero = std::memchr(text, 0, length);
    if (zero != nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(zero) - text);
    }
    std::string out;
    // One byte out for each byte in is a lower bound, as Cyrillic letters take two bytes in UTF-8;
    // out may still grow.
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);  // the same in both encodings
        } else {
            appendUtf8(out, cp1251_unicode[byte]);
        }
    }
    return out;
}

Usual::Char Usual::charAt(std::string_view text, size_t pos) {
    auto it = text.begin() + static_cast<std::ptrdiff_t>(pos);
    const auto start = it;
    uint32_t code = 0;
    // On failure the place where the iterator stopped is ignored and one byte is taken, so a
    // sequence cut short after E2 82 gives two characters. A real U+FFFD in the text has size 3,
    // which tells it from a bad byte.
    if (utf8::internal::validate_next(it, text.end(), code) != utf8::internal::UTF8_OK) {
        return {0xFFFD, 1};
    }
    return {code, static_cast<size_t>(it - start)};
}

std::vector<uint32_t> Usual::str2unicode(std::string text) {
    std::vector<uint32_t> out;
    // A character takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Char c = charAt(text, pos);
        out.push_back(c.code);
        pos += c.size;
    }
    return out;
}

uint8_t Usual::uChar2cp1251(uint32_t c) {
    if (c < 0x80) {
        return static_cast<uint8_t>(c);
    }
    uint8_t byte = 0;
    // The low seven bits can be zero: U+0100, which the page lacks, gives byte 0. U+FFFD is found
    // in the table and gives 0x98.
    return upperHalf().find(c, byte) ? byte : static_cast<uint8_t>(c & 0x7F);
}

void Usual::to1251(std::string text, char* out) {
    // One byte is written per character as uStrlen counts them, so uStrlen(text) + 1 bytes of room
    // are enough.
    for (uint32_t c : str2unicode(std::move(text))) {
        *out++ = static_cast<char>(uChar2cp1251(c));
    }
    *out = 0;
}

// Gives what a zero-terminated buffer of kBuffer bytes would hold: at most 4095 characters, ending
// before the first zero byte.
std::string Usual::to1251string(std::string text) {
    static constexpr size_t kBuffer = 4096;
    std::vector<uint32_t> chars = str2unicode(std::move(text));
    if (chars.size() > kBuffer - 1) {
        chars.resize(kBuffer - 1);
    }
    std::string out;
    out.reserve(chars.size());
    for (uint32_t c : chars) {
        uint8_t b = uChar2cp1251(c);
        // Besides a zero character in the text, a character the page lacks can end up as zero here
        // and end the result.
        if (b == 0) {
            break;
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The same test as encode1251 without building the bytes; it stops at the first character that
// does not fit. An empty text fits.
bool Usual::fits1251(const std::string& text) {
    uint8_t byte = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Char c = charAt(text, pos);
        if (!byteOf(c.code, byte)) {
            return false;
        }
        pos += c.size;
    }
    return true;
}

bool Usual::encode1251(const std::string& text, std::string& out) {
    // text is read after this, so out must be a different string from text.
    out.clear();
    out.reserve(text.size());
    for (uint32_t c : str2unicode(text)) {
        uint8_t byte = 0;
        if (!byteOf(c, byte)) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

// The result is empty for a value that is no code point.
std::string Usual::uChar2string(uint32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::string Usual::uStringReplaceChar(uint32_t from, uint32_t to, std::string text) {
    std::string out;
    out.reserve(text.size());
    for (uint32_t c : str2unicode(std::move(text))) {
        if (c == from) {
            // The replacement goes in as one byte, so `to` has to be ASCII for the result to stay
            // UTF-8; `from` may be any code point. Bad bytes are written back as U+FFFD, three
            // bytes each.
            out.push_back(static_cast<char>(to));
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

unsigned Usual::uStrlen(std::string text) {
    unsigned count = 0;
    for (size_t pos = 0; pos < text.size(); pos += charAt(text, pos).size) {
        ++count;
    }
    return count;
}

// Each character that is not a digit ends a number, and the third end stops the scan: "12.5.7"
// gives 12, 5, 7, while "1..2" gives 1, 0, 2. Numbers not reached stay 0.
void Usual::string2array3(const char* text, unsigned long numbers[3]) {
    numbers[0] = numbers[1] = numbers[2] = 0;
    int i = 0;
    for (const char* p = text; *p != 0 && i < 3; ++p) {
        if (*p >= '0' && *p <= '9') {
            numbers[i] = numbers[i] * 10 + static_cast<unsigned long>(*p - '0');
        } else {
            ++i;
        }
    }
}

// Only Russian letters change, as in upperRus; bad bytes come out as U+FFFD, so the result can be
// longer than the text.
std::string Usual::str2Uppercase(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (uint32_t c : str2unicode(std::move(text))) {
        appendUtf8(out, upperRus(c));
    }
    return out;
}
