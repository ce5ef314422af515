#pragma once
#include "platform/ui/core/director.h"

namespace test_support {

// A tap at a world point (y up): the finger down and up at once, then the end of the frame.
inline void tap(Director& director, Vec2 p) {
    Touch t;
    t.location = t.previousLocation = t.startLocation = p;
    director.touchesBegan({t});
    director.touchesEnded({t});
    director.step(0);
}

}  // namespace test_support
