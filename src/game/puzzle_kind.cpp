/*
 * NonogramKind takes this default clear, while X3Kind also reopens its start cells.
 */
#include "game/puzzle_kind.h"

#include "model/jc_data.h"

void PuzzleKind::clear(JCData& page) {
    page.clearSol();
}
