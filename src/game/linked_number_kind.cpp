/*
 * Applies the rules of linked-number pages. open moves the page's numbers into a grid, against
 * which every new path is checked; the page itself holds the covered cells and the committed
 * paths. Since only valid paths are laid, status needs to look at nothing but the numbered cells.
 */
#include "game/linked_number_kind.h"

#include <algorithm>
#include <utility>

#include "model/jc_data.h"

void LinkedNumberKind::open(JCData& page) {
    page.fillPhilField(numbers_);
}

bool LinkedNumberKind::canCommit(const JCData& page, const PhilPath& path) const {
    const auto n = static_cast<int32_t>(path.size());
    if (n < 1) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        const wxPoint c = path[static_cast<size_t>(i)];
        const bool end = i == 0 || i == n - 1;
        // A path of 3 cells needs a 3 at both ends and no number between; a path of one cell is
        // both ends at once and needs a 1. The bounds test comes first, as it guards the casts and
        // the grid access after it.
        if (!numbers_.contains(c.x, c.y) ||
            page.getField(static_cast<uint64_t>(c.x), static_cast<uint64_t>(c.y)) != 0 ||
            numbers_[c.x][c.y] != (end ? n : 0)) {
            return false;
        }
    }
    return true;
}

std::optional<PhilPath> LinkedNumberKind::pathAt(const JCData& page, wxPoint cell) {
    for (PhilPath& path : page.solution.getPhilPathes()) {
        if (std::find(path.begin(), path.end(), cell) != path.end()) {
            return std::move(path);
        }
    }
    return std::nullopt;
}

bool LinkedNumberKind::apply(JCData& page, const PuzzleMove& move) {
    switch (move.type) {
        case PuzzleMove::Type::AddPath:
            // Refused before anything is changed, so the caller has no step to undo.
            if (!canCommit(page, move.path)) {
                return false;
            }
            page.setPathFill(move.path, 1);
            return true;
        case PuzzleMove::Type::RemovePath: {
            const std::optional<PhilPath> found = pathAt(page, move.cell);
            if (!found) {
                return false;
            }
            page.removePathFill(*found);
            return true;
        }
        case PuzzleMove::Type::Run:
        case PuzzleMove::Type::Marks:
            break;
    }
    return false;
}

void LinkedNumberKind::clear(JCData& page) {
    // A list of its own, because removing paths changes the solution they were read from.
    const std::vector<PhilPath> paths = page.solution.getPhilPathes();
    page.beginUndoGroup();
    for (const PhilPath& path : paths) {
        page.removePathFill(path);
    }
    // A covered cell no path explains (a damaged record) is freed as well.
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            if (page.getField(x, y) != 0) {
                page.setFieldSingle(x, y, 0);
            }
        }
    }
    page.endUndoGroup();
}

// Gives Unfinished or Correct, never Wrong. Unnumbered cells may stay free, and a page without
// numbers counts as solved at once.
PageStatus LinkedNumberKind::status(const JCData& page) const {
    for (size_t x = 0; x < numbers_.width(); ++x) {
        for (size_t y = 0; y < numbers_.height(); ++y) {
            if (numbers_[x][y] > 0 && page.getField(x, y) == 0) {
                return PageStatus::Unfinished;
            }
        }
    }
    return PageStatus::Correct;
}
