// The solution file and the real-time history file of the open issue.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <streambuf>
#include <vector>

#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/gz_inflate.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/base/message_box.h"
#include "platform/base/whole_file.h"

namespace {

// The history file is written every 20 seconds on the main thread, so it is compressed for
// speed; any zlib level reads back the same.
constexpr int kHistoryLevel = 3;

// No solution file is read beyond this; the largest issue's records are far smaller.
constexpr size_t kMaxSolutionFile = size_t{64} << 20;

size_t& historyLimitBytes() {
    static size_t limit = kInflateCap;
    return limit;
}

// The name a damaged history file is kept under: "<file>.damaged-<n>" with the first n free.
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

// An output stream that appends to a string.
class StringOutStream : public std::ostream {
  public:
    explicit StringOutStream(std::string& text) : std::ostream(nullptr), buffer_(text) {
        rdbuf(&buffer_);
    }

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(std::string& text) : text_(text) {}

      protected:
        std::streamsize xsputn(const char* data, std::streamsize count) override {
            text_.append(data, static_cast<size_t>(count));
            return count;
        }
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                text_.push_back(traits_type::to_char_type(c));
            }
            return traits_type::not_eof(c);
        }

      private:
        std::string& text_;
    };
    Buffer buffer_;
};

}  // namespace

JCNumber::~JCNumber() {
    saveSol();
}

void JCNumber::setSolutionExtension(const std::string& ext) {
    const size_t dot = path.rfind('.');
    solutionPath = dot == std::string::npos ? ext : path.substr(0, dot + 1) + ext;
}

void JCNumber::loadSol(bool playX3) {
    if (path.empty()) {
        return;
    }
    const JCData* first = pages.empty() ? nullptr : &pages.front();
    const char* ext = "zjs";
    if (first != nullptr && !first->isPhil() && !playX3 && first->xa3aPable) {
        ext = "xjs";
    }
    setSolutionExtension(ext);

    std::string bytes;
    const WholeFile::Result read = WholeFile::read(solutionPath, kMaxSolutionFile, bytes);
    if (read == WholeFile::Result::Ok) {
        MemoryInStream in(bytes.data(), bytes.size());
        for (JCData& page : pages) {
            page.readSolFrom(in);
        }
    } else if (WholeFile::unreadable(read) && lockedFiles.insert(solutionPath).second) {
        // Taken as empty, the next save would write the blank pages over the user's work.
        MessageBox::show(kUnreadableSolution, kReadErrorTitle);
    }
    if (isRealTime()) {
        loadHistoryFile();
    }
}

void JCNumber::loadHistoryFile() {
    const std::string file = historyPath();
    EncryptedStreams::FileContent content =
        EncryptedStreams::ReadFile(file, build_settings::kRealTimeSeed, historyLimit());
    if (WholeFile::unreadable(content.file)) {
        if (lockedFiles.insert(file).second) {
            MessageBox::show(kUnreadableHistory, kReadErrorTitle);
        }
        return;
    }
    if (content.file != WholeFile::Result::Ok) {
        return;
    }
    const bool whole = loadHistoryDocument(content.payload) && content.complete;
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

size_t JCNumber::historyLimit() {
    return historyLimitBytes();
}

void JCNumber::setHistoryLimit(size_t bytes) {
    historyLimitBytes() = bytes == 0 ? kInflateCap : std::min(bytes, kInflateCap);
}

bool JCNumber::saveSol() {
    if (solutionPath.empty()) {
        return true;
    }
    bool anyChanged = false;
    for (const JCData& page : pages) {
        anyChanged = anyChanged || page.isChanged();
    }
    if (!anyChanged) {
        return true;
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
    bool ok = lockedFiles.count(solutionPath) == 0 && AtomicFile::write(solutionPath, records);

    if (isRealTime() && lockedFiles.count(historyPath()) != 0) {
        ok = false;
    } else if (isRealTime()) {
        // Writing the document marks every history saved; that is taken back when the
        // files do not reach the disk, so that the next save writes them again.
        std::vector<bool> historyChanged;
        historyChanged.reserve(pages.size());
        for (const JCData& page : pages) {
            historyChanged.push_back(page.solution.changed);
        }
        const std::string document = historyDocument();
        // The reader inflates no more than the limit: a longer document would be saved, then
        // read back as nothing and written over. The last file that fits is kept instead.
        const bool fits = document.size() <= historyLimit();
        if (!fits && !historyFullTold) {
            historyFullTold = true;
            MessageBox::show(kHistoryFull, kWriteErrorTitle);
        }
        std::string scrambled;
        if (fits) {
            StringOutStream out(scrambled);
            EncryptedStreams::Write(out, build_settings::kRealTimeSeed, document.data(),
                                    document.size(), kHistoryLevel);
        }
        const bool historyOk = !scrambled.empty() && AtomicFile::write(historyPath(), scrambled);
        ok = ok && historyOk;
        if (!ok) {
            for (size_t i = 0; i < pages.size(); ++i) {
                pages[i].solution.changed = historyChanged[i];
            }
        }
    }
    return ok;
}

std::string JCNumber::readHistoryFile(const std::string& file) {
    return EncryptedStreams::Read(file, build_settings::kRealTimeSeed);
}
