#include "game/open_game.h"

#include "issue/solved_summary.h"
#include "platform/base/platform_data_path.h"

int OpenGame::open(const std::string& name) {
    times_.clear();
    clock_.hide();
    return issue_.LoadFile(name);
}

void OpenGame::open(JCNumber& read, const std::string& name) {
    times_.clear();
    clock_.hide();
    issue_.takeLoaded(read, name);
}

void OpenGame::close() {
    times_.clear();
    clock_.hide();
    issue_.clear();
}

int OpenGame::pageIndex() {
    JCData* p = page();
    if (p == nullptr) {
        return -1;
    }
    return static_cast<int>(p - issue_.pages.data());
}

void OpenGame::loadSolutions(bool playX3) {
    issue_.loadSol(playX3);
    loadTimes();
}

void OpenGame::loadTimes() {
    if (issue_.solutionPath.empty()) {
        times_.load({}, issue_.pages.size());
        return;
    }
    times_.load(SolvingTimes::fileFor(issue_.solutionPath), issue_.pages.size());
}

bool OpenGame::save() {
    const bool saved = issue_.saveSol();
    if (times_.path().empty() || !times_.changed()) {
        return saved;
    }
    const bool timesSaved = times_.save();
    if (timesSaved) {
        SolvedSummary::store(SolvedSummary::stemOf(issue_.path),
                             {times_.solvedCount(), static_cast<int>(times_.size())});
    }
    return saved && timesSaved;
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
