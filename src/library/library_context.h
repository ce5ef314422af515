#pragma once
#include <functional>

#include "library/site_address.h"

class DownloadRun;
class zzNumberBase;

// What the library's screens share for the whole run: the issue register, the site's address
// and the download on its way. The app's wiring makes one and hands it from the main screen to
// every list, so that it outlives them all; a test makes its own.
class LibraryContext {
  public:
    // `reach` gives the issue register; its first call loads it (zzNumberBase::instance).
    explicit LibraryContext(std::function<zzNumberBase&()> reach);
    LibraryContext(const LibraryContext&) = delete;
    LibraryContext& operator=(const LibraryContext&) = delete;
    // A download still on its way is left to finish on its own, without storing anything.
    ~LibraryContext();

    // The issue register; the first call loads it, so that nothing is read before a list
    // needs it.
    zzNumberBase& numbers() const { return reach_(); }

    SiteAddress site;

  private:
    friend class DownloadRun;

    std::function<zzNumberBase&()> reach_;
    DownloadRun* download_ = nullptr;  // the run on its way (DownloadRun), one at a time
};
