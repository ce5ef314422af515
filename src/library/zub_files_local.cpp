#include "library/zub_files_local.h"

#include "game/open_game.h"
#include "library/library_context.h"
#include "library/zz_number_base.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"

ZUBFilesLocal::ZUBFilesLocal(OpenGame& game, LibraryContext& library)
    : ZUBFilesLayer(game, library) {
    scheduleUpdate();
}

void ZUBFilesLocal::createControls() {
    zzNumberBase& base = library_.numbers();
    const std::vector<int64_t> numbers = base.getFilesList();
    clearTree();
    solved_ = SolvedSummary::read();
    // Files that could not be read have no title or date to file them by: they are listed
    // after the series, by their names, so that they can be opened (to be told why not) and
    // deleted like any issue.
    std::vector<ZUBFilesListItem> unreadable;
    for (int64_t number : numbers) {
        unsigned long parts[3] = {0, 0, 0};
        const std::string damaged = base.getUnreadableFile(number);
        Usual::string2array3((damaged.empty() ? base.getFilename(number) : damaged).c_str(), parts);
        const ZUBFilesListItem::Numbers three{parts[0], parts[1], parts[2]};
        if (damaged.empty()) {
            root.appendLeaf(base.getTitle(number), base.getDate(number), three);
            continue;
        }
        std::string line = "Файл ";
        line += damaged;
        line += kUnreadableNote;
        ZUBFilesListItem row(line, "", three);
        row.fileName = damaged;
        unreadable.push_back(std::move(row));
    }
    optimizeTree();
    root.children.insert(root.children.end(), unreadable.begin(), unreadable.end());
    const int32_t last = game_.options().get(OptionKeys::kLastNumber);
    if (last != 0) {
        root.toggleNumber(static_cast<uint64_t>(last));
    }
    updateTree();
    if (numbers.empty()) {
        showHint(kEmptyHint, nullptr);
    }
    builtFrom_ = base.version();
    built_ = true;
}

std::string ZUBFilesLocal::rowNote(const ZUBFilesListItem& item) const {
    if (solved_.empty()) {
        return {};
    }
    // The empty extension leaves the bare key, such as "33-306-2777", under which
    // removeSolutionFiles() also stores counts.
    auto it = solved_.find(item.getFilenameExt(""));
    if (it == solved_.end()) {
        return {};
    }
    return "решено " + std::to_string(it->second.solved) + " из " +
           std::to_string(it->second.pages);
}

void ZUBFilesLocal::update(float /*dt*/) {
    // The rows were made from the register: it is loaded already.
    if (built_ && builtFrom_ != library_.numbers().version()) {
        built_ = false;
        clearTree();
    }
}
