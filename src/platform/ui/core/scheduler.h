#pragma once
#include <functional>
#include <string>
#include <vector>

class Node;

// Timers of nodes: per-frame hooks, repeated calls and one-shot calls. Driven by the
// director's frame step; a timer waits while its node is paused or out of the running scene.
class Scheduler {
  public:
    void schedule(Node* target, std::function<void(float)> fn, float interval, bool once,
                  const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    // Advances every timer by `dt` seconds and runs the ones that are due.
    void tick(float dt);

  private:
    struct Entry {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        float interval;
        bool once;
        float elapsed = 0;
        bool dead = false;
    };
    std::vector<Entry> entries_;
    bool ticking_ = false;
};
