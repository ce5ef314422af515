/*
 * Builds issue files from pages and writes them to disk. buildIssue has buildIssueContent lay out
 * a fixed header followed by the pages, either as binary records or as one XML document, and then
 * compresses it all with deflateRaw. The binary layout is the narrower one, so writeBinaryRecord
 * refuses pages it cannot hold. Each builder works in a local buffer and hands over its result at
 * the end, so a failure leaves no partial output. writeFileAtomically is a separate step for the
 * finished bytes.
 */
#include "issue_writer.h"

#include <zlib.h>
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/base/usual.h"

namespace kimport {

namespace {

// Lowest byte first, whatever the machine's own order: 0x20605 is written as 05 06 02 00.
void putInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// Windows-1251 text in a zero-padded field of `size` bytes, keeping at least one zero; false,
// with `error` set, when the code page lacks a character of it.
bool putText(std::string& out, const std::string& utf8, size_t size, const char* what,
             std::string& error) {
    std::string text;
    if (!Usual::encode1251(utf8, text)) {
        error = std::string(what) + " has characters outside Windows-1251: " + utf8;
        return false;
    }
    // Cut after encoding, when one character is one byte, so a cut cannot split a character: a
    // 32-byte field keeps 31 of them.
    if (text.size() > size - 1) {
        text.resize(size - 1);
    }
    text.resize(size, '\0');
    out += text;
    return true;
}

// The two-character form read back by JCData::bytes2int.
std::string twoChars(int value) {
    return std::string{static_cast<char>('0' + value / 16), static_cast<char>('0' + value % 16)};
}

}  // namespace

// Appends one page to `out`, which stays untouched on false because the record grows in `r`. The
// fields have no tags or lengths, so their order and sizes are the format itself.
bool writeBinaryRecord(const JCData& page, std::string& out, std::string& error) {
    if (page.width > 255 || page.height > 255) {
        error = "the binary format holds at most 255 x 255 cells";
        return false;
    }
    // The record has twelve colour slots, and the background takes the first.
    if (page.colorCount > 11) {
        error = "the binary format holds at most 11 colours besides the background (" +
                std::to_string(page.colorCount) + " given); use --format xml";
        return false;
    }
    if (!page.solution.lineProps.empty() || !page.philDots.empty()) {
        error = "mixed lines, hidden lengths and numbered cells need --format xml";
        return false;
    }
    if (page.konkurs < 0 || page.konkurs > 127) {
        error = "contest type out of range";
        return false;
    }
    std::string r;
    r.push_back(static_cast<char>(page.difficulty & 0xFF));
    if (!putText(r, page.name, 32, "the name", error) ||
        !putText(r, page.author, 128, "the author", error)) {
        return false;
    }
    r.push_back(static_cast<char>(page.colorCount));
    // Unused slots are filled with 0 to keep the record's layout fixed.
    for (size_t i = 0; i < 12; ++i) {
        putInt32(r, i < page.colors.size() ? static_cast<uint32_t>(page.colors[i]) : 0);
    }
    r.push_back(static_cast<char>(page.konkurs));
    for (const wxPoint& c : page.ciphers) {
        // A negative coordinate is stored as 0, so it cannot be told from a real 0 afterwards.
        r.push_back(static_cast<char>(c.x < 0 ? 0 : c.x & 0xFF));
        r.push_back(static_cast<char>(c.y < 0 ? 0 : c.y & 0xFF));
    }
    for (const std::string& letter : page.letters) {
        // Two bytes 0xD0 xx are stored as xx + 0x50 (the Windows-1251 small letter).
        const uint8_t b = letter.size() == 2 ? static_cast<uint8_t>(letter[1]) + 0x50 : 0;
        // For the capital А, bytes 0xD0 0x90, this is 0x90 + 0x50 = 0xE0. An entry that is not two
        // bytes long is stored as 0.
        r.push_back(static_cast<char>(b));
    }
    // The two lowest bits are inverted: they are set when the property is absent. A page with
    // xa3aPable false, helpful true and realtime true, without trid, gives 0x01 + 0x04 = 0x05.
    uint8_t flags = 0;
    if (!page.xa3aPable) {
        flags |= 0x01;
    }
    if (!page.helpful) {
        flags |= 0x02;
    }
    if (page.realtime) {
        flags |= 0x04;
    }
    if (page.trid) {
        flags |= 0x10;
    }
    r.push_back(static_cast<char>(flags));
    r.push_back(static_cast<char>(page.width));
    r.push_back(static_cast<char>(page.height));

    // Planes: a byte per five cells in row order, never reaching into the next row. When the
    // width is not a multiple of five some cells cannot be named at all.
    const uint64_t w = page.width, cells = page.width * page.height;
    // Holds what the planes written below can express, starting as all background, for comparison
    // with the real picture.
    Grid check(w, page.height, 0);
    for (uint64_t color = 1; color <= page.colorCount; ++color) {
        // The offset advances by five through the whole picture, not row by row. With width 7,
        // offset 5 covers columns 5 and 6 of row 0, and offset 10 starts at column 3 of row 1, so
        // columns 0 to 2 of that row are out of reach.
        for (uint64_t o = 0; o < cells; o += 5) {
            const uint64_t x = o % w, y = o / w;
            uint8_t bits = 0;
            for (uint64_t k = 0; k < 5 && x + k < w; ++k) {
                if (page.picture[x + k][y] == static_cast<int32_t>(color)) {
                    // Bit k stands for column x + k: cells 0 and 2 of the group give 1 + 4 = 5.
                    bits |= static_cast<uint8_t>(1 << k);
                    check[x + k][y] = static_cast<int32_t>(color);
                }
            }
            r.push_back(static_cast<char>(bits));
        }
    }
    // Only a real loss is refused: a width of 7 passes when the unreachable cells are background.
    // A cell value outside 0 to colorCount also ends up here, as no plane records it.
    if (check != page.picture) {
        error = "the binary format cannot hold this picture (width " + std::to_string(w) +
                " is not a multiple of 5, so some cells cannot be set); use --format xml";
        return false;
    }
    out += r;
    return true;
}

// Gives one page element without an XML declaration or line breaks between elements;
// buildIssueContent supplies the declaration and the enclosing element.
std::string writeXmlPage(const JCData& page) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("page");
    node.append_attribute("difficult") = page.difficulty;
    node.append_attribute("name") = page.name.c_str();
    node.append_attribute("author") = page.author.c_str();
    node.append_attribute("usedcolcount") = static_cast<unsigned long long>(page.colorCount);
    std::string colors;
    // The values are decimal and joined by "-", background first: white and black give
    // "16777215-0".
    for (size_t i = 0; i < page.colors.size(); ++i) {
        if (i > 0) {
            colors += '-';
        }
        colors += std::to_string(page.colors[i]);
    }
    node.append_attribute("usedcolors") = colors.c_str();
    node.append_attribute("konkurs") = page.konkurs;
    std::string ciphers;
    for (const wxPoint& c : page.ciphers) {
        // The list ends at the first pair that does not fit twoChars, so later pairs are dropped
        // even if they are valid.
        if (c.x < 0 || c.y < 0 || c.x > 255 || c.y > 255) {
            break;
        }
        ciphers += twoChars(c.x) + twoChars(c.y);
    }
    if (!ciphers.empty()) {
        node.append_attribute("ciphers") = ciphers.c_str();
    }
    std::string letters;
    for (const std::string& l : page.letters) {
        letters += l;
    }
    // Eight bytes means, for example, four two-byte Cyrillic letters; with any other total the
    // attribute is left out.
    if (letters.size() == 8) {
        node.append_attribute("letters") = letters.c_str();
    }
    node.append_attribute("Xa3aPable") = page.xa3aPable ? 1 : 0;
    node.append_attribute("helpful") = page.helpful ? 1 : 0;
    node.append_attribute("realtime") = page.realtime ? 1 : 0;
    node.append_attribute("trid") = page.trid ? 1 : 0;
    node.append_attribute("sizex") = static_cast<unsigned long long>(page.width);
    node.append_attribute("sizey") = static_cast<unsigned long long>(page.height);
    for (const JCDo::LineProps& p : page.solution.lineProps) {
        pugi::xml_node line = node.append_child("line");
        line.append_attribute("number") = p.number;
        line.append_attribute("dest") = p.dest;
        line.append_attribute("mixed") = p.mixed;
        std::string aster;
        for (int32_t a : p.aster) {
            aster += twoChars(a);
        }
        if (!aster.empty()) {
            line.append_attribute("aster") = aster.c_str();
        }
    }
    for (const JCData::PhilDot& d : page.philDots) {
        pugi::xml_node phil = node.append_child("phil");
        phil.append_attribute("x") = d.x;
        phil.append_attribute("y") = d.y;
        phil.append_attribute("number") = d.number;
    }
    std::string grid;
    grid.reserve(page.width * page.height);
    // One character per cell, row by row from y = 0, with no separators, so a reader needs sizex
    // and sizey to split the text.
    for (uint64_t y = 0; y < page.height; ++y) {
        for (uint64_t x = 0; x < page.width; ++x) {
            grid.push_back(static_cast<char>('0' + page.getIOField(x, y)));
        }
    }
    node.append_child(pugi::node_pcdata).set_value(grid.c_str());
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

bool buildIssueContent(const std::vector<JCData>& pages, const IssueHeader& header,
                       std::string& content, std::string& error) {
    if (pages.empty()) {
        error = "no pages";
        return false;
    }
    const bool binary = header.format == IssueFormat::binary;
    if (binary && pages.size() > 255) {
        error = "the binary format holds at most 255 pages";
        return false;
    }
    std::string c;
    // The header comes to 128 bytes: 4 for the version, 12 zeros, 64 for the title, 31 for the
    // date, 16 zeros and 1 for the page count.
    putInt32(c, binary ? kBinaryVersion : kXmlVersion);
    for (int i = 0; i < 3; ++i) {
        putInt32(c, 0);
    }
    if (!putText(c, header.title, 64, "the title", error) ||
        !putText(c, header.date, 31, "the date", error)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        putInt32(c, 0);
    }
    // The count has a single byte. Binary issues above 255 pages were refused earlier; an XML
    // issue with 300 pages stores 255 here and still writes all its page elements.
    c.push_back(static_cast<char>(std::min<size_t>(pages.size(), 255)));
    if (binary) {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!writeBinaryRecord(pages[i], c, error)) {
                error = "page " + std::to_string(i + 1) + ": " + error;
                return false;
            }
        }
    } else {
        c += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n";
        for (const JCData& page : pages) {
            c += writeXmlPage(page);
            c += "\n";
        }
        c += "</pages>\n";
    }
    content = std::move(c);
    return true;
}

std::string deflateRaw(const std::string& data, int level) {
    z_stream zs{};
    // Negative window bits make zlib write a raw deflate stream, with no zlib header or checksum,
    // over a 32 KB window.
    deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound depends on the settings made by deflateInit2, so it has to follow it. Room for
    // the bound lets the single Z_FINISH call below complete; the string is then cut to the bytes
    // produced.
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

bool buildIssue(const std::vector<JCData>& pages, const IssueHeader& header, std::string& packed,
                std::string& error) {
    std::string content;
    if (!buildIssueContent(pages, header, content, error)) {
        return false;
    }
    packed = deflateRaw(content);
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The temporary file lies beside the
        // target, which keeps the rename within one folder, and the target is not touched until
        // all bytes are written.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing first brings buffered write errors out, so the one test below covers opening,
        // writing and flushing.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace kimport
