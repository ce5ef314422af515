#pragma once
#include <functional>

// Work handed to the main thread. Any thread may post; the engine drains the queue once per
// frame on the main thread, so every callback into the app runs there.
class MainQueue {
  public:
    static void post(std::function<void()> task);
    // Runs every task posted so far, in order; returns how many ran.
    static int drain();
    // Called after every post, on the posting thread, so that a main thread asleep until its
    // next frame wakes for the task (the window backend installs one; empty for none). It runs
    // under the queue's lock: it must be quick and must not post.
    static void setWakeHook(std::function<void()> hook);
};
