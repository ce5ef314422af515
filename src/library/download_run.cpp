/*
 * Sends one request per issue and handles the answers as they come in, counting them to know when
 * the run is over. The library's download_ pointer marks the run as busy from start until the last
 * answer, when it is cleared before any message or opened issue. The run deletes itself after that
 * answer, so each request must answer exactly once.
 */
#include "library/download_run.h"

#include "issue/jc_number.h"
#include "library/library_context.h"
#include "library/zub_files_layer.h"
#include "library/zz_http_call_interface.h"
#include "platform/base/message_box.h"

namespace {
const char* const kConnectionTitle = "Ошибка соединения";
}  // namespace

bool DownloadRun::start(LibraryContext& library, const std::vector<int64_t>& numbers,
                        const std::string& params) {
    // An empty list is turned away because a run without requests would get no answer and so would
    // never be deleted.
    if (library.download_ != nullptr || numbers.empty()) {
        return false;
    }
    library.download_ = new DownloadRun(library, numbers);
    // Made on the heap, the request object stays alive until its requests have answered.
    auto* call = new zzHttpCallInterface();
    for (int64_t number : numbers) {
        call->query(library.download_,
                    library.site.of("auto/download_mobile.php?num=" + std::to_string(number)),
                    params);
    }
    call->release();
    return true;
}

bool DownloadRun::running(const LibraryContext& library) {
    return library.download_ != nullptr;
}

void DownloadRun::callback(std::vector<char> data, std::string error, std::string filename) {
    ++answered_;
    const bool last = answered_ >= asked_.size();
    // After detach the answers are still counted, since the last one has to free the run.
    if (library_ == nullptr) {
        if (last) {
            delete this;
        }
        return;
    }
    IssueDownload::Result stored;
    JCNumber read;
    if (error.empty()) {
        stored = IssueDownload::store(library_->numbers(), data, filename, read, asked_);
    }
    if (last) {
        // A new download may start from what follows (a message box, the opened issue).
        library_->download_ = nullptr;
    }
    if (!error.empty()) {
        MessageBox::show(error, kConnectionTitle);
    } else {
        switch (stored.outcome) {
            // An issue is opened only when the last answer itself was stored; earlier ones are
            // just registered.
            case IssueDownload::Outcome::Stored:
                if (last) {
                    ZUBFilesLayer::openDownloaded(stored.number, stored.filename, &read);
                }
                break;
            // Only "too new" keeps its own code; other reader results are told as unreadable.
            case IssueDownload::Outcome::Unreadable:
                ZUBFilesLayer::reportLoadResult(stored.loadResult == JCNumber::kTooNew
                                                    ? JCNumber::kTooNew
                                                    : JCNumber::kUnreadable,
                                                stored.message);
                break;
            case IssueDownload::Outcome::Refused:
            case IssueDownload::Outcome::NotWritten:
                MessageBox::show(stored.message, kConnectionTitle);
                break;
        }
    }
    if (last) {
        // Must stay the final step, as no member may be touched after it.
        delete this;
    }
}
