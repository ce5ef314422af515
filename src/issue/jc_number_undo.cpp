// The undo file of an issue not solved in real time: the history of every page, of the same
// form as the real-time history file, so that undo and redo outlive a restart. It is written
// after the solution file and read only where it replays onto the cells read from it: a crash
// between the two leaves an older history, which is then dropped, never applied.
#include <algorithm>

#include "build_settings.h"
#include "issue/encrypted_streams.h"
#include "issue/jc_number.h"
#include "issue/memory_stream.h"
#include "platform/base/atomic_file.h"
#include "platform/base/log.h"

namespace {

constexpr size_t kMaxUndoDocument = size_t{8} << 20;
// Written at every save where a history changed, on the main thread: compressed for speed.
constexpr int kUndoLevel = 3;

}  // namespace

size_t JCNumber::undoLimit() const {
    return std::min(historyLimit(), kMaxUndoDocument);
}

void JCNumber::saveUndoFile() {
    bool historyChanged = false;
    for (const JCData& page : pages) {
        historyChanged = historyChanged || page.solution.changed;
    }
    if (!historyChanged) {
        return;
    }
    const std::string document = boundedHistoryDocument(undoLimit());
    std::string scrambled;
    {
        StringOutStream out(scrambled);
        EncryptedStreams::Write(out, build_settings::kRealTimeSeed, document.data(),
                                document.size(), kUndoLevel);
    }
    if (document.size() > undoLimit() || scrambled.empty() ||
        !AtomicFile::write(undoPath(), scrambled)) {
        // Tried again at the next save; the cells are saved, only undo would not outlive a
        // restart.
        Log::error("%s could not be written", undoPath().c_str());
        for (JCData& page : pages) {
            page.solution.changed = true;
        }
    }
}

void JCNumber::loadUndoFile() {
    const std::string file = undoPath();
    const EncryptedStreams::FileContent content =
        EncryptedStreams::ReadFile(file, build_settings::kRealTimeSeed, undoLimit());
    if (content.file != WholeFile::Result::Ok) {
        if (content.file != WholeFile::Result::Missing) {
            Log::warning("%s: %s; the pages start without undo", file.c_str(),
                         WholeFile::describe(content.file));
        }
        return;
    }
    size_t dropped = 0;
    loadHistoryDocument(content.payload, true, &dropped);
    if (!content.complete || dropped > 0) {
        Log::warning("%s: %zu page histories do not fit the solutions and are dropped%s",
                     file.c_str(), dropped, content.complete ? "" : "; the file is damaged");
    }
}
