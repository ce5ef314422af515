// What the history of a page says its cells and clue marks are, and bringing the solution state
// in line with it.
#include "model/commands.h"
#include "model/jc_do.h"

// Rebuilds the state from undoStack alone, first step to last; redoStack plays no part. Both
// outputs are replaced whole, whatever they held before, and this object stays unchanged.
void JCDo::replayHistory(Grid& cells, std::vector<std::vector<NumLine>>& marks) const {
    // The steps act on a scratch state that borrows nothing from this one but its shape.
    JCDo scratch;
    // Starting from an all-zero field and cleared marks makes the result depend only on the
    // recorded steps. The lines are copied for their clues, then unmarked one by one.
    scratch.field.assign(field.width(), field.height(), 0);
    scratch.lines = lines;
    for (auto& group : scratch.lines) {
        for (NumLine& line : group) {
            for (size_t j = 0; j < line.dots.size(); ++j) {
                line.setMarked(j, false);
            }
        }
    }
    for (const UndoGroup& step : undoStack) {
        for (const auto& command : step.commands) {
            if (const auto* dot = dynamic_cast<const JCDotCommand*>(command.get())) {
                // redoDot works on the state its solution pointer names, so a copy is aimed at the
                // scratch state and the recorded command keeps its own target.
                JCDotCommand again = *dot;
                again.solution = &scratch;
                again.redoDot();
            } else if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get())) {
                // Only the sign of the value counts here: 3 is passed as 1, while 0 or a negative
                // value is passed as 0.
                scratch.appendPhilPath(path->path, path->value > 0 ? 1 : 0);
            }
        }
    }
    cells = std::move(scratch.field);
    marks = std::move(scratch.lines);
}

// Writes only what differs from the replayed history and returns how many cells and marks that
// was: two cells and one mark give 3, and 0 means both already agreed. No command is recorded for
// these writes.
size_t JCDo::takeHistoryCells() {
    Grid cells;
    std::vector<std::vector<NumLine>> marks;
    replayHistory(cells, marks);
    size_t changedCount = 0;
    for (size_t x = 0; x < field.width(); ++x) {
        for (size_t y = 0; y < field.height(); ++y) {
            if (field[x][y] != cells[x][y]) {
                field[x][y] = cells[x][y];
                ++changedCount;
            }
        }
    }
    for (size_t group = 0; group < lines.size() && group < marks.size(); ++group) {
        for (size_t i = 0; i < lines[group].size() && i < marks[group].size(); ++i) {
            NumLine& line = lines[group][i];
            // The clue index needs no check against marks, because replayHistory built them as a
            // copy of these same lines.
            for (size_t j = 0; j < line.dots.size(); ++j) {
                const bool on = marks[group][i].dot(j).marked;
                if (line.dots[j].marked != on) {
                    line.setMarked(j, on);
                    ++changedCount;
                }
            }
        }
    }
    return changedCount;
}

namespace {

// A cell's value, or a mark's as 0 or 1, as a dot command reads it.
int32_t normalized(const JCDotCommand& dot, int32_t value) {
    return dot.x < 0 || dot.y < 0 ? (value != 0 ? 1 : 0) : value;
}

// Applies `to` at the command's address on `scratch`; true when the value there was `expected`.
// A mark command toggling instead of setting (a value below 0) is never written: it fits nothing.
bool stepFrom(JCDo& scratch, const JCDotCommand& dot, int32_t expected, int32_t to) {
    if ((dot.x < 0 || dot.y < 0) && dot.value < 0) {
        return false;
    }
    JCDotCommand probe = dot;
    probe.solution = &scratch;
    probe.value = normalized(dot, to);
    return probe.redoDot() == normalized(dot, expected);
}

}  // namespace

bool JCDo::historyFitsCells(bool pathsAllowed) const {
    // Both walks start from the present state, on scratch copies of the cells and marks.
    for (const bool backwards : {true, false}) {
        JCDo scratch;
        scratch.field = field;
        scratch.lines = lines;
        const std::vector<UndoGroup>& steps = backwards ? undoStack : redoStack;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            for (const auto& command : step->commands) {
                const auto* dot = dynamic_cast<const JCDotCommand*>(command.get());
                if (dot == nullptr && !pathsAllowed) {
                    return false;
                }
                if (dot != nullptr &&
                    !(backwards ? stepFrom(scratch, *dot, dot->value, dot->back)
                                : stepFrom(scratch, *dot, dot->back, dot->value))) {
                    return false;
                }
            }
        }
    }
    return true;
}
