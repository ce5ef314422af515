/*
 * Reads a folder of issue files and answers three questions about it: what is there, how the
 * catalog looks as XML, and which file has a given number. Both catalogXml() and find() go through
 * list(), so they see the same filtered and sorted issues. Nothing is cached between calls, and
 * each call opens and parses every file whose name fits.
 */
#include "issue_shelf.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "issue/jc_number.h"
#include "platform/base/whole_file.h"

namespace {

// "<a>-<b>-<n>.znum" of decimal numbers, n above 0.
bool parseIssueName(const std::string& name, uint64_t numbers[3]) {
    const std::string extension = ".znum";
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - extension.size());
    // `part` is the number being read and `digits` its length so far. "12-3-4567" gives 12, 3 and
    // 4567; "12--4567" fails at the second dash, as no digit stands before it. The limit of 18
    // digits keeps each number below 10^18, so it fits int64_t as well.
    size_t part = 0, digits = 0;
    uint64_t found[3] = {0, 0, 0};
    for (char c : stem) {
        if (c == '-' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 18) {
            found[part] = found[part] * 10 + static_cast<uint64_t>(c - '0');
            ++digits;
        } else {
            return false;
        }
    }
    if (part != 2 || digits == 0 || found[2] == 0) {
        return false;
    }
    std::copy(found, found + 3, numbers);
    return true;
}

}  // namespace

std::vector<IssueShelf::Issue> IssueShelf::list() const {
    std::vector<Issue> issues;
    // With the error code form a folder that cannot be opened gives an empty list, not an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        Issue issue;
        issue.fileName = entry.path().filename().string();
        if (!parseIssueName(issue.fileName, issue.numbers)) {
            continue;
        }
        std::string packed;
        // Files are read whole, with 64 MiB as the limit; one that cannot be read is left out and
        // the rest are still listed.
        if (WholeFile::read(entry.path().string(), size_t{64} << 20, packed) !=
            WholeFile::Result::Ok) {
            continue;
        }
        JCNumber reader;
        if (reader.loadContent(packed) != JCNumber::kLoaded) {
            continue;
        }
        issue.title = reader.title;
        issue.date = reader.date;
        issues.push_back(std::move(issue));
    }
    // Directory order is unspecified, so sorting keeps replies stable. Names compare as text:
    // "1-1-10.znum" comes before "1-1-2.znum".
    std::sort(issues.begin(), issues.end(),
              [](const Issue& a, const Issue& b) { return a.fileName < b.fileName; });
    return issues;
}

std::string IssueShelf::catalogXml() const {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("VyrNet");
    for (const Issue& issue : list()) {
        // Issues of one title need not be neighbours in the list, so the series is looked up among
        // those already made.
        pugi::xml_node series =
            root.find_child_by_attribute("series", "title", issue.title.c_str());
        if (!series) {
            series = root.append_child("series");
            series.append_attribute("title") = issue.title.c_str();
        }
        pugi::xml_node item = series.append_child("number");
        item.append_attribute("n1") = static_cast<unsigned long long>(issue.numbers[0]);
        item.append_attribute("n2") = static_cast<unsigned long long>(issue.numbers[1]);
        item.append_attribute("n3") = static_cast<unsigned long long>(issue.numbers[2]);
        item.append_attribute("name") = issue.title.c_str();
        item.append_attribute("date") = issue.date.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::optional<IssueShelf::Issue> IssueShelf::find(int64_t number) const {
    for (Issue& issue : list()) {
        // Only the last of the three numbers counts; if two files share it, the first by name
        // wins.
        if (static_cast<int64_t>(issue.numbers[2]) == number) {
            return issue;
        }
    }
    return std::nullopt;
}
