// The solution file and the real-time history file of the open issue.
#include <algorithm>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <vector>

#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/atomic_file.h"
#include "settings/jc_options.h"

namespace {

// The history file is written every 20 seconds on the main thread, so it is compressed for
// speed; any zlib level reads back the same.
constexpr int kHistoryLevel = 3;

// No solution file is read beyond this; the largest issue's records are far smaller.
constexpr std::streamoff kMaxSolutionFile = std::streamoff{64} << 20;

// The first kMaxSolutionFile bytes of the file; false when it cannot be opened.
bool readSolutionFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0, std::ios::beg)) {
        return false;
    }
    bytes.assign(static_cast<size_t>(std::min(size, kMaxSolutionFile)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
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

void JCNumber::loadSol() {
    if (path.empty()) {
        return;
    }
    const JCData* first = pages.empty() ? nullptr : &pages.front();
    const char* ext = "zjs";
    if (first != nullptr && !first->isPhil() && !JCOptions::instance().is("CurType") &&
        first->xa3aPable) {
        ext = "xjs";
    }
    setSolutionExtension(ext);

    std::string bytes;
    if (readSolutionFile(solutionPath, bytes)) {
        MemoryInStream in(bytes.data(), bytes.size());
        for (JCData& page : pages) {
            page.readSolFrom(in);
        }
    }
    if (isRealTime()) {
        loadHistoryDocument(readHistoryFile(historyPath()));
    }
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
    bool ok = AtomicFile::write(solutionPath, records);

    if (isRealTime()) {
        // Writing the document marks every history saved; that is taken back when the
        // files do not reach the disk, so that the next save writes them again.
        std::vector<bool> historyChanged;
        historyChanged.reserve(pages.size());
        for (const JCData& page : pages) {
            historyChanged.push_back(page.solution.changed);
        }
        const std::string document = historyDocument();
        std::string scrambled;
        {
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
