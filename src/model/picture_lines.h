#pragma once
#include <cstddef>
#include <vector>

#include "model/grid.h"
#include "model/num_line.h"

// The clue lines of a whole answer picture, as NumLine::line2dots gives them line by line.
// Each returns the largest number of blocks of one line (the width of the clue area).
size_t deriveColumnLines(const Grid& picture, std::vector<NumLine>& columns);
size_t deriveRowLines(const Grid& picture, std::vector<NumLine>& rows);
