// The history document of an issue: every page's history element in page order.
#include <algorithm>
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

std::string JCNumber::boundedHistoryDocument(size_t limit) {
    const size_t count = pages.size();
    std::vector<std::string> elements(count);
    std::vector<size_t> skipUndo(count, 0), skipRedo(count, 0);
    size_t size = std::char_traits<char>::length(kDocumentStart) +
                  std::char_traits<char>::length(kDocumentEnd);
    for (size_t i = 0; i < count; ++i) {
        pages[i].saveRTS(elements[i], i);
        size += elements[i].size();
    }
    // The longest history gives up about as many of its oldest steps as the excess takes,
    // until the document fits: undo steps from the oldest, then redo steps from the last to
    // be redone.
    while (size > limit) {
        const size_t i =
            static_cast<size_t>(std::max_element(elements.begin(), elements.end(),
                                                 [](const std::string& a, const std::string& b) {
                                                     return a.size() < b.size();
                                                 }) -
                                elements.begin());
        const JCDo& s = pages[i].solution;
        const size_t undoLeft = s.undoStack.size() - skipUndo[i];
        const size_t redoLeft = s.redoStack.size() - skipRedo[i];
        const size_t stepBytes = elements[i].size() / std::max<size_t>(1, undoLeft + redoLeft);
        const size_t excess = (size - limit) / std::max<size_t>(1, stepBytes);
        if (undoLeft > 0) {
            skipUndo[i] += std::clamp<size_t>(excess, 1, undoLeft);
        } else if (redoLeft > 0) {
            skipRedo[i] += std::clamp<size_t>(excess, 1, redoLeft);
        } else {
            break;  // no step left to give up: the bare page elements are all there is
        }
        size -= elements[i].size();
        elements[i].clear();
        pages[i].saveRTS(elements[i], i, skipUndo[i], skipRedo[i]);
        size += elements[i].size();
    }
    std::string text;
    text.reserve(size);
    text = kDocumentStart;
    for (const std::string& element : elements) {
        text += element;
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
