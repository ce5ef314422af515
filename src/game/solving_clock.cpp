/*
 * Adds frame times, in whole milliseconds, to the shown page's entry in SolvingTimes while
 * running() holds.
 */
#include "game/solving_clock.h"

#include <algorithm>
#include <cmath>

#include "issue/solving_times.h"

void SolvingClock::show(int index) {
    shown_ = index;
    carry_ = 0;
}

void SolvingClock::hide() {
    shown_ = -1;
    carry_ = 0;
}

bool SolvingClock::running() const {
    return shown_ >= 0 && focused_ && static_cast<size_t>(shown_) < times_.size() &&
           !times_.page(static_cast<size_t>(shown_)).solved;
}

void SolvingClock::advance(double seconds) {
    // Written this way, the test also turns away NaN.
    if (!running() || !(seconds > 0)) {
        return;
    }
    // Two frames of 16.7 ms add 16 and then 17, as the carried 0.7 makes the second 17.4; a frame
    // of 5 seconds counts as 1000 ms.
    carry_ += std::min(seconds, kMaxStepSeconds) * 1000;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    times_.add(static_cast<size_t>(shown_), static_cast<int64_t>(whole));
}

bool SolvingClock::solve() {
    return shown_ >= 0 && times_.solve(static_cast<size_t>(shown_));
}

int64_t SolvingClock::shownMillis() const {
    return shown_ < 0 ? 0 : times_.page(static_cast<size_t>(shown_)).millis;
}

bool SolvingClock::shownSolved() const {
    return shown_ >= 0 && times_.page(static_cast<size_t>(shown_)).solved;
}
