#pragma once
#include <cstdint>

// The clock every layer reads: the installed environment's (Environment::Clock), the wall
// clock in the app, a virtual clock in tests and the headless runner.
// Frames and timers are timed by steadyMicros() instead: the wall clock may be set back or
// forward while the app runs, the steady clock only goes on.
class PlatformClock {
  public:
    static int64_t seconds();  // seconds since 1970
    static int64_t micros();   // microseconds since 1970
    // Microseconds of a monotonic clock from an unspecified start; never virtual.
    static int64_t steadyMicros();
};
