#include "platform/base/main_queue.h"

#include <mutex>
#include <utility>
#include <vector>

// One queue for the process, as there is one main thread: any thread posts to it, whatever
// environment is installed, and the engine's frame drains it. Its lock guards the tasks and
// the wake hook.
namespace {
std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
std::function<void()>& wakeHook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void MainQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(task));
    if (wakeHook()) {
        wakeHook()();
    }
}

void MainQueue::setWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(queueMutex());
    wakeHook() = std::move(hook);
}

int MainQueue::drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        tasks.swap(queue());
    }
    // Tasks run from the swapped-out list with the lock released, so a task may itself call
    // post(); what it posts waits for the next drain().
    for (auto& t : tasks) {
        t();
    }
    return static_cast<int>(tasks.size());
}
