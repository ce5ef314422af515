// Editing a page's solution and its undo groups.
#include "model/jc_data.h"

// The editing methods call this last, so with no group open each call becomes its own undo step.
// Inside a group it does nothing, and the changes wait in `solution` until endUndoGroup() appends
// them together.
void JCData::commit() {
    if (!inUndoGroup) {
        solution.append();
        changed = true;
    }
}

void JCData::setFieldSingle(uint64_t x, uint64_t y, int32_t value) {
    if (x >= width || y >= height) {
        return;
    }
    solution.setField(static_cast<int32_t>(x), static_cast<int32_t>(y), value);
    commit();
}

void JCData::setFieldRect(const wxRect& r, int32_t value) {
    // Cells of the rectangle outside the page are skipped.
    for (int64_t i = 0; i < r.width; ++i) {
        // The sum is made in 64 bits so it cannot overflow: r.x = 2147483647 with i = 1 gives
        // 2147483648, which fails the width test below instead of wrapping to a negative column.
        const int64_t x = int64_t{r.x} + i;
        for (int64_t j = 0; j < r.height; ++j) {
            const int64_t y = int64_t{r.y} + j;
            if (x >= 0 && y >= 0 && static_cast<uint64_t>(x) < width &&
                static_cast<uint64_t>(y) < height) {
                solution.setField(static_cast<int32_t>(x), static_cast<int32_t>(y), value);
            }
        }
    }
    // One commit after both loops makes the whole rectangle a single undo step.
    commit();
}

void JCData::clearSol() {
    solution.clearSol();
    commit();
}

void JCData::clearMarks(bool row, int32_t line) {
    solution.clearMarks(row, line);
    commit();
}

void JCData::setMark(bool row, int32_t line, uint32_t clue, bool on) {
    if (line >= 0) {
        solution.setMark(row, static_cast<uint32_t>(line), clue, on);
    }
    commit();
}

// `values` runs parallel to `cells`, so a cell outside the page still adds an entry, 0, to keep
// the indexes matched. There is no commit() here, so this adds no undo step of its own.
void JCData::openSolAvoidUndo(const std::vector<std::pair<int32_t, int32_t>>& cells) {
    std::vector<int32_t> values;
    values.reserve(cells.size());
    for (const auto& [x, y] : cells) {
        values.push_back(
            x >= 0 && y >= 0 ? getIOField(static_cast<uint64_t>(x), static_cast<uint64_t>(y)) : 0);
    }
    solution.setFieldAvoidUndo(cells, values);
}

// The group is a flag, not a depth count: after two calls, the first endUndoGroup() already closes
// it.
void JCData::beginUndoGroup() {
    inUndoGroup = true;
}

void JCData::endUndoGroup() {
    inUndoGroup = false;
    solution.append();
    changed = true;
}

void JCData::dropUndoGroup() {
    // The changes stay in the field; only their record goes.
    inUndoGroup = false;
    solution.group = JCDo::UndoGroup();
}

// Undoing is itself a change to the page, so success sets `changed` and never clears it.
bool JCData::undo() {
    const bool done = solution.undo();
    if (done) {
        changed = true;
    }
    return done;
}

bool JCData::redo() {
    const bool done = solution.redo();
    if (done) {
        changed = true;
    }
    return done;
}

void JCData::saveRTS(std::string& text, uint64_t number, size_t skipUndo, size_t skipRedo) {
    solution.save(text, width, height, dx, dy, number, skipUndo, skipRedo);
}

void JCData::loadRTS(const pugi::xml_node& page) {
    solution.load(page);
}

bool JCData::takeSavedHistory(const pugi::xml_node& page) {
    // The paths are read before load() replaces the history, since they are the reference the
    // loaded one is compared with.
    const std::vector<PhilPath> paths = solution.getPhilPathes();
    std::vector<JCDo::UndoGroup> undo = std::move(solution.undoStack);
    std::vector<JCDo::UndoGroup> redo = std::move(solution.redoStack);
    const int64_t timeBase = solution.timeBase;
    // This local hides the page's own `changed`; it holds the flag of `solution`, put back on
    // failure.
    const bool changed = solution.changed;
    solution.load(page);
    if (solution.historyFitsCells(isPhil()) && (!isPhil() || solution.getPhilPathes() == paths)) {
        return true;
    }
    // Not the history of these cells (the two files were not written together): never
    // applied, the page keeps what it had.
    solution.undoStack = std::move(undo);
    solution.redoStack = std::move(redo);
    solution.timeBase = timeBase;
    solution.changed = changed;
    return false;
}
