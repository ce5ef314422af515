/*
 * Writes a move to the page as one rectangle or cell by cell, and judges the page by comparing its
 * cells with the answer. For the two path moves apply() answers false and leaves the page alone.
 * pictureStatus() keeps no state, so X3Kind uses it too.
 */
#include "game/nonogram_kind.h"

#include "model/jc_data.h"
#include "settings/jc_options.h"

bool NonogramKind::apply(JCData& page, const PuzzleMove& move) {
    switch (move.type) {
        case PuzzleMove::Type::Run:
            page.setFieldRect(move.run, move.value);
            return true;
        case PuzzleMove::Type::Marks: {
            const bool crosses = options_.is(OptionKeys::kActiveEmptyPomet);
            for (const auto& [cell, mark] : move.cells) {
                if (mark > 0 || crosses) {
                    page.setFieldSingle(static_cast<uint64_t>(cell.x),
                                        static_cast<uint64_t>(cell.y), mark);
                }
            }
            return true;
        }
        case PuzzleMove::Type::AddPath:
        case PuzzleMove::Type::RemovePath:
            break;
    }
    return false;
}

PageStatus NonogramKind::status(const JCData& page) const {
    return pictureStatus(page);
}

PageStatus NonogramKind::pictureStatus(const JCData& page) {
    bool error = false;
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            const int32_t v = page.getField(x, y);
            int32_t a = page.getIOField(x, y);
            if (a < 0) {
                a = 0;
            }
            // One empty cell that needs a colour decides at once, even after an error was seen.
            // With answer 2, a cell at 0 gives Unfinished, while 3 or -1 counts as an error.
            if (v == 0 && a != 0) {
                return PageStatus::Unfinished;
            }
            if ((v > 0 && v != a) || (v < 0 && a != 0)) {
                error = true;
            }
        }
    }
    return error ? PageStatus::Wrong : PageStatus::Correct;
}
