#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/base/main_queue.h"

// Drains the main queue on this thread until `done` holds or the time runs out.
inline bool drainUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        MainQueue::drain();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
