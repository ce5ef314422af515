#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/zz_files_list_item.h"

class JCNumber;
class zzNumberBase;

// What becomes of a file the site sent for a download: the announced name is checked, the
// bytes are read once by the issue reader before anything is written, then the file goes in
// whole under a temporary name that is renamed over the issue's name, and the issue is
// registered from what was read (the file is not read again, neither to register it nor to
// open it). A refusal of the site, a name that is not an issue file's, a name of another issue
// than the one asked for or of one already on the phone, or a file the reader rejects leave the
// disk and the register as they were.
class IssueDownload {
  public:
    enum class Outcome {
        Stored,      // written and registered
        Refused,     // the site sent no issue file: `message` tells why
        Unreadable,  // the reader rejected the bytes (`loadResult`)
        NotWritten,  // the file could not be written
    };
    struct Result {
        Outcome outcome = Outcome::Refused;
        int64_t number = 0;
        std::string filename;  // plain file name the issue is stored under
        std::string message;   // for Refused and NotWritten; for Unreadable, the reader's
                               // reason when the issue is beyond a size limit (else empty)
        int loadResult = 0;    // the reader's result for Stored and Unreadable
    };

    IssueDownload() = delete;

    // The announced name without any directory part ("../x/1-2-3.znum" gives "1-2-3.znum").
    static std::string plainFileName(const std::string& announced);
    // True when `name` is "<a>-<b>-<n>.znum" of decimal numbers with n above 0.
    static bool parseIssueFileName(const std::string& name, ZUBFilesListItem::Numbers& numbers);
    // The message of a reply the site gave instead of a file: the translated code of its
    // refusal, or a plain text when the body carries none.
    static std::string refusalMessage(const std::vector<char>& data);
    // Checks, writes and registers (in `base`) one downloaded file; `read` gets the issue
    // read from it (its pages, for Stored), ready to be opened. `asked`: the issue numbers
    // requested and not answered yet; when it is not empty the announced number must be one
    // of them.
    static Result store(zzNumberBase& base, const std::vector<char>& data,
                        const std::string& announced, JCNumber& read,
                        const std::vector<int64_t>& asked = {});
};
