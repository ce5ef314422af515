#pragma once
#include <cstdint>

// The seeded random sequence of the X3 layout: one process-wide generator whose sequence is
// fixed by the C++ standard (minimal standard linear congruential), so a page gets the same
// layout on every platform and compiler. The layout engine seeds it; the X3 canvas continues
// the same sequence.
class X3Random {
  public:
    static void seed(uint32_t value);
    // The next number, 0 or more (as the C library's rand); "next() mod n" draws from 0..n-1.
    static int32_t next();
    // next() mod n, for n >= 1.
    static int32_t below(int32_t n);
};
