// Bringing the saved cells in line with the real-time history after a save that stopped half
// way. The history file is written before the solution file, so after a crash between the two
// the history holds the newer work; it is also the record that goes to the site, and the cells
// can be derived from it while the history cannot be derived from the cells.
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "issue/jc_number.h"
#include "platform/base/log.h"

namespace {

// -1, 0 or 1 as a is before, equal to or after b.
int compareTimes(const timespec& a, const timespec& b) {
    if (a.tv_sec != b.tv_sec) {
        return a.tv_sec < b.tv_sec ? -1 : 1;
    }
    if (a.tv_nsec != b.tv_nsec) {
        return a.tv_nsec < b.tv_nsec ? -1 : 1;
    }
    return 0;
}

// One nanosecond after t.
timespec after(timespec t) {
    if (++t.tv_nsec >= 1'000'000'000) {
        t.tv_nsec = 0;
        ++t.tv_sec;
    }
    return t;
}

}  // namespace

timespec JCNumber::nextWriteTime() const {
    timespec next{};
    ::clock_gettime(CLOCK_REALTIME, &next);
    for (const std::string& file : {solutionPath, historyPath()}) {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && compareTimes(info.st_mtim, next) >= 0) {
            next = after(info.st_mtim);
        }
    }
    // The solution file gets one nanosecond more within the same second.
    if (next.tv_nsec >= 999'999'999) {
        next.tv_nsec = 0;
        ++next.tv_sec;
    }
    return next;
}

void JCNumber::takeCellsFromHistory() {
    struct stat history {};
    struct stat solution {};
    if (::stat(historyPath().c_str(), &history) != 0) {
        return;
    }
    // Each save stamps the solution file later than the history file it wrote first. A
    // history that is not later than the solution file was saved with it, or was left behind
    // on purpose (it reached its size limit, or could not be read in that run); the cells stay.
    if (::stat(solutionPath.c_str(), &solution) == 0 &&
        compareTimes(history.st_mtim, solution.st_mtim) <= 0) {
        return;
    }
    size_t mended = 0;
    for (JCData& page : pages) {
        const size_t count = page.solution.takeHistoryCells();
        if (count > 0) {
            // The next save writes the mended cells.
            page.changed = true;
            mended += count;
        }
    }
    if (mended > 0) {
        Log::warning("%s: %zu cells and marks taken from the history, which was saved later",
                     solutionPath.c_str(), mended);
    }
}
