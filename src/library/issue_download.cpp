/*
 * Takes a downloaded reply through a chain of checks and, if it passes, writes the file and
 * registers the issue. store drives the helpers: the announced name is stripped of directories and
 * parsed, the issue number is compared with those asked for and those already present, and the
 * bytes are test-read before the write. The order matters, because the name decides the path and
 * nothing may reach the disk until the reader has accepted the content.
 */
#include "library/issue_download.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "issue/jc_number.h"
#include "library/message_translate.h"
#include "library/zz_number_base.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/platform_data_path.h"

namespace {

const char* const kNoFile = "Сайт не прислал файл номера";
const char* const kBadName = "Сайт прислал файл с неверным именем";
const char* const kOtherIssue = "Сайт прислал не тот номер, который был запрошен";
const char* const kOnPhone = "Сайт прислал номер, который уже есть на телефоне";
const char* const kNotWritten = "Не удалось сохранить файл номера";
// A refusal is a short XML reply; anything longer is not read as one.
constexpr size_t kMaxRefusalBytes = 64 * 1024;

// At most 18 digits are taken, so the largest value is 10^18 - 1. That fits both uint64_t and the
// int64_t that store casts to, and from_chars cannot fail here, so its result is not looked at.
bool readNumber(std::string_view text, uint64_t& value) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

}  // namespace

// Both kinds of slash count as separators on every platform, so no directory part reaches the path
// that store builds.
std::string IssueDownload::plainFileName(const std::string& announced) {
    const size_t cut = announced.find_last_of("/\\");
    return cut == std::string::npos ? announced : announced.substr(cut + 1);
}

// For "1-2-3.znum" the loop cuts "1" and "2" at their dashes and takes all that remains, "3", as
// the last number. A fourth part as in "1-2-3-4.znum" leaves "3-4", which readNumber rejects for
// its dash. `numbers` is written only on success.
bool IssueDownload::parseIssueFileName(const std::string& name,
                                       ZUBFilesListItem::Numbers& numbers) {
    static constexpr std::string_view kExtension = ".znum";
    std::string_view rest(name);
    if (rest.size() <= kExtension.size() || !rest.ends_with(kExtension)) {
        return false;
    }
    rest.remove_suffix(kExtension.size());
    ZUBFilesListItem::Numbers found{};
    for (size_t i = 0; i < 3; ++i) {
        const size_t dash = i < 2 ? rest.find('-') : rest.size();
        if (dash == std::string_view::npos || !readNumber(rest.substr(0, dash), found[i])) {
            return false;
        }
        rest.remove_prefix(i < 2 ? dash + 1 : dash);
    }
    if (found[2] == 0) {
        return false;
    }
    numbers = found;
    return true;
}

std::string IssueDownload::refusalMessage(const std::vector<char>& data) {
    if (!data.empty() && data.size() <= kMaxRefusalBytes) {
        pugi::xml_document doc;
        if (doc.load_buffer(data.data(), data.size())) {
            // pugixml gives empty nodes and attributes for missing ones and "" as their value, so
            // the chain needs no checks between its steps.
            const char* code = doc.child("VyrNet").child("message").attribute("error").value();
            if (*code != '\0') {
                return MessageTranslate::get(code);
            }
        }
    }
    return kNoFile;
}

IssueDownload::Result IssueDownload::store(zzNumberBase& base, const std::vector<char>& data,
                                           const std::string& announced, JCNumber& read,
                                           const std::vector<int64_t>& asked) {
    // The outcome starts as Refused, so the early returns below only fill in a message.
    Result result;
    const std::string name = plainFileName(announced);
    ZUBFilesListItem::Numbers numbers{};
    // Without an announced name the body is taken for the site's explanation, not for an issue.
    if (name.empty()) {
        result.message = refusalMessage(data);
        return result;
    }
    if (!parseIssueFileName(name, numbers)) {
        Log::warning("download: refused the announced name of %zu bytes", announced.size());
        result.message = kBadName;
        return result;
    }
    result.number = static_cast<int64_t>(numbers[2]);
    result.filename = name;
    // Only an issue that is not on the phone is asked for: a reply under another name must not
    // replace one the user has.
    if (!asked.empty() && std::find(asked.begin(), asked.end(), result.number) == asked.end()) {
        Log::warning("download: the site sent issue %lld, which was not asked for",
                     static_cast<long long>(result.number));
        result.message = kOtherIssue;
        return result;
    }
    std::error_code missing;
    // Both the register and the disk are asked, so a file the register does not know is not
    // overwritten either. The error_code form of exists reports a failed query as false instead of
    // throwing.
    if (base.isExistsOnDisk(result.number) ||
        std::filesystem::exists(PlatformDataPath::getPath(name), missing)) {
        result.message = kOnPhone;
        return result;
    }

    // The same bytes are read here and written below, so the file holds exactly what the reader
    // accepted.
    const std::string bytes(data.begin(), data.end());
    // Read once on the side: the open issue and the disk stay as they are when it fails.
    result.loadResult = read.loadContent(bytes);
    result.message = read.loadProblem;
    if (result.loadResult != JCNumber::kLoaded) {
        result.outcome = Outcome::Unreadable;
        return result;
    }
    if (!AtomicFile::write(PlatformDataPath::getPath(name), bytes)) {
        result.outcome = Outcome::NotWritten;
        result.message = kNotWritten;
        return result;
    }
    // The register gets the issue already read in `read`, and only after the write has succeeded,
    // so a failed write registers nothing.
    const int added = base.addNumber(result.number, name, read);
    // 3 here: the number was registered with its file on disk already, now replaced.
    if (added != JCNumber::kLoaded && added != JCNumber::kUnreadable) {
        result.loadResult = added;
        result.outcome = Outcome::Unreadable;
        return result;
    }
    result.outcome = Outcome::Stored;
    return result;
}
