// Paths of a linked-number page: the path commands of the committed steps.
#include <algorithm>
#include <memory>

#include "model/commands.h"
#include "model/jc_data.h"
#include "model/jc_do.h"

// Records the path as a command of value 1 in the open step and leaves the cells alone.
// getPhilPathes() reads only undoStack, so the path is not listed until the step is committed.
void JCDo::addPhilPath(const PhilPath& path) {
    group.commands.push_back(std::make_unique<JCPathCommand>(this, path, 1));
}

void JCDo::removePhilPath(const PhilPath& path) {
    group.commands.push_back(std::make_unique<JCPathCommand>(this, path, 0));
}

// Writes the cells directly, with no dot command, so undo knows nothing of the change; points
// outside the field are skipped.
void JCDo::appendPhilPath(const PhilPath& path, int32_t value) {
    for (const wxPoint& p : path) {
        if (field.contains(p.x, p.y)) {
            field[p.x][p.y] = value;
        }
    }
}

void JCDo::removePhilPathAt(wxPoint cell, bool move) {
    const std::vector<PhilPath> live = getPhilPathes();
    for (size_t i = 0; i < undoStack.size(); ++i) {
        // Only the last path a step adds is a candidate, and only while no later step removed
        // it.
        const PhilPath* last = nullptr;
        for (const auto& command : undoStack[i].commands) {
            if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get());
                path != nullptr && path->value > 0) {
                last = &path->path;
            }
        }
        // The path must hold the cell and still be live; paths are compared by their points, not
        // by command.
        if (last == nullptr || std::find(last->begin(), last->end(), cell) == last->end() ||
            std::find(live.begin(), live.end(), *last) == live.end()) {
            continue;
        }
        appendPhilPath(*last, 0);
        if (move) {
            // The step is moved out before erase() shifts the later steps down over its slot; at
            // the back of redoStack it is the next to be redone.
            UndoGroup step = std::move(undoStack[i]);
            undoStack.erase(undoStack.begin() + static_cast<std::ptrdiff_t>(i));
            redoStack.push_back(std::move(step));
            changed = true;
        }
        // At most one path goes per call, the one from the oldest matching step.
        return;
    }
}

std::vector<PhilPath> JCDo::getPhilPathes() const {
    std::vector<PhilPath> paths;
    // A command of value 0 takes back the path an earlier one added.
    for (const UndoGroup& step : undoStack) {
        for (const auto& command : step.commands) {
            if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get())) {
                if (path->value > 0) {
                    paths.push_back(path->path);
                } else if (auto it = std::find(paths.begin(), paths.end(), path->path);
                           it != paths.end()) {
                    // Only the first equal path goes: adding A, B, A and then removing A leaves B,
                    // A. A removal without a match is ignored.
                    paths.erase(it);
                }
            }
        }
    }
    return paths;
}

// The cell changes and the path command gather in the same open group before commit(), so they
// form one step.
void JCData::setPathFill(const PhilPath& path, int32_t value) {
    for (const wxPoint& p : path) {
        solution.setField(p.x, p.y, value);
    }
    solution.addPhilPath(path);
    commit();
}

void JCData::removePathFill(const PhilPath& path) {
    for (const wxPoint& p : path) {
        solution.setField(p.x, p.y, 0);
    }
    solution.removePhilPath(path);
    commit();
}

// Where two numbered dots share a cell, the later one in philDots wins.
void JCData::fillPhilField(Grid& grid) {
    grid.assign(width, height, 0);
    for (const PhilDot& dot : philDots) {
        // Numbered cells outside the page are left out.
        if (grid.contains(dot.x, dot.y)) {
            grid[dot.x][dot.y] = dot.number;
        }
    }
    dx = 0;
    dy = 0;
}
