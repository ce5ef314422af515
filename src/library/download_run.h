#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/callback_interface.h"
#include "library/issue_download.h"

class LibraryContext;

// Downloads of issue files that belong to no screen: the list that starts them may be made
// again for a new window size, or left for another screen, before the site answers. Every
// answer is stored and registered as it arrives (IssueDownload::store) and every failure is
// told in a message box; after the last answer the last issue stored is opened
// (ZUBFilesLayer::openDownloaded). A run lives on the heap until its last answer has been
// handled; one runs at a time in a library (LibraryContext), which registers what it stores.
class DownloadRun : public CallbackInterface {
  public:
    // Asks the site for each issue in turn with the form text `params`; false (and nothing is
    // asked) when a run of `library` is still on its way or `numbers` is empty.
    static bool start(LibraryContext& library, const std::vector<int64_t>& numbers,
                      const std::string& params);
    static bool running(const LibraryContext& library);

    void callback(std::vector<char> data, std::string error, std::string filename) override;
    // The library goes: the answers still to come are dropped.
    void detach() { library_ = nullptr; }

  private:
    DownloadRun(LibraryContext& library, std::vector<int64_t> asked)
        : library_(&library), asked_(std::move(asked)) {}

    LibraryContext* library_;
    size_t answered_ = 0;
    // The issues asked for: an answer must announce one of them.
    std::vector<int64_t> asked_;
};
