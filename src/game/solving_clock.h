#pragma once
#include <cstdint>

class SolvingTimes;

// Counts the solving time of the page on screen: only while a page is shown, the window has
// the focus and the page is not solved yet. The puzzle screen tells it what happens; the time
// goes into the SolvingTimes.
class SolvingClock {
  public:
    // The most one frame adds: a stalled or suspended program does not count its sleep.
    static constexpr double kMaxStepSeconds = 1.0;

    explicit SolvingClock(SolvingTimes& times) : times_(times) {}

    // Page `index` (from 0) is on screen; hide() when it leaves.
    void show(int index);
    void hide();
    void setFocused(bool focused) { focused_ = focused; }
    bool isFocused() const { return focused_; }
    // The page on screen, or -1.
    int shownPage() const { return shown_; }
    bool running() const;
    // `seconds` of a frame went by.
    void advance(double seconds);
    // The shown page is solved without errors: its time stops. True the first time.
    bool solve();
    // The time of the shown page (0 without one).
    int64_t shownMillis() const;
    bool shownSolved() const;

  private:
    SolvingTimes& times_;
    int shown_ = -1;
    bool focused_ = true;
    double carry_ = 0;  // the part of a millisecond not counted yet
};
