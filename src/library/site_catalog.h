#pragma once
#include <string>
#include <vector>

#include "library/zz_files_list_item.h"

// The catalog the site answers the price-list request with: series elements under the
// document's first element, issue elements under each series. Element names play no part.
struct SiteCatalog {
    struct Issue {
        std::string title;  // the issue's "name", or the series "title" when that is empty
        std::string date;
        ZUBFilesListItem::Numbers numbers{};
    };

    // At most this many issues are taken from one reply; the rest is ignored. Only the part of
    // a reply with at most kMaxMarkup markup characters ('<' and '=', one per XML node or
    // attribute) is read, so that a reply of millions of tiny elements is not built into
    // nodes. Titles and dates are cut to their lengths in characters.
    static constexpr size_t kMaxIssues = 10000;
    static constexpr size_t kMaxMarkup = 16 * kMaxIssues;
    static constexpr size_t kMaxTitleChars = 128;
    static constexpr size_t kMaxDateChars = 32;

    std::vector<Issue> issues;  // document order; issues with no issue number are left out
    // The code of the site's refusal (a "message" element with an "error" attribute under the
    // root "VyrNet"); empty for a catalog.
    std::string errorCode;

    // Never fails: a body that is not XML gives an empty catalog.
    static SiteCatalog parse(const std::vector<char>& data);
};
