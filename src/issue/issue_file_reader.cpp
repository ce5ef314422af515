// Reading an issue file: inflate, check the version, read the header and every page.
#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/usual.h"
#include "platform/base/whole_file.h"

namespace {

constexpr uint64_t kFirstXmlVersion = 0x20600;
constexpr uint64_t kLastKnownVersion = 0x20605;
constexpr size_t kHeaderSize = 128;
constexpr size_t kKeptInflateBlock = size_t{8} << 20;

// The nodes and attributes pugixml would make of the text, counted before it makes them.
size_t markupCount(const char* text, size_t size) {
    return static_cast<size_t>(std::count(text, text + size, '<')) +
           static_cast<size_t>(std::count(text, text + size, '='));
}

// Adds a page's cells to the total; false once the total is beyond the budget.
bool withinCells(uint64_t& total, const JCData& page) {
    total += page.width * page.height;
    return total <= JCNumber::kMaxCells;
}

// What the user is told when page `number` is beyond a size limit; empty for other refusals.
std::string sizeProblem(const JCData& page, int number, uint64_t cells) {
    if (page.width * page.height > JCData::kMaxPageCells) {
        return "Страница № " + std::to_string(number) +
               " слишком велика: " + std::to_string(page.width) + " x " +
               std::to_string(page.height) + " клеток, а можно не больше " +
               std::to_string(JCData::kMaxPageCells) + ".";
    }
    if (cells > JCNumber::kMaxCells) {
        return "В номере больше " + std::to_string(JCNumber::kMaxCells) + " клеток.";
    }
    return {};
}

}  // namespace

int64_t JCNumber::sget4(std::istream& in) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (in.eof()) {
            break;
        }
        const int c = in.get();
        const uint32_t byte = c == std::char_traits<char>::eof() ? 0xFF : static_cast<uint32_t>(c);
        value |= byte << (8 * i);
        if (i == 3) {
            return static_cast<int32_t>(value);
        }
    }
    return value;
}

void JCNumber::setFileName(std::string& name) {
    if (name.find(".znum") == std::string::npos) {
        name += ".znum";
    }
    loadProblem.clear();
    path = PlatformDataPath::getPath(name);
    numberText = name.substr(0, name.find('-'));
}

void JCNumber::takeLoaded(JCNumber& read, const std::string& name) {
    std::string file = name;
    setFileName(file);
    title = std::move(read.title);
    date = std::move(read.date);
    pages = std::move(read.pages);
    read.pages.clear();
    read.curPage = nullptr;
    curPage = pages.empty() ? nullptr : &pages.front();
}

int JCNumber::LoadFile(std::string name) {
    setFileName(name);

    // Only a regular file within the inflater's input cap is read: a directory or a FIFO of an
    // issue's name is skipped like a missing file.
    std::string packed;
    const WholeFile::Result read = WholeFile::read(path, kInflateCap, packed);
    if (read == WholeFile::Result::TooLarge) {
        return kUnreadable;
    }
    if (read != WholeFile::Result::Ok) {
        return kCannotOpen;
    }
    return loadContent(packed);
}

int JCNumber::loadContent(const std::string& packed) {
    // The inflation block is kept for the next issue: issues are opened one after the other,
    // and a warm block of the right size saves growing one. Blocks of huge issues are let go.
    thread_local InflatedBytes inflated;
    int result = kUnreadable;
    // Bytes inflated before a data error are no issue: read as one, they give a version of
    // chance.
    if (inflateBounded(inflated, packed.data(), packed.size(), -15) && !inflated.dataError) {
        result = loadInflated(inflated.data.get(), inflated.size);
    }
    if (inflated.capacity > kKeptInflateBlock) {
        inflated = InflatedBytes{};
    }
    return result;
}

int JCNumber::loadInflated(char* bytes, size_t size) {
    loadProblem.clear();
    const std::string_view data(bytes, size);
    MemoryInStream in(data.data(), data.size());
    // Less than a header is no issue file, whatever its first bytes say.
    if (size < kHeaderSize) {
        return kUnreadable;
    }

    const uint64_t version = static_cast<uint64_t>(sget4(in));
    if (version > kLastKnownVersion) {
        return kTooNew;
    }
    if (version == 0) {
        return kUnreadable;
    }
    for (int i = 0; i < 3; ++i) {
        sget4(in);
    }
    char text[64];
    in.read(text, 64);
    title = Usual::from1251(text, static_cast<size_t>(in.gcount()));
    in.read(text, 31);
    date = Usual::from1251(text, static_cast<size_t>(in.gcount()));
    for (int i = 0; i < 4; ++i) {
        sget4(in);
    }
    const int pageCount = in.get();
    if (pageCount == std::char_traits<char>::eof() || pageCount < 1) {
        return kUnreadable;
    }

    // From here on the previous issue's pages are gone, whatever the outcome. Each page is
    // prepared as soon as it is read, while its picture is still in the cache.
    pages.clear();
    curPage = nullptr;
    std::vector<JCData> loaded;
    bool ok = true;
    uint64_t cells = 0;
    if (version < kFirstXmlVersion) {
        loaded.resize(static_cast<size_t>(pageCount));
        for (int i = 0; i < pageCount && ok; ++i) {
            ok = loaded[i].load(in, i + 1) && withinCells(cells, loaded[i]);
            if (!ok) {
                loadProblem = sizeProblem(loaded[i], i + 1, cells);
            }
            if (ok) {
                loaded[i].prepareColors();
            }
        }
    } else {
        // The document is parsed in place, in the inflated bytes after the header, once the
        // nodes it would make are known to fit the budget.
        pugi::xml_document doc;
        const size_t offset = std::min(data.size(), kHeaderSize);
        ok = markupCount(bytes + offset, data.size() - offset) <= kMaxXmlMarkup;
        if (!ok) {
            loadProblem = "Номер слишком велик.";
        }
        if (ok) {
            const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
                bytes + offset, data.size() - offset, pugi::parse_default, pugi::encoding_auto);
            ok = static_cast<bool>(parsed);
        }
        if (ok) {
            const pugi::xml_node root = doc.document_element();
            const auto count = static_cast<size_t>(std::distance(root.begin(), root.end()));
            ok = count <= kMaxPages;
            if (!ok) {
                loadProblem = "В номере больше " + std::to_string(kMaxPages) + " страниц.";
            }
            if (ok) {
                loaded.reserve(count);
            }
            int i = 0;
            for (pugi::xml_node node = ok ? root.first_child() : pugi::xml_node(); node;
                 node = node.next_sibling()) {
                loaded.emplace_back();
                if (!loaded.back().loadXml(node, ++i) || !withinCells(cells, loaded.back())) {
                    ok = false;
                    loadProblem = sizeProblem(loaded.back(), i, cells);
                    break;
                }
                loaded.back().prepareColors();
            }
        }
        ok = ok && !loaded.empty();
    }
    if (!ok) {
        return kUnreadable;
    }
    pages = std::move(loaded);
    curPage = &pages.front();
    return kLoaded;
}
