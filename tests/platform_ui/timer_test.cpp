/*
 * Counts timer callbacks while time is moved by hand, either by a headless runner's wait commands
 * or by direct director steps. Callbacks add to local counters, which are read between the waits
 * or steps, so a late, early or repeated call shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/main_queue.h"
#include "platform/ui/backend/headless_runner.h"
#include "ui_fixture.h"

namespace {

// The fixture puts the wall clock back after each test.
using TimerTest = UiTest;

// The waits add up to 61.5 s, so the 20 s timer fires at 20, 40 and 60. The one-shot at 1.4 s
// falls between the first stop at 1.3 s and the second at 1.5 s.
TEST_F(TimerTest, IntervalOnceAndPerFrameFollowTheVirtualClock) {
    director->setAnimationInterval(1.0 / 30);
    HeadlessRunner runner(testing::TempDir());
    int saves = 0, once = 0, frames = 0;
    Node* n = scene->addChild(Node::create());
    n->schedule([&](float) { ++saves; }, 20, "save");
    n->scheduleOnce([&](float) { ++once; }, 1.4f, "menu");
    n->schedule([&](float) { ++frames; }, 0, "frame");
    int64_t t0 = PlatformClock::micros();
    std::string error;
    ASSERT_TRUE(runner.execute("wait 1.3", error)) << error;
    EXPECT_EQ(once, 0);
    ASSERT_TRUE(runner.execute("wait 0.2", error)) << error;
    EXPECT_EQ(once, 1);
    ASSERT_TRUE(runner.execute("wait 60", error)) << error;
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(once, 1);
    EXPECT_NEAR(frames, 61.5 * 30, 5);  // each wait may end on a short frame
    EXPECT_NEAR(static_cast<double>(PlatformClock::micros() - t0), 61.5e6, 1e3);
}

TEST_F(TimerTest, PausedOrRemovedNodesDoNotFire) {
    int a = 0, b = 0;
    Node* paused = scene->addChild(Node::create());
    Node* removed = scene->addChild(Node::create());
    paused->schedule([&](float) { ++a; }, 0.1f, "t");
    removed->schedule([&](float) { ++b; }, 0.1f, "t");
    paused->pause();
    scene->removeChild(removed);
    for (int i = 0; i < 10; ++i) {
        director->step(0.1f);
    }
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // The ten steps spent paused are not made up for: one more step of 0.1 gives one call, not
    // eleven.
    paused->resume();
    director->step(0.1f);
    EXPECT_EQ(a, 1);
}

TEST_F(TimerTest, CallbackMayUnscheduleItselfAndRemoveItsNode) {
    int calls = 0;
    Node* n = scene->addChild(Node::create());
    // Interval 0 would fire on each step, so the second step shows that the timer is gone. The
    // callback copies the pointer n and removes that node while the node's own timer is running.
    n->schedule(
        [&, n](float) {
            ++calls;
            n->unschedule("t");
            n->removeFromParent();
        },
        0, "t");
    director->step(0.1f);
    director->step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TimerTest, WorkPostedFromAnotherThreadRunsInTheFrame) {
    int seen = 0;
    std::thread t([&] { MainQueue::post([&] { ++seen; }); });
    // Joining first makes the read of seen free of a race and proves that post did not run the
    // work on the posting thread. A step of zero length is enough to run it.
    t.join();
    EXPECT_EQ(seen, 0);
    director->step(0.f);
    EXPECT_EQ(seen, 1);
}

}  // namespace
