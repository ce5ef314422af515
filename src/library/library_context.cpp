/*
 * Detaches a running download when the library goes, so that it never reaches back.
 */
#include "library/library_context.h"

#include <utility>

#include "library/download_run.h"

LibraryContext::LibraryContext(std::function<zzNumberBase&()> reach) : reach_(std::move(reach)) {}

LibraryContext::~LibraryContext() {
    if (download_ != nullptr) {
        download_->detach();
    }
}
