// The history document of a real-time issue: every page's history element in page order.
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "issue/jc_number.h"

namespace {

constexpr const char* kDocumentStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n";
constexpr const char* kDocumentEnd = "</pages>\n";
// Usual text sizes of a page element, a step and a cell command.
constexpr size_t kPageBytes = 96;
constexpr size_t kStepBytes = 32;
constexpr size_t kCommandBytes = 56;

// The page index a "number" attribute names: a plain decimal number below `count`.
bool pageIndex(const pugi::xml_attribute& attribute, size_t count, size_t& index) {
    const char* text = attribute.value();
    const char* end = text + std::strlen(text);
    unsigned long long value = 0;
    const auto [ptr, error] = std::from_chars(text, end, value);
    if (!attribute || error != std::errc() || ptr != end || value >= count) {
        return false;
    }
    index = static_cast<size_t>(value);
    return true;
}

}  // namespace

std::string JCNumber::historyDocument() {
    // Room for the whole text at once: a long history is megabytes.
    size_t size = 64;
    for (const JCData& page : pages) {
        size += kPageBytes;
        for (const auto* stack : {&page.solution.undoStack, &page.solution.redoStack}) {
            for (const JCDo::UndoGroup& step : *stack) {
                size += kStepBytes + kCommandBytes * step.commands.size();
            }
        }
    }
    std::string text;
    text.reserve(size);
    text = kDocumentStart;
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].saveRTS(text, i);
    }
    text += kDocumentEnd;
    return text;
}

bool JCNumber::loadHistoryDocument(const std::string& text, bool replaying, size_t* dropped) {
    if (text.empty()) {
        return true;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    // What parsed before damage stays in the document. Every page element but the last one is
    // closed; the last is whole only when its closing tag lies before the damage.
    pugi::xml_node last;
    for (pugi::xml_node element : doc.document_element().children()) {
        if (element.type() == pugi::node_element) {
            last = element;
        }
    }
    bool lastWhole = static_cast<bool>(parsed);
    if (!lastWhole && last) {
        const ptrdiff_t start = last.offset_debug();
        const size_t close = start < 0 ? std::string::npos : text.find("</page>", size_t(start));
        lastWhole = close != std::string::npos &&
                    close + std::strlen("</page>") <= static_cast<size_t>(parsed.offset);
    }
    for (pugi::xml_node element : doc.document_element().children()) {
        if (element.type() != pugi::node_element || (element == last && !lastWhole)) {
            continue;
        }
        size_t index = 0;
        // An element that names no page is skipped.
        if (!pageIndex(element.attribute("number"), pages.size(), index)) {
            continue;
        }
        if (!replaying) {
            pages[index].loadRTS(element);
        } else if (!pages[index].takeSavedHistory(element) && dropped != nullptr) {
            ++*dropped;
        }
    }
    return static_cast<bool>(parsed);
}
