#include "game/open_game.h"

#include "platform/base/platform_data_path.h"
#include "platform/ui/core/node.h"

int OpenGame::open(const std::string& name) {
    return issue_.LoadFile(name);
}

void OpenGame::open(JCNumber& read, const std::string& name) {
    issue_.takeLoaded(read, name);
}

bool OpenGame::isOpen(const std::string& name) const {
    return !issue_.path.empty() && issue_.path == PlatformDataPath::getPath(name);
}

bool OpenGame::selectPage(int index) {
    if (index < 0 || static_cast<size_t>(index) >= issue_.pages.size()) {
        return false;
    }
    issue_.curPage = &issue_.pages[static_cast<size_t>(index)];
    return true;
}

void OpenGame::startAutosave(Node& view) {
    view.schedule([this](float) { save(); }, kAutosaveSeconds, "autosave");
}
