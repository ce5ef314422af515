#include "library/zub_files_local.h"

#include "library/zz_number_base.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"

ZUBFilesLocal::ZUBFilesLocal(OpenGame& game) : ZUBFilesLayer(game) {
    scheduleUpdate();
}

void ZUBFilesLocal::createControls() {
    zzNumberBase& base = zzNumberBase::instance(game_);
    const std::vector<int64_t> numbers = base.getFilesList();
    clearTree();
    solved_ = SolvedSummary::read();
    for (int64_t number : numbers) {
        unsigned long parts[3] = {0, 0, 0};
        Usual::string2array3(base.getFilename(number).c_str(), parts);
        root.appendLeaf(base.getTitle(number), base.getDate(number),
                        ZUBFilesListItem::Numbers{parts[0], parts[1], parts[2]});
    }
    optimizeTree();
    const int32_t last = JCOptions::instance().get(OptionKeys::kLastNumber);
    if (last != 0) {
        root.toggleNumber(static_cast<uint64_t>(last));
    }
    updateTree();
    if (numbers.empty()) {
        showHint(kEmptyHint, nullptr);
    }
    builtFrom_ = zzNumberBase::version();
    built_ = true;
}

std::string ZUBFilesLocal::rowNote(const ZUBFilesListItem& item) const {
    if (solved_.empty()) {
        return {};
    }
    auto it = solved_.find(item.getFilenameExt(""));
    if (it == solved_.end()) {
        return {};
    }
    return "решено " + std::to_string(it->second.solved) + " из " +
           std::to_string(it->second.pages);
}

void ZUBFilesLocal::update(float /*dt*/) {
    if (built_ && builtFrom_ != zzNumberBase::version()) {
        built_ = false;
        clearTree();
    }
}
