/*
 * Wall-clock reads go through the installed environment; steady ones bypass it.
 */
#include "platform/base/clock.h"

#include <chrono>

#include "platform/base/environment.h"

int64_t PlatformClock::micros() {
    return Environment::current().clock.micros();
}

int64_t PlatformClock::steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t PlatformClock::seconds() {
    // Drops the fraction: 1999999 microseconds give 1.
    return micros() / 1000000;
}
