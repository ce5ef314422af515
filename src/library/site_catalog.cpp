#include "library/site_catalog.h"

#include <pugixml.hpp>

#include <cstring>

SiteCatalog SiteCatalog::parse(const std::vector<char>& data) {
    SiteCatalog catalog;
    if (data.empty()) {
        return catalog;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size())) {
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
        const char* seriesTitle = series.attribute("title").value();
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
            issue.title = item.attribute("name").value();
            if (issue.title.empty()) {
                issue.title = seriesTitle;
            }
            issue.date = item.attribute("date").value();
            catalog.issues.push_back(std::move(issue));
            if (catalog.issues.size() >= kMaxIssues) {
                return catalog;
            }
        }
    }
    return catalog;
}
