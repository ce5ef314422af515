#pragma once
#include <cstdint>

// A cell address: x counts columns from the left, y rows from the top, both from 0.
struct wxPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const wxPoint&) const = default;
};

// A rectangle of cells.
struct wxRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
