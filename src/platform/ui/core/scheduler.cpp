/*
 * Keeps timers in one vector and runs the due ones on each tick. Cancelling only marks an entry
 * dead; the end of a tick erases it. That keeps indexes steady while callbacks add or cancel
 * timers, and a dead entry's target is not touched again, so a node may be destroyed once its
 * timers are cancelled.
 */
#include "platform/ui/core/scheduler.h"

#include <algorithm>

#include "platform/ui/core/node.h"

void Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval, bool once,
                         const std::string& key) {
    unschedule(target, key);
    entries_.push_back(Entry{target, key, std::move(fn), std::max(0.f, interval), once});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& e : entries_) {
        if (e.target == target && e.key == key) {
            e.dead = true;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target) {
            e.dead = true;
        }
    }
}

void Scheduler::tick(float dt) {
    // A nested tick from a callback would erase entries under the outer loop.
    if (ticking_) {
        return;
    }
    ticking_ = true;
    // Timers added while ticking start with the next tick.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = &entries_[i];
        if (e->dead || !e->target->isRunning() || e->target->isPaused()) {
            continue;
        }
        e->elapsed += dt;
        if (e->interval <= 0) {
            float elapsed = e->elapsed;
            e->elapsed = 0;
            if (e->once) {
                e->dead = true;
            }
            auto fn = e->fn;  // the callback may unschedule (and so overwrite) itself
            fn(elapsed);
            continue;
        }
        // A long step may owe several calls; a few are made, the rest dropped.
        for (int round = 0; round < 8; ++round) {
            // Fetched again by index because a callback that schedules a timer can make the vector
            // reallocate.
            e = &entries_[i];
            if (e->dead || e->elapsed < e->interval) {
                break;
            }
            float elapsed = e->elapsed;
            e->elapsed -= e->interval;
            if (e->once) {
                e->dead = true;
            }
            auto fn = e->fn;
            fn(elapsed);
        }
        e = &entries_[i];
        // With interval 0.25 and a step of 3, eight calls use up 2 seconds and the remaining 1 is
        // dropped here.
        if (!e->dead && e->elapsed >= e->interval) {
            e->elapsed = 0;
        }
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
        entries_.end());
    ticking_ = false;
}
