/*
 * Gets one page out of a puzzle file and builds a linked-number page from it. readPicturePage
 * splits its argument into a file and a page number, then sends .znum files to readIssuePage and
 * other sources through kimport::importSource. readIssuePage inflates the file, reads the version
 * from the header and takes the binary or the XML route by it. linkPage joins a picture page with
 * the numbers of a JCPhilMaker::Result, which must cover a grid of the same size.
 */
#include "link_maker.h"

#include <pugixml.hpp>
#include <vector>

#include "import_common.h"
#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/usual.h"
#include "platform/base/whole_file.h"
#include "puzzle_import.h"

namespace linkmaker {

namespace {

constexpr size_t kHeaderSize = 128;
// Nonzero versions below 0x20600 are read as binary records, 0x20600 to 0x20605 as XML, and higher
// ones are refused.
constexpr uint32_t kFirstXmlVersion = 0x20600;
constexpr uint32_t kLastKnownVersion = 0x20605;
// As the app: no issue file is read beyond this.
constexpr size_t kMaxIssueFile = size_t{64} << 20;

// Page `index` (from 1) of an issue file, read as the app reads it but left unprepared.
bool readIssuePage(const std::string& file, size_t index, JCData& page, std::string& error) {
    std::string packed;
    const WholeFile::Result read = WholeFile::read(file, kMaxIssueFile, packed);
    if (read != WholeFile::Result::Ok) {
        error = kimport::fileProblem(file, read);
        return false;
    }
    std::string content;
    // Content of exactly 128 bytes is refused too, so there is at least one byte of body after the
    // header.
    if (!gzinflate(content, packed) || content.size() <= kHeaderSize) {
        error = file + ": not a readable issue file";
        return false;
    }
    MemoryInStream stream(content.data(), content.size());
    const auto version = static_cast<uint32_t>(JCNumber::sget4(stream));
    if (version == 0 || version > kLastKnownVersion) {
        error = file + ": not a readable issue file";
        return false;
    }
    // The last header byte is the page count; the cast keeps counts above 127 from turning
    // negative where char is signed.
    const auto pageCount = static_cast<unsigned char>(content[kHeaderSize - 1]);
    if (version < kFirstXmlVersion) {
        if (index > pageCount) {
            error = file + ": has no page " + std::to_string(index);
            return false;
        }
        MemoryInStream records(content.data() + kHeaderSize, content.size() - kHeaderSize);
        // Records are read one after another from the same stream, so page 3 is reached by loading
        // pages 1 and 2 first, and a bad earlier record fails the whole request.
        for (size_t i = 1; i <= index; ++i) {
            page = JCData();
            if (!page.load(records, static_cast<int>(i))) {
                error = file + ": page " + std::to_string(i) + " cannot be read";
                return false;
            }
        }
        return true;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(content.data() + kHeaderSize, content.size() - kHeaderSize)) {
        error = file + ": not a readable issue file";
        return false;
    }
    size_t i = 0;
    for (pugi::xml_node node : doc.document_element().children()) {
        // Text and comment nodes do not count as pages: for them || stops before ++i is reached.
        if (node.type() != pugi::node_element || ++i != index) {
            continue;
        }
        page = JCData();
        if (!page.loadXml(node, static_cast<int>(i))) {
            error = file + ": page " + std::to_string(i) + " cannot be read";
            return false;
        }
        return true;
    }
    error = file + ": has no page " + std::to_string(index);
    return false;
}

}  // namespace

bool readPicturePage(const std::string& argument, JCData& page, std::string& error) {
    std::string file = argument;
    size_t index = 1;
    const size_t colon = argument.rfind(':');
    // Only digits after the last colon make a page number: "a.znum:3" means page 3, while
    // "C:\a.znum" stays whole and means page 1.
    if (colon != std::string::npos && colon + 1 < argument.size() &&
        argument.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        file = argument.substr(0, colon);
        index = static_cast<size_t>(Usual::str2long(argument.substr(colon + 1)));
        if (index == 0) {
            error = argument + ": pages are counted from 1";
            return false;
        }
    }
    if (kimport::endsWith(file, ".znum")) {
        return readIssuePage(file, index, page, error);
    }
    std::vector<JCData> pages;
    if (!kimport::importSource(file, pages, error)) {
        return false;
    }
    if (index > pages.size()) {
        error = file + ": has no page " + std::to_string(index);
        return false;
    }
    page = std::move(pages[index - 1]);
    return true;
}

JCData linkPage(const JCData& picture, const JCPhilMaker::Result& made) {
    JCData page;
    page.width = picture.width;
    page.height = picture.height;
    page.colorCount = picture.colorCount;
    page.colors = picture.colors;
    page.picture = picture.picture;
    page.picture.resize(page.width, page.height);
    page.name = picture.name;
    page.author = picture.author;
    page.difficulty = picture.difficulty;
    page.helpful = true;
    // The numbers are indexed by x first, so the dots are listed by rising x, then rising y; 0
    // marks a cell without a number.
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            const int32_t n = made.numbers[x][y];
            if (n != 0) {
                page.philDots.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), n});
            }
        }
    }
    if (!made.unique) {
        page.author += page.author.empty() ? kMayHaveMore : std::string("; ") + kMayHaveMore;
    }
    return page;
}

}  // namespace linkmaker
