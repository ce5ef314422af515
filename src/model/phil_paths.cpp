// Paths of a linked-number page: the path commands of the committed steps.
#include <algorithm>
#include <memory>

#include "model/commands.h"
#include "model/jc_data.h"
#include "model/jc_do.h"

void JCDo::addPhilPath(const PhilPath& path) {
    group.commands.push_back(std::make_unique<JCPathCommand>(this, path, 1));
}

void JCDo::appendPhilPath(const PhilPath& path, int32_t value) {
    for (const wxPoint& p : path) {
        if (field.contains(p.x, p.y)) {
            field[p.x][p.y] = value;
        }
    }
}

void JCDo::removePhilPathAt(wxPoint cell, bool move) {
    for (size_t i = 0; i < undoStack.size(); ++i) {
        // Only the last path of a step is a candidate.
        const PhilPath* last = nullptr;
        for (const auto& command : undoStack[i].commands) {
            if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get())) {
                last = &path->path;
            }
        }
        if (last == nullptr || std::find(last->begin(), last->end(), cell) == last->end()) {
            continue;
        }
        appendPhilPath(*last, 0);
        if (move) {
            UndoGroup step = std::move(undoStack[i]);
            undoStack.erase(undoStack.begin() + static_cast<std::ptrdiff_t>(i));
            redoStack.push_back(std::move(step));
            changed = true;
        }
        return;
    }
}

const std::vector<PhilPath>& JCDo::getPhilPathes() const {
    // One shared result, refilled by every call. Never destroyed: the issue object saves the
    // solutions (and so asks for the paths) when it goes at program end.
    static std::vector<PhilPath>& paths = *new std::vector<PhilPath>;
    paths.clear();
    for (const UndoGroup& step : undoStack) {
        for (const auto& command : step.commands) {
            if (const auto* path = dynamic_cast<const JCPathCommand*>(command.get())) {
                paths.push_back(path->path);
            }
        }
    }
    return paths;
}

void JCData::setPathFill(const PhilPath& path, int32_t value) {
    for (const wxPoint& p : path) {
        solution.setField(p.x, p.y, value);
    }
    solution.addPhilPath(path);
    commit();
}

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
