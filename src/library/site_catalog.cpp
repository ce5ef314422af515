#include "library/site_catalog.h"

#include <pugixml.hpp>

#include <cstring>

#include "platform/base/text_cut.h"

namespace {

// The length of the start of `data` that holds at most `budget` markup characters.
size_t boundedPart(const std::vector<char>& data, size_t budget) {
    size_t markup = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if ((data[i] == '<' || data[i] == '=') && ++markup > budget) {
            return i;
        }
    }
    return data.size();
}

}  // namespace

SiteCatalog SiteCatalog::parse(const std::vector<char>& data) {
    SiteCatalog catalog;
    if (data.empty()) {
        return catalog;
    }
    // A reply beyond the budget is read as far as it goes: the elements parsed before the cut
    // are kept, whatever the parser says of the unfinished rest.
    const size_t part = boundedPart(data, kMaxMarkup);
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), part) && part == data.size()) {
        return catalog;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "VyrNet") == 0) {
        catalog.errorCode = root.child("message").attribute("error").value();
        if (!catalog.errorCode.empty()) {
            return catalog;
        }
    }
    for (pugi::xml_node series = root.first_child(); series; series = series.next_sibling()) {
        if (series.type() != pugi::node_element) {
            continue;
        }
        const std::string seriesTitle =
            TextCut::prefix(series.attribute("title").value(), kMaxTitleChars);
        for (pugi::xml_node item = series.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) {
                continue;
            }
            Issue issue;
            issue.numbers = {item.attribute("n1").as_ullong(0), item.attribute("n2").as_ullong(0),
                             item.attribute("n3").as_ullong(0)};
            // Without an issue number the line would be taken for a folder.
            if (issue.numbers[2] == 0) {
                continue;
            }
            issue.title = TextCut::prefix(item.attribute("name").value(), kMaxTitleChars);
            if (issue.title.empty()) {
                issue.title = seriesTitle;
            }
            issue.date = TextCut::prefix(item.attribute("date").value(), kMaxDateChars);
            catalog.issues.push_back(std::move(issue));
            if (catalog.issues.size() >= kMaxIssues) {
                return catalog;
            }
        }
    }
    return catalog;
}
