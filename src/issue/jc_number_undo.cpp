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

constexpr const char* kDocumentStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n";
constexpr const char* kDocumentEnd = "</pages>\n";
constexpr size_t kMaxUndoDocument = size_t{8} << 20;
// Written at every save where a history changed, on the main thread: compressed for speed.
constexpr int kUndoLevel = 3;

}  // namespace

size_t JCNumber::undoLimit() {
    return std::min(historyLimit(), kMaxUndoDocument);
}

std::string JCNumber::boundedHistoryDocument(size_t limit) {
    const size_t count = pages.size();
    std::vector<std::string> elements(count);
    std::vector<size_t> skipUndo(count, 0), skipRedo(count, 0);
    size_t size = std::char_traits<char>::length(kDocumentStart) +
                  std::char_traits<char>::length(kDocumentEnd);
    for (size_t i = 0; i < count; ++i) {
        pages[i].saveRTS(elements[i], i);
        size += elements[i].size();
    }
    // The longest history gives up about as many of its oldest steps as the excess takes,
    // until the document fits: undo steps from the oldest, then redo steps from the last to
    // be redone.
    while (size > limit) {
        const size_t i =
            static_cast<size_t>(std::max_element(elements.begin(), elements.end(),
                                                 [](const std::string& a, const std::string& b) {
                                                     return a.size() < b.size();
                                                 }) -
                                elements.begin());
        const JCDo& s = pages[i].solution;
        const size_t undoLeft = s.undoStack.size() - skipUndo[i];
        const size_t redoLeft = s.redoStack.size() - skipRedo[i];
        const size_t stepBytes = elements[i].size() / std::max<size_t>(1, undoLeft + redoLeft);
        const size_t excess = (size - limit) / std::max<size_t>(1, stepBytes);
        if (undoLeft > 0) {
            skipUndo[i] += std::clamp<size_t>(excess, 1, undoLeft);
        } else if (redoLeft > 0) {
            skipRedo[i] += std::clamp<size_t>(excess, 1, redoLeft);
        } else {
            break;  // no step left to give up: the bare page elements are all there is
        }
        size -= elements[i].size();
        elements[i].clear();
        pages[i].saveRTS(elements[i], i, skipUndo[i], skipRedo[i]);
        size += elements[i].size();
    }
    std::string text;
    text.reserve(size);
    text = kDocumentStart;
    for (const std::string& element : elements) {
        text += element;
    }
    text += kDocumentEnd;
    return text;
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
