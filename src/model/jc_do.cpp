// Editing the solution state and moving through its history.
#include "model/jc_do.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/commands.h"
#include "platform/base/clock.h"

// Records edits as commands in `group`, commits that group as one history step, and moves whole
// steps between two stacks. Cells and clue marks share one address space: a cell has both
// coordinates from 0 up, a mark has one negative coordinate. Edits stay pending until append()
// moves them to undoStack, whose back is the newest step; the back of redoStack is the step to
// redo next. setFieldAvoidUndo() bypasses this and writes cells with no command.
const NumLine& JCDo::getNumLine(bool row, size_t index) const {
    const size_t group = row ? 1 : 0;
    if (group < lines.size() && index < lines[group].size()) {
        return lines[group][index];
    }
    return emptyLine;
}

void JCDo::setField(int32_t x, int32_t y, int32_t value) {
    group.addDotCommand(this, x, y, value);
}

void JCDo::addDotCommand(int32_t x, int32_t y, int32_t value) {
    group.addDotCommand(this, x, y, value);
}

void JCDo::setMark(bool row, uint32_t line, uint32_t clue, bool on) {
    constexpr uint32_t kMax = std::numeric_limits<int32_t>::max();
    if (line > kMax || clue > kMax) {
        return;
    }
    // Clue 0 becomes -1 and clue 2 becomes -3, so a mark cannot collide with a cell. The limit
    // above keeps both casts in range: the largest clue gives exactly the smallest int32_t.
    const int32_t mark = -1 - static_cast<int32_t>(clue);
    const int32_t index = static_cast<int32_t>(line);
    // The negative coordinate comes first for a row and second for a column, which tells the two
    // kinds of mark apart.
    if (row) {
        addDotCommand(mark, index, on ? 1 : 0);
    } else {
        addDotCommand(index, mark, on ? 1 : 0);
    }
}

void JCDo::clearMarks(bool row, int32_t line) {
    if (line < 0) {
        return;
    }
    const NumLine& numLine = getNumLine(row, static_cast<size_t>(line));
    const size_t count = numLine.dots.size();
    for (size_t j = 0; j < count; ++j) {
        const int32_t mark = -1 - static_cast<int32_t>(j);
        if (row) {
            addDotCommand(mark, line, 0);
        } else {
            addDotCommand(line, mark, 0);
        }
    }
}

void JCDo::clearSol() {
    for (size_t x = 0; x < field.size(); ++x) {
        for (size_t y = 0; y < field[x].size(); ++y) {
            addDotCommand(static_cast<int32_t>(x), static_cast<int32_t>(y), 0);
        }
    }
    for (size_t row = 0; row < 2 && row < lines.size(); ++row) {
        for (size_t i = 0; i < lines[row].size(); ++i) {
            const size_t count = lines[row][i].dots.size();
            for (size_t j = 0; j < count; ++j) {
                const int32_t mark = -1 - static_cast<int32_t>(j);
                const int32_t line = static_cast<int32_t>(i);
                if (row == 1) {
                    addDotCommand(mark, line, 0);
                } else {
                    addDotCommand(line, mark, 0);
                }
            }
        }
    }
    // Every step becomes redoable, the oldest last so that it is redone first.
    while (!undoStack.empty()) {
        redoStack.push_back(std::move(undoStack.back()));
        undoStack.pop_back();
    }
}

void JCDo::setFieldAvoidUndo(const std::vector<std::pair<int32_t, int32_t>>& cells,
                             const std::vector<int32_t>& values) {
    // Extra entries in the longer list are ignored.
    const size_t count = std::min(cells.size(), values.size());
    for (size_t i = 0; i < count; ++i) {
        const auto [x, y] = cells[i];
        if (field.contains(x, y)) {
            field[x][y] = values[i];
        }
    }
}

void JCDo::setTimeBase(int64_t now) {
    if (timeBase != 0) {
        return;
    }
    timeBase = now;
    if (!redoStack.empty()) {
        // undo() pushes the newest step first, so the front of redoStack has the latest time. With
        // now = 1000 and a step at 40 the base is 960, and a step committed at 1005 gets 45.
        timeBase = now - redoStack.front().time;
    } else if (!undoStack.empty()) {
        timeBase = now - undoStack.back().time;
    }
}

void JCDo::append() {
    changed = true;
    const int64_t now = PlatformClock::seconds();
    // Done before the empty check, so even an append() with nothing pending starts the clock.
    setTimeBase(now);
    if (group.commands.empty()) {
        return;
    }
    group.time = now - timeBase;
    group.forgetIndex();
    undoStack.push_back(std::move(group));
    group = UndoGroup();
    // A new step starts another course of history, so the undone steps can no longer be redone.
    redoStack.clear();
}

bool JCDo::undo() {
    if (undoStack.empty()) {
        return false;
    }
    changed = true;
    // The step stays on the stack while its commands run: undoing a path looks for it there.
    for (auto& command : undoStack.back().commands) {
        command->undo();
    }
    redoStack.push_back(std::move(undoStack.back()));
    undoStack.pop_back();
    return true;
}

bool JCDo::redo() {
    if (redoStack.empty()) {
        return false;
    }
    changed = true;
    for (auto& command : redoStack.back().commands) {
        command->redo();
    }
    undoStack.push_back(std::move(redoStack.back()));
    redoStack.pop_back();
    return true;
}
