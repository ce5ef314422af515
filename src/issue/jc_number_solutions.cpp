// The solution file and the real-time history file of the open issue.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/whole_file.h"

namespace {

// The history file is written every 20 seconds on the main thread, so it is compressed for
// speed; any zlib level reads back the same.
constexpr int kHistoryLevel = 3;

// No solution file is read beyond this; the largest issue's records are far smaller.
constexpr size_t kMaxSolutionFile = size_t{64} << 20;

// The name a damaged history or solution file is kept under: "<file>.damaged-<n>", the first
// n free.
std::string damagedName(const std::string& file) {
    for (int n = 1;; ++n) {
        std::string name = file + ".damaged-" + std::to_string(n);
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) {
            return name;
        }
        if (n >= 1000) {
            return {};
        }
    }
}

}  // namespace

JCNumber::~JCNumber() {
    // At its end nobody is left to show anything: what a save would tell goes to the log.
    for (const IssueNotice& notice : saveSol().notices) {
        Log::error("%s", notice.text.c_str());
    }
}

void JCNumber::setSolutionExtension(const std::string& ext) {
    const size_t dot = path.rfind('.');
    solutionPath = dot == std::string::npos ? ext : path.substr(0, dot + 1) + ext;
}

IssueNotices JCNumber::loadSol(bool playX3) {
    IssueNotices notices;
    if (path.empty()) {
        return notices;
    }
    const JCData* first = pages.empty() ? nullptr : &pages.front();
    const char* ext = "zjs";
    if (first != nullptr && !first->isPhil() && !playX3 && first->xa3aPable) {
        ext = "xjs";
    }
    setSolutionExtension(ext);
    if (solutionPath == unsavedSolutionPath) {
        // The last save of these pages failed: the files hold older work than the pages do.
        for (const JCData& page : pages) {
            if (page.isChanged()) {
                return notices;
            }
        }
    }

    std::string bytes;
    const WholeFile::Result read = WholeFile::read(solutionPath, kMaxSolutionFile, bytes);
    if (read == WholeFile::Result::Ok && bytes.empty()) {
        // An empty file holds no solution: the pages keep their state.
    } else if (read == WholeFile::Result::Ok) {
        const SolutionLayout layout = solutionLayout(bytes);
        if (layout.foreign) {
            keepForeignSolution(notices);
        } else {
            if (layout.wholePages < pages.size()) {
                keepCutSolution(bytes, notices);
                // The next save writes the file whole again.
                for (size_t i = layout.wholePages; i < pages.size(); ++i) {
                    pages[i].changed = true;
                }
            }
            // Only whole records are read: a page whose record is cut starts empty.
            MemoryInStream in(bytes.data(), layout.wholeBytes);
            for (size_t i = 0; i < layout.wholePages; ++i) {
                pages[i].readSolFrom(in);
            }
            if (!isRealTime()) {
                loadUndoFile();
            }
        }
    } else if (WholeFile::unreadable(read) && lockedFiles.insert(solutionPath).second) {
        // Taken as empty, the next save would write the blank pages over the user's work.
        notices.push_back({kUnreadableSolution, kReadErrorTitle});
    }
    if (isRealTime()) {
        loadHistoryFile(notices);
    }
    return notices;
}

JCNumber::SolutionLayout JCNumber::solutionLayout(const std::string& bytes) const {
    SolutionLayout layout;
    std::string_view rest(bytes);
    for (const JCData& page : pages) {
        size_t size = 0;
        const JCData::SolRecordFit fit = page.solRecordFit(rest, size);
        if (fit == JCData::SolRecordFit::foreign) {
            layout.foreign = true;
        }
        if (fit != JCData::SolRecordFit::whole) {
            return layout;
        }
        ++layout.wholePages;
        layout.wholeBytes += size;
        rest.remove_prefix(size);
    }
    layout.foreign = !rest.empty();
    return layout;
}

void JCNumber::keepCutSolution(const std::string& bytes, IssueNotices& notices) {
    if (!keptDamaged.insert(solutionPath).second) {
        return;
    }
    // The next save writes the file whole again; what the cut took is only in the copy.
    // Without a copy nothing is written over the file.
    const std::string kept = damagedName(solutionPath);
    if (kept.empty() || !AtomicFile::write(kept, bytes)) {
        Log::error("%s is cut short and cannot be copied; it is not written", solutionPath.c_str());
        if (lockedFiles.insert(solutionPath).second) {
            notices.push_back({kUnreadableSolution, kReadErrorTitle});
        }
        return;
    }
    Log::warning("%s is cut short: kept as %s, the pages whose records are whole are restored",
                 solutionPath.c_str(), kept.c_str());
    notices.push_back({kCutSolution, kReadErrorTitle});
}

void JCNumber::keepForeignSolution(IssueNotices& notices) {
    // Read, it would leave stray cells on the pages; written over at the next save, the work
    // it holds would be gone. It is moved aside whole, so the pages start empty and the next
    // save writes a new file.
    const std::string kept = damagedName(solutionPath);
    if (!kept.empty() && std::rename(solutionPath.c_str(), kept.c_str()) == 0) {
        Log::warning("%s does not fit the issue's pages: kept as %s", solutionPath.c_str(),
                     kept.c_str());
        notices.push_back({kForeignSolution, kReadErrorTitle});
        return;
    }
    Log::error("%s does not fit the issue's pages and cannot be moved aside", solutionPath.c_str());
    if (lockedFiles.insert(solutionPath).second) {
        notices.push_back({kUnreadableSolution, kReadErrorTitle});
    }
}

void JCNumber::loadHistoryFile(IssueNotices& notices) {
    const std::string file = historyPath();
    EncryptedStreams::FileContent content =
        EncryptedStreams::ReadFile(file, build_settings::kRealTimeSeed, historyLimit());
    if (WholeFile::unreadable(content.file)) {
        if (lockedFiles.insert(file).second) {
            notices.push_back({kUnreadableHistory, kReadErrorTitle});
        }
        return;
    }
    if (content.file != WholeFile::Result::Ok) {
        return;
    }
    const bool whole = loadHistoryDocument(content.payload) && content.complete;
    if (whole) {
        // A damaged history is not trusted over the cells.
        takeCellsFromHistory();
    }
    if (whole || lockedFiles.count(file) != 0 || !keptDamaged.insert(file).second) {
        return;
    }
    // The next save replaces the file with what was restored from it; the damaged original is
    // the contest record, so a copy of it stays beside it. Without the copy nothing is written.
    const std::string kept = damagedName(file);
    if (kept.empty() || !AtomicFile::write(kept, content.raw)) {
        lockedFiles.insert(file);
        Log::error("%s is damaged and cannot be copied; the history is not saved", file.c_str());
        return;
    }
    Log::warning("%s is damaged: kept as %s, the pages that read whole are restored", file.c_str(),
                 kept.c_str());
}

IssueSaved JCNumber::saveSol() {
    IssueSaved saved;
    if (solutionPath.empty()) {
        return saved;
    }
    bool anyChanged = false;
    for (const JCData& page : pages) {
        anyChanged = anyChanged || page.isChanged();
    }
    if (!anyChanged) {
        return saved;
    }

    std::string records;
    records.reserve(lastSolutionSize);
    {
        StringOutStream out(records);
        for (const JCData& page : pages) {
            page.writeSolTo(out);
        }
    }
    lastSolutionSize = records.size();

    // The history goes first and the solution file only after it: a crash between the two
    // leaves the history one save ahead, and loadSol then takes the cells from it. A history
    // that cannot be written holds the solution file back too, so that neither runs ahead.
    bool ok = true;
    bool writeFailed = false;
    int failure = 0;
    // The two files carry their order in their modification times, the solution file always
    // the later one; a history file later than the solution file is one save ahead of it.
    timespec historyTime{};
    timespec solutionTime{};
    if (isRealTime()) {
        historyTime = nextWriteTime();
        solutionTime = historyTime;
        ++solutionTime.tv_nsec;  // stays below a second: nextWriteTime leaves room for it
    }
    if (isRealTime() && lockedFiles.count(historyPath()) != 0) {
        ok = false;  // kept as found, the user was told when it was read
    } else if (isRealTime()) {
        // Writing the document marks every history saved; that is taken back when the file
        // does not reach the disk, so that the next save writes it again.
        std::vector<bool> historyChanged;
        historyChanged.reserve(pages.size());
        for (const JCData& page : pages) {
            historyChanged.push_back(page.solution.changed);
        }
        const std::string document = historyDocument();
        // The reader inflates no more than the limit: a longer document would be saved, then
        // read back as nothing and written over. The last file that fits is kept instead, and
        // the solution file goes on alone.
        const bool fits = document.size() <= historyLimit();
        if (!fits && !historyFullTold) {
            historyFullTold = true;
            saved.notices.push_back({kHistoryFull, kWriteErrorTitle});
        }
        bool written = false;
        if (fits) {
            std::string scrambled;
            StringOutStream out(scrambled);
            EncryptedStreams::Write(out, build_settings::kRealTimeSeed, document.data(),
                                    document.size(), kHistoryLevel);
            written =
                !scrambled.empty() && AtomicFile::write(historyPath(), scrambled, &historyTime);
            writeFailed = !written;
            failure = written ? 0 : errno;
        }
        ok = written;
        if (!written) {
            for (size_t i = 0; i < pages.size(); ++i) {
                pages[i].solution.changed = historyChanged[i];
            }
        }
    }
    if (!writeFailed && lockedFiles.count(solutionPath) == 0) {
        if (!AtomicFile::write(solutionPath, records, isRealTime() ? &solutionTime : nullptr)) {
            writeFailed = true;
            failure = errno;
        } else if (!isRealTime()) {
            // After the solution file: a crash between the two leaves an older history, which
            // does not replay onto the newer cells and is dropped when read.
            saveUndoFile();
        }
    } else {
        ok = false;
    }
    ok = ok && !writeFailed;

    // Until a save succeeds, the pages in memory are the only copy of the latest work.
    unsavedSolutionPath = writeFailed ? solutionPath : std::string();
    if (writeFailed && !saveFailureTold) {
        saveFailureTold = true;
        Log::error("the solutions of %s could not be saved", solutionPath.c_str());
        saved.notices.push_back(
            {failure == ENOSPC || failure == EDQUOT ? kSaveFailedNoSpace : kSaveFailed,
             kWriteErrorTitle});
    } else if (!writeFailed) {
        saveFailureTold = false;
    }
    saved.ok = ok;
    return saved;
}

std::string JCNumber::readHistoryFile(const std::string& file) {
    return EncryptedStreams::Read(file, build_settings::kRealTimeSeed);
}
