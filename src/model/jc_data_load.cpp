// Filling a page from a binary page record or an XML page element.
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <istream>
#include <string_view>

#include "model/grid_text.h"
#include "model/jc_data.h"
#include "platform/base/text_cut.h"
#include "platform/base/usual.h"

namespace {

int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// Reads up to `size` bytes; the bytes the stream lacks are zeros. Returns false when short.
bool readBytes(std::istream& in, uint8_t* out, size_t size) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got < size) {
        std::memset(out + got, 0, size - got);
        return false;
    }
    return true;
}

// Eight cell bytes as one word, in memory order whatever the machine's byte order.
uint64_t cellWord(const std::array<uint8_t, 8>& bytes) {
    uint64_t word;
    std::memcpy(&word, bytes.data(), sizeof word);
    return word;
}

// For each five-bit plane byte, the eight cell bytes from its first cell: 0xFF where the bit is
// set.
const std::array<uint64_t, 32> kCellMasks = [] {
    std::array<uint64_t, 32> masks{};
    for (unsigned bits = 0; bits < 32; ++bits) {
        std::array<uint8_t, 8> bytes{};
        for (unsigned k = 0; k < 5; ++k) {
            bytes[k] = ((bits >> k) & 1) != 0 ? 0xFF : 0;
        }
        masks[bits] = cellWord(bytes);
    }
    return masks;
}();

// The page attributes, looked up in one pass over the element: an attribute given twice counts
// as its first occurrence, like a lookup by name.
enum PageAttribute {
    kDifficult,
    kName,
    kAuthor,
    kUsedColCount,
    kUsedColors,
    kKonkurs,
    kCiphers,
    kLetters,
    kXa3aPable,
    kHelpful,
    kRealtime,
    kTrid,
    kSizeX,
    kSizeY,
    kAttributeCount
};

constexpr const char* kAttributeNames[kAttributeCount] = {
    "difficult", "name",      "author",  "usedcolcount", "usedcolors", "konkurs", "ciphers",
    "letters",   "Xa3aPable", "helpful", "realtime",     "trid",       "sizex",   "sizey"};

class PageAttributes {
  public:
    explicit PageAttributes(const pugi::xml_node& node) {
        // Files list the attributes in the usual order, so the one after the last match is
        // tried first.
        size_t next = 0;
        for (pugi::xml_attribute attribute : node.attributes()) {
            const char* attributeName = attribute.name();
            for (size_t tried = 0; tried < kAttributeCount; ++tried) {
                const size_t i = (next + tried) % kAttributeCount;
                if (std::strcmp(attributeName, kAttributeNames[i]) == 0) {
                    if (!values_[i]) {
                        values_[i] = attribute;
                    }
                    next = i + 1;
                    break;
                }
            }
        }
    }
    // An attribute the page lacks gives the empty attribute, which reads as the default.
    pugi::xml_attribute operator[](PageAttribute which) const { return values_[which]; }

  private:
    pugi::xml_attribute values_[kAttributeCount];
};

}  // namespace

int JCData::bytes2int(const std::string& text) {
    std::string t = text;
    while (t.size() < 2) {
        t.insert(t.begin(), '0');
    }
    const int k0 = static_cast<unsigned char>(t[0]);
    const int k1 = static_cast<unsigned char>(t[1]);
    return 16 * (k0 - 48) + (k1 - 48);
}

bool JCData::load(std::istream& in, int pageNumber) {
    number = pageNumber;
    uint8_t h[kRecordHeader];
    bool whole = readBytes(in, h, sizeof h);

    difficulty = h[0];
    name = Usual::from1251(reinterpret_cast<const char*>(h + 1), 32);
    author = Usual::from1251(reinterpret_cast<const char*>(h + 33), 128);
    colorCount = h[161];
    for (int i = 0; i < 12; ++i) {
        colors.push_back(readInt32(h + 162 + 4 * i));
    }
    konkurs = h[210] > 127 ? 0 : h[210];
    for (int i = 0; i < 5; ++i) {
        ciphers[i] = wxPoint{h[211 + 2 * i], h[212 + 2 * i]};
    }
    for (int i = 0; i < 4; ++i) {
        const char letter[2] = {static_cast<char>(0xD0), static_cast<char>(h[221 + i] - 0x50)};
        letters[i].assign(letter, 2);
    }
    const uint8_t flags = h[225];
    xa3aPable = (flags & 0x01) == 0;
    helpful = (flags & 0x02) == 0;
    if ((flags & 0x0C) == 0x04) {
        realtime = true;
        xa3aPable = false;
    }
    trid = (flags & 0x10) != 0;
    width = h[226];
    height = h[227];

    const uint64_t cells = width * height;
    const uint64_t planeBytes = (cells + 4) / 5;
    if (planeBytes == 0 || colorCount == 0) {
        picture.assign(width, height, 0);
        return whole;
    }
    // The planes are decoded into row-major bytes, written in order, and the picture is then
    // filled from them block by block; setting picture cells bit by bit would write across
    // its columns. One plane is read at a time, so that a record cut short never costs more
    // than its own bytes.
    std::vector<uint8_t> plane(planeBytes);
    // Eight bytes are written per plane byte; the tail gives the last one room.
    std::vector<uint8_t> rows(cells + 8, 0);
    for (uint64_t color = 1; color <= colorCount && whole; ++color) {
        whole = readBytes(in, plane.data(), plane.size());
        const uint8_t* p = plane.data();
        std::array<uint8_t, 8> colorCells;
        colorCells.fill(static_cast<uint8_t>(color));
        const uint64_t colorBytes = cellWord(colorCells);
        // The cell offset o is y * width + x; x follows it without a division per byte.
        uint64_t x = 0;
        for (uint64_t o = 0; o < cells; o += 5) {
            unsigned bits = *p++ & 0x1Fu;  // five cells per byte
            // Bits past the end of the row are ignored too.
            if (width - x < 5) {
                bits &= (1u << (width - x)) - 1;
            }
            // The five cells at o take the colour where their bit is set, without a branch
            // per bit (the bits of a picture are noise to a branch predictor).
            const uint64_t mask = kCellMasks[bits];
            uint64_t eight;
            std::memcpy(&eight, &rows[o], 8);
            eight = (eight & ~mask) | (colorBytes & mask);
            std::memcpy(&rows[o], &eight, 8);
            x += 5;
            while (x >= width) {
                x -= width;
            }
        }
    }
    picture.assignForOverwrite(width, height);
    readGridBytes(picture, rows.data());
    return whole;
}

bool JCData::loadXml(const pugi::xml_node& node, int pageNumber) {
    number = pageNumber;
    const PageAttributes a(node);
    difficulty = a[kDifficult].as_int(0);
    name = TextCut::prefix(a[kName].as_string(), kMaxNameChars);
    author = TextCut::prefix(a[kAuthor].as_string(), kMaxAuthorChars);
    const int count = a[kUsedColCount].as_int(0);
    // The values between the "-" separators, as Usual::split gives them (no element after a
    // final separator), each read like Usual::str2long, without building the pieces.
    // Entries past the largest colour count name no colour and are not kept.
    const char* table = a[kUsedColors].as_string();
    for (const char* p = table; *p != 0 && colors.size() <= kMaxXmlColors;) {
        const char* end = std::strchr(p, '-');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        colors.push_back(Usual::str2long(std::string(p, length)));
        if (end == nullptr) {
            break;
        }
        p = end + 1;
    }
    konkurs = std::max(0, a[kKonkurs].as_int(0));

    const std::string_view cipherText = a[kCiphers].as_string();
    for (size_t i = 0; i < ciphers.size(); ++i) {
        if (cipherText.size() < 4 * i + 4) {
            ciphers[i] = wxPoint{-1, -1};
        } else {
            ciphers[i] = wxPoint{bytes2int(std::string(cipherText.substr(4 * i, 2))),
                                 bytes2int(std::string(cipherText.substr(4 * i + 2, 2)))};
        }
    }
    const std::string_view letterText = a[kLetters].as_string();
    if (letterText.size() > 7) {
        for (size_t i = 0; i < letters.size(); ++i) {
            letters[i] = std::string(letterText.substr(2 * i, 2));
        }
    }
    xa3aPable = a[kXa3aPable].as_int(0) == 1;
    helpful = a[kHelpful].as_int(0) == 1;
    realtime = a[kRealtime].as_int(0) == 1;
    if (realtime) {
        xa3aPable = false;
    }
    trid = a[kTrid].as_int(0) == 1;
    const int sizeX = a[kSizeX].as_int(0);
    const int sizeY = a[kSizeY].as_int(0);

    // Sizes and colour counts a page cannot have leave an empty page that is not used.
    if (sizeX < 0 || sizeY < 0 || static_cast<uint64_t>(sizeX) > kMaxXmlSide ||
        static_cast<uint64_t>(sizeY) > kMaxXmlSide || count < 0 ||
        static_cast<uint64_t>(count) > kMaxXmlColors) {
        return false;
    }
    width = static_cast<uint64_t>(sizeX);
    height = static_cast<uint64_t>(sizeY);
    colorCount = static_cast<uint64_t>(count);
    if (width * height > kMaxPageCells) {
        return false;
    }

    for (pugi::xml_node line = node.child("line"); line; line = line.next_sibling("line")) {
        JCDo::LineProps props;
        props.number = line.attribute("number").as_int(0);
        props.dest = line.attribute("dest").as_int(0);
        props.mixed = line.attribute("mixed").as_int(0);
        // A line has at most kMaxXmlSide positions; entries past them name no block.
        std::string_view aster = line.attribute("aster").as_string();
        aster = aster.substr(0, std::min<size_t>(aster.size(), 2 * kMaxXmlSide));
        for (size_t j = 0; j + 1 < aster.size(); j += 2) {
            props.aster.push_back(bytes2int(std::string(aster.substr(j, 2))));
        }
        if (aster.size() % 2 == 1) {
            props.aster.push_back(bytes2int(std::string(aster.substr(aster.size() - 1))));
        }
        solution.lineProps.push_back(std::move(props));
    }
    for (pugi::xml_node phil = node.child("phil"); phil; phil = phil.next_sibling("phil")) {
        const int x = phil.attribute("x").as_int(0);
        const int y = phil.attribute("y").as_int(0);
        const int n = phil.attribute("number").as_int(0);
        // A numbered cell outside the page is dropped: nothing may write outside the grid.
        if (n == 0 || x < 0 || y < 0 || static_cast<uint64_t>(x) >= width ||
            static_cast<uint64_t>(y) >= height) {
            continue;
        }
        philDots.push_back(PhilDot{x, y, n});
    }

    const uint64_t cells = width * height;
    if (cells == 0) {
        picture.assign(width, height, 0);
        return true;
    }
    const char* text = node.text().get();
    if (std::strlen(text) < cells) {
        picture.assign(width, height, 0);
        return false;
    }
    picture.assignForOverwrite(width, height);
    readGridText(picture, text, static_cast<uint32_t>(colorCount));
    return true;
}
