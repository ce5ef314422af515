/*
 * Keeps the issue, its solving times and the clock in step while issues are opened, closed and
 * saved. Each switch of issue empties the times and hides the clock first, since the clock counts
 * into those same times. loadSolutions() reads the solutions before the times, whose file name
 * comes from the solution path.
 */
#include "game/open_game.h"

#include "issue/solved_summary.h"
#include "platform/base/message_box.h"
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
    // Holds only while the current page points into issue_.pages, as selectPage() sets it.
    return static_cast<int>(p - issue_.pages.data());
}

IssueNotices OpenGame::loadSolutions(bool playX3) {
    IssueNotices notices = issue_.loadSol(playX3);
    loadTimes();
    return notices;
}

void OpenGame::tell(const IssueNotices& notices) {
    for (const IssueNotice& notice : notices) {
        MessageBox::show(notice.text, notice.title);
    }
}

void OpenGame::loadTimes() {
    if (issue_.solutionPath.empty()) {
        times_.load({}, issue_.pages.size());
        return;
    }
    times_.load(SolvingTimes::fileFor(issue_.solutionPath), issue_.pages.size());
}

OpenGame::Saved OpenGame::save() {
    Saved saved;
    const IssueSaved solutions = issue_.saveSol();
    saved.solutions = solutions.ok;
    tell(solutions.notices);
    // Skipped times still count as saved, because the flag starts out true.
    if (times_.path().empty() || !times_.changed()) {
        return saved;
    }
    saved.times = times_.save();
    // The summary follows only a successful write, so the stored count does not run ahead of the
    // times file.
    if (saved.times) {
        SolvedSummary::store(SolvedSummary::stemOf(issue_.path),
                             {times_.solvedCount(), static_cast<int>(times_.size())});
    }
    return saved;
}

std::string OpenGame::Saved::failed() const {
    if (!solutions && !times) {
        return "the solutions and the solving times";
    }
    // Meant for a failed save: solutions being true leaves the times as the part that failed.
    return solutions ? "the solving times" : "the solutions";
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
