#include "platform/base/clock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> virtualOn{false};
std::atomic<int64_t> virtualMicros{0};
}  // namespace

int64_t PlatformClock::micros() {
    if (virtualOn.load(std::memory_order_relaxed)) {
        return virtualMicros.load(std::memory_order_relaxed);
    }
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t PlatformClock::steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t PlatformClock::seconds() {
    return micros() / 1000000;
}

void PlatformClock::setVirtual(int64_t micros) {
    virtualMicros.store(micros);
    virtualOn.store(true);
}

void PlatformClock::advance(int64_t micros) {
    virtualMicros.fetch_add(micros);
}

void PlatformClock::useWallClock() {
    virtualOn.store(false);
}

bool PlatformClock::isVirtual() {
    return virtualOn.load();
}
