#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "model/grid.h"
#include "model/num_line.h"

// The clue lines of a whole answer picture, as NumLine::line2dots gives them line by line.
// Each returns the largest number of blocks of one line (the width of the clue area).
size_t deriveColumnLines(const Grid& picture, std::vector<NumLine>& columns);
size_t deriveRowLines(const Grid& picture, std::vector<NumLine>& rows);

// The same for pictures whose cells are all 0 or 1, from bit masks of the filled cells. They
// give nothing when a cell holds another value; the lines may then be partly rebuilt.
std::optional<size_t> deriveBlackWhiteColumnLines(const Grid& picture,
                                                  std::vector<NumLine>& columns);
std::optional<size_t> deriveBlackWhiteRowLines(const Grid& picture, std::vector<NumLine>& rows);
