#include "library/zub_files_local.h"

#include "library/zz_number_base.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"

ZUBFilesLocal::ZUBFilesLocal(OpenGame& game) : ZUBFilesLayer(game) {
    scheduleUpdate();
}

void ZUBFilesLocal::createControls() {
    zzNumberBase& base = zzNumberBase::instance();
    const std::vector<int64_t> numbers = base.getFilesList();
    clearTree();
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
    builtFrom_ = zzNumberBase::version();
    built_ = true;
}

void ZUBFilesLocal::update(float /*dt*/) {
    if (built_ && builtFrom_ != zzNumberBase::version()) {
        built_ = false;
        clearTree();
    }
}
