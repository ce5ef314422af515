// Site replies read by the app: the catalog, a download's refusal and announced name, and the
// contest reply. Any bytes give a result without a crash, and a name that passes the checks is a
// plain issue file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "contest/contest_entry.h"
#include "library/issue_download.h"
#include "library/site_catalog.h"
#include "platform/base/usual.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> body(data, data + size);
    const SiteCatalog catalog = SiteCatalog::parse(body);
    if (catalog.issues.size() > SiteCatalog::kMaxIssues) {
        abort();
    }
    for (const SiteCatalog::Issue& issue : catalog.issues) {
        if (issue.numbers[2] == 0 || Usual::uStrlen(issue.title) > SiteCatalog::kMaxTitleChars ||
            Usual::uStrlen(issue.date) > SiteCatalog::kMaxDateChars) {
            abort();
        }
    }
    (void)IssueDownload::refusalMessage(body);
    (void)ContestEntry::replyMessage(body);

    const std::string announced(body.begin(), body.end());
    const std::string name = IssueDownload::plainFileName(announced);
    ZUBFilesListItem::Numbers numbers{};
    if (IssueDownload::parseIssueFileName(name, numbers) &&
        (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.rfind(".znum") != name.size() - 5 || numbers[2] == 0)) {
        abort();
    }
    return 0;
}
