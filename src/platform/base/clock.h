#pragma once
#include <cstdint>

// The clock every layer reads: the wall clock in the app, a virtual clock that tests and the
// headless runner set and advance, so hours can pass in a test without waiting.
// Frames and timers are timed by steadyMicros() instead: the wall clock may be set back or
// forward while the app runs, the steady clock only goes on.
class PlatformClock {
  public:
    static int64_t seconds();  // seconds since 1970
    static int64_t micros();   // microseconds since 1970
    // Microseconds of a monotonic clock from an unspecified start; never virtual.
    static int64_t steadyMicros();

    // Switches to a virtual clock standing at `micros`; it moves only by advance().
    static void setVirtual(int64_t micros);
    static void advance(int64_t micros);
    static void useWallClock();
    static bool isVirtual();
};
