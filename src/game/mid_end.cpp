/*
 * Runs the play on one page between the screen and the page's kind. A move goes through play,
 * which wraps the kind's change and the hints that follow it in one undo step and reports what to
 * redraw; check then decides whether the user is told of an error or a solve. Removals made during
 * a stroke are first recorded one by one and merged when it ends, which undo, redo, clear and
 * every other type of move bring about first.
 */
#include "game/mid_end.h"

#include <algorithm>

#include "game/solving_clock.h"
#include "issue/solving_times.h"
#include "model/commands.h"
#include "model/jc_data.h"
#include "settings/jc_options.h"
#include "solver/field_solver.h"

namespace {

// The smallest rectangle holding every cell of `path`.
wxRect around(const PhilPath& path) {
    if (path.empty()) {
        return {};
    }
    int32_t x0 = path[0].x, y0 = path[0].y, x1 = x0, y1 = y0;
    for (const wxPoint& p : path) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Both ends count, hence the + 1: cells (2, 3) to (2, 5) give x 2, y 3, width 1 and height 3.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

MidEnd::MidEnd(JCData& page, std::unique_ptr<PuzzleKind> kind, JCOptions& options)
    : page_(page), kind_(std::move(kind)), options_(options) {
    // Comes before the hints, since opening may lay out the page's clues anew, as linked-number
    // pages do.
    kind_->open(page_);
    if (kind_->hinted()) {
        // The hints of the page as it opens make no step of its history.
        page_.beginUndoGroup();
        runHints(page_, nullptr, options_.getHints());
        page_.dropUndoGroup();
    }
}

MoveReport MidEnd::play(const PuzzleMove& move) {
    // Only removals are gathered in a stroke, so any other move closes it first and stays a step
    // of its own.
    if (move.type != PuzzleMove::Type::RemovePath) {
        endStroke();
    }
    MoveReport report;
    page_.beginUndoGroup();
    report.applied = kind_->apply(page_, move);
    if (!report.applied) {
        page_.dropUndoGroup();  // nothing was recorded
        report.status = status();
        return report;
    }
    const wxRect whole{0, 0, static_cast<int32_t>(page_.width), static_cast<int32_t>(page_.height)};
    switch (move.type) {
        case PuzzleMove::Type::Run:
            report.redraw = move.run;
            break;
        case PuzzleMove::Type::Marks:
            report.redraw = whole;
            break;
        case PuzzleMove::Type::AddPath:
            report.redraw = around(move.path);
            break;
        case PuzzleMove::Type::RemovePath:
            report.redraw = whole;  // where the removed path lay only the kind knows
            break;
    }
    if (kind_->hinted()) {
        // The move and the dots and marks of its hint run are one undo step.
        const wxRect* area = move.type == PuzzleMove::Type::Run ? &move.run : nullptr;
        if (runHints(page_, area, options_.getHints())) {
            report.redraw = whole;
        }
    }
    page_.endUndoGroup();
    dirty_ = true;
    report.status = status();
    return report;
}

MoveReport MidEnd::applyRun(const wxRect& run, int32_t value) {
    PuzzleMove move;
    move.run = run;
    move.value = value;
    const MoveReport played = play(move);
    // check supplies the status and the message but knows nothing of the move, so those two values
    // are carried over from play.
    MoveReport report = check();
    report.applied = played.applied;
    report.redraw = played.redraw;
    return report;
}

void MidEnd::beginStroke() {
    endStroke();
    inStroke_ = true;
    // The present number of steps is also the index that the stroke's first step will get.
    strokeFrom_ = page_.solution.undoStack.size();
}

void MidEnd::endStroke() {
    if (!inStroke_) {
        return;
    }
    inStroke_ = false;
    std::vector<JCDo::UndoGroup>& steps = page_.solution.undoStack;
    // With strokeFrom_ = 4 and 7 steps on the stack, steps 5 and 6 are moved into step 4 and
    // erased, leaving 5. A stroke of one step or none needs no merging.
    if (steps.size() <= strokeFrom_ + 1) {
        return;
    }
    // Each step of the stroke freed another path: their cells never overlap, so one step
    // holds all their commands in the order they were recorded.
    JCDo::UndoGroup& first = steps[strokeFrom_];
    for (size_t i = strokeFrom_ + 1; i < steps.size(); ++i) {
        for (auto& command : steps[i].commands) {
            first.commands.push_back(std::move(command));
        }
        // The merged step ends up with the time of the stroke's last step.
        first.time = steps[i].time;
    }
    first.forgetIndex();
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(strokeFrom_ + 1), steps.end());
}

bool MidEnd::undo() {
    // Closed first, so that one undo takes back the whole stroke.
    endStroke();
    const bool done = page_.undo();
    dirty_ = dirty_ || done;
    forgetSolveUnlessCorrect();
    return done;
}

bool MidEnd::redo() {
    endStroke();
    const bool done = page_.redo();
    dirty_ = dirty_ || done;
    forgetSolveUnlessCorrect();
    return done;
}

void MidEnd::clear() {
    endStroke();
    kind_->clear(page_);
    dirty_ = true;
    forgetSolveUnlessCorrect();
}

// Once the page is no longer correct, solving it again is announced again; an undo or redo that
// leaves it correct stays silent.
void MidEnd::forgetSolveUnlessCorrect() {
    if (status() != PageStatus::Correct) {
        announced_ = false;
    }
}

MoveReport MidEnd::check() {
    MoveReport report;
    report.status = status();
    switch (report.status) {
        case PageStatus::Unfinished:
            announced_ = false;
            break;
        case PageStatus::Wrong:
            announced_ = false;
            // The error text is given once: with errorShown_ set, later wrong states are reported
            // without a message.
            if (!errorShown_) {
                errorShown_ = true;
                report.box = kWrongText;
            }
            break;
        case PageStatus::Correct:
            // Without a clock, each check of a correct page reports a solve. With one, announced_
            // lets a single report through until the page stops being correct.
            if (clock_ == nullptr) {
                report.box = kSolvedText;
                report.solvedNow = true;
            } else if (!announced_) {
                announced_ = true;
                // Stopped before the time is read below, so that the message shows the final time.
                clock_->solve();  // the time stops at the first solve
                report.box = kSolvedText;
                report.box += "\nВремя: ";
                report.box += SolvingTimes::clockText(clock_->shownMillis());
                report.solvedNow = true;
            }
            break;
    }
    return report;
}

void MidEnd::setClock(SolvingClock* clock) {
    clock_ = clock;
    // A page that was already solved when its clock arrives counts as announced, so opening it
    // brings no message. The null test must come first, as a clock may also be taken away.
    announced_ = clock_ != nullptr && clock_->shownSolved() && status() == PageStatus::Correct;
}

bool MidEnd::save() {
    // With no save function set, or when it fails, dirty_ keeps its value and the changes still
    // count as unsaved.
    if (!save_ || !save_()) {
        return false;
    }
    dirty_ = false;
    return true;
}

void MidEnd::startAutosave(const Timer& timer) {
    // The callback holds `this`, so the timer must not run it after this object is gone.
    timer([this] { save(); }, kAutosaveSeconds);
}
