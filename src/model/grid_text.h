#pragma once
#include <cstdint>

#include "model/grid.h"

// Fills every cell of `picture` from a grid text of width x height characters, row by row from
// the top: a character of code k gives k - 48, and a value above `maxColor` (or a character below
// the digit 0) gives 0. The text must hold at least width x height characters.
void readGridText(Grid& picture, const char* text, uint32_t maxColor);
// Fills every cell of `picture` from width x height bytes in the same order, each byte the
// cell's value.
void readGridBytes(Grid& picture, const uint8_t* cells);
