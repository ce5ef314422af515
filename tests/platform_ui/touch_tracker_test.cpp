#include "platform/ui/core/touch_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "touch_log.h"
#include "ui_fixture.h"

namespace {

class TouchTrackerTest : public UiTest {
  protected:
    void SetUp() override {
        // The base set-up creates the scene, so it has to run before the logger is attached. The
        // logger keeps a reference to log, which is why a test can clear log in between.
        UiTest::SetUp();
        logTouches(scene, log);
    }
    TouchTracker tracker;
    std::string log;
};

// The window is 100 x 80: window (x, y) from the top-left is world (x, 80 - y).
TEST_F(TouchTrackerTest, StrokeCarriesPreviousAndStartLocations) {
    EXPECT_TRUE(tracker.feed({0, TouchPhase::Began, Vec2(10, 20)}));
    EXPECT_TRUE(tracker.isDown(0));
    EXPECT_TRUE(tracker.feed({0, TouchPhase::Moved, Vec2(15, 30)}));
    EXPECT_TRUE(tracker.feed({0, TouchPhase::Ended, Vec2(16, 31)}));
    EXPECT_FALSE(tracker.anyDown());
    // After "<" comes the location of the event before, after "^" the place where the stroke
    // began. By the end the previous location has moved on to (15, 50), while the start is still
    // (10, 60).
    EXPECT_EQ(log,
              "b 0@10.00,60.00<10.00,60.00^10.00,60.00\n"
              "m 0@15.00,50.00<10.00,60.00^10.00,60.00\n"
              "e 0@16.00,49.00<15.00,50.00^10.00,60.00\n");
}

TEST_F(TouchTrackerTest, EventsThatDoNotFitAreLeftOut) {
    EXPECT_FALSE(tracker.feed({0, TouchPhase::Moved, Vec2(1, 1)}));
    EXPECT_FALSE(tracker.feed({0, TouchPhase::Ended, Vec2(1, 1)}));
    EXPECT_TRUE(tracker.feed({0, TouchPhase::Began, Vec2(1, 1)}));
    // A second began for a finger already down is refused and leaves its stored place alone: the
    // end below still reports (1, 79) as previous, not (2, 78).
    EXPECT_FALSE(tracker.feed({0, TouchPhase::Began, Vec2(2, 2)}));
    // A batch delivers what fits.
    EXPECT_FALSE(tracker.feed({{0, TouchPhase::Ended, Vec2(3, 3)}, {7, TouchPhase::Ended, {}}}));
    // Finger 7 was never down, so the batch as a whole returns false, although the end of finger 0
    // in it was delivered.
    EXPECT_EQ(log,
              "b 0@1.00,79.00<1.00,79.00^1.00,79.00\n"
              "e 0@3.00,77.00<1.00,79.00^1.00,79.00\n");
}

TEST_F(TouchTrackerTest, MovesDeliverEveryFingerDownAndBatchesGoTogether) {
    tracker.feed({{0, TouchPhase::Began, Vec2(10, 10)}, {1, TouchPhase::Began, Vec2(20, 10)}});
    tracker.feed({1, TouchPhase::Moved, Vec2(25, 10)});
    // A batch of two phases is two deliveries; a pointer twice in a batch, two as well.
    tracker.feed({{0, TouchPhase::Moved, Vec2(5, 10)},
                  {0, TouchPhase::Moved, Vec2(4, 10)},
                  {1, TouchPhase::Cancelled, Vec2(25, 10)}});
    tracker.feed({0, TouchPhase::Ended, Vec2(4, 10)});
    // Finger 1 moves alone in the second line, yet finger 0 is listed too, with its previous
    // location equal to the current one. The batch gives three lines: the move to 5, the move to
    // 4, then the cancel. A cancel or end names just the fingers it concerns, unlike a move.
    EXPECT_EQ(log,
              "b 0@10.00,70.00<10.00,70.00^10.00,70.00 1@20.00,70.00<20.00,70.00^20.00,70.00\n"
              "m 0@10.00,70.00<10.00,70.00^10.00,70.00 1@25.00,70.00<20.00,70.00^20.00,70.00\n"
              "m 0@5.00,70.00<10.00,70.00^10.00,70.00 1@25.00,70.00<25.00,70.00^20.00,70.00\n"
              "m 0@4.00,70.00<5.00,70.00^10.00,70.00 1@25.00,70.00<25.00,70.00^20.00,70.00\n"
              "c 1@25.00,70.00<25.00,70.00^20.00,70.00\n"
              "e 0@4.00,70.00<4.00,70.00^10.00,70.00\n");
}

TEST_F(TouchTrackerTest, GesturesCallBetweenAfterEachDelivery) {
    int frames = 0;
    auto between = [&frames] { ++frames; };
    tracker.tap(Vec2(5, 5), between);
    // A tap is a began and an ended, so two calls. A drag adds its steps in between: 1 + 3 + 1 =
    // 5, and the pinch below 1 + 2 + 1 = 4.
    EXPECT_EQ(frames, 2);
    tracker.drag(Vec2(0, 0), Vec2(30, 0), 3, between);
    EXPECT_EQ(frames, 2 + 5);
    log.clear();
    // The numbers 20 and 60 are distances between the fingers, split evenly about the centre x 50:
    // 40 and 60 at first, 30 and 70 half way, 20 and 80 at the end.
    tracker.pinch(Vec2(50, 40), 20, 60, 2, between);
    EXPECT_EQ(frames, 2 + 5 + 4);
    EXPECT_FALSE(tracker.anyDown());
    EXPECT_EQ(log,
              "b 0@40.00,40.00<40.00,40.00^40.00,40.00 1@60.00,40.00<60.00,40.00^60.00,40.00\n"
              "m 0@30.00,40.00<40.00,40.00^40.00,40.00 1@70.00,40.00<60.00,40.00^60.00,40.00\n"
              "m 0@20.00,40.00<30.00,40.00^40.00,40.00 1@80.00,40.00<70.00,40.00^60.00,40.00\n"
              "e 0@20.00,40.00<20.00,40.00^40.00,40.00 1@80.00,40.00<80.00,40.00^60.00,40.00\n");
}

// The mouse's own events: other buttons reach only the listeners that ask for them, the space
// bar held rides on the touches, hover and wheel wait for the fingers, and keys go top first
// to visible nodes, never while an edit box has the focus.
TEST_F(TouchTrackerTest, DesktopEventsTakeTheSamePath) {
    std::string seen;
    auto wants = TouchListener::create();
    wants->otherButtons = true;
    wants->onTouchesBegan = [&seen](const Touches& t) {
        seen += 'b';
        seen += std::to_string(static_cast<int>(t[0].button));
        seen += 'm';
        seen += std::to_string(t[0].mods);
        seen += ' ';
        // Not claiming keeps the left stroke open to the scene's logger, and explains why this
        // listener records no ends.
        return false;
    };
    wants->onHover = [&seen](const MouseEvent& e) { seen += e.inWindow ? "h " : "out "; };
    wants->onWheel = [&seen](const MouseEvent& e) {
        seen += 'w';
        seen += std::to_string(static_cast<int>(e.wheel));
        seen += 'm';
        seen += std::to_string(e.mods);
        seen += ' ';
        return true;
    };
    Node* top = scene->addChild(Node::create(), 5);
    top->addTouchListener(std::move(wants));

    tracker.feed({0, TouchPhase::Began, Vec2(1, 1), PointerButton::Right});
    EXPECT_FALSE(tracker.hover(Vec2(2, 2)));  // a button is down
    tracker.wheel(Vec2(2, 2), 1);             // left out too
    // The release names no button but still closes the right-button stroke, since the same pointer
    // id can begin again below.
    tracker.feed({0, TouchPhase::Ended, Vec2(1, 1)});
    tracker.keyDown({KeyCode::Space, 0, kModNone});
    tracker.feed({0, TouchPhase::Began, Vec2(1, 1)});
    tracker.feed({0, TouchPhase::Ended, Vec2(1, 1)});
    tracker.keyUp({KeyCode::Space, 0, kModNone});
    EXPECT_TRUE(tracker.hover(Vec2(3, 3)));
    EXPECT_TRUE(tracker.leave());
    tracker.wheel(Vec2(3, 3), -2, kModCtrl);
    // Right: only the listener that asks; left with the space bar held; the scene's logger
    // saw the left touch alone.
    EXPECT_EQ(seen, "b1m0 b0m8 h out w-2m1 ");
    // The right-button stroke leaves no trace here, because the scene's logger does not set
    // otherButtons.
    EXPECT_EQ(log,
              "b 0@1.00,79.00<1.00,79.00^1.00,79.00\n"
              "e 0@1.00,79.00<1.00,79.00^1.00,79.00\n");

    std::string keys;
    auto listen = [&keys](Node* node, const char* name, bool take) {
        auto k = KeyListener::create();
        k->onKeyDown = [&keys, name, take](const KeyEvent& e) {
            // The "^z" appears when the event matches z with Ctrl; any other key would show as
            // "?".
            keys += std::string(name) + (e.is('z', kModCtrl) ? "^z " : "? ");
            return take;
        };
        node->addKeyListener(std::move(k));
    };
    // The scene is registered first but is served after top. It takes the key, while top returns
    // false and lets it pass on.
    listen(scene, "scene", true);
    listen(top, "top", false);
    // With z 9 and take set, this node would come first and stop the key if hidden nodes were
    // asked.
    Node* hidden = scene->addChild(Node::create(), 9);
    listen(hidden, "hidden", true);
    hidden->setVisible(false);
    tracker.keyDown({KeyCode::Char, 'z', kModCtrl});
    struct Box : Node, TextInputTarget {
        void insertText(const std::string&) override {}
        void deleteBackward() override {}
        void enterPressed() override {}
    };
    Box* box = scene->addChild(std::make_unique<Box>());
    director->setTextInputFocus(box, box);
    tracker.keyDown({KeyCode::Char, 'z', kModCtrl});
    // One round of entries for two presses: the second came while the edit box had the focus and
    // reached no listener.
    EXPECT_EQ(keys, "top^z scene^z ");
}

// Keys going up: Escape is the back key, Backspace too unless a screen took it going down, and
// the Shift keys let go are told. Released keys reach the visible nodes only, as keys going
// down do; Enter and Escape close a message box.
TEST_F(TouchTrackerTest, KeysGoingUpAreTheBackKeyUnlessTakenAndShiftLetGoIsTold) {
    std::string released;
    bool takeBackspace = false;
    auto listen = [&](Node* node, const char* name) {
        auto k = KeyListener::create();
        k->onKeyReleased = [&released, name](KeyCode code) {
            released += std::string(name) + (code == KeyCode::Back    ? ":back "
                                             : code == KeyCode::Shift ? ":shift "
                                                                      : ":? ");
        };
        k->onKeyDown = [&takeBackspace](const KeyEvent& e) {
            return e.code == KeyCode::Backspace && takeBackspace;
        };
        node->addKeyListener(std::move(k));
    };
    listen(scene, "scene");
    Node* hidden = scene->addChild(Node::create());
    listen(hidden, "hidden");
    hidden->setVisible(false);

    const KeyEvent escape{KeyCode::Escape, 0, kModNone};
    const KeyEvent backspace{KeyCode::Backspace, 0, kModNone};
    struct Case {
        const char* name;
        bool take;
        std::vector<std::pair<bool, KeyEvent>> keys;  // down (true) or up, in order
        const char* seen;
    };
    const std::vector<Case> cases = {
        {"escape", false, {{true, escape}, {false, escape}}, "scene:back "},
        {"backspace", false, {{true, backspace}, {false, backspace}}, "scene:back "},
        {"backspace taken", true, {{true, backspace}, {false, backspace}}, ""},
        {"shift held over arrows",
         false,
         {{true, {KeyCode::Other, 0, kModShift}},
          {true, {KeyCode::Right, 0, kModShift}},
          {false, {KeyCode::Right, 0, kModShift}},
          {true, {KeyCode::Right, 0, kModShift}},
          {false, {KeyCode::Other, 0, kModNone}}},
         "scene:shift "},
    };
    for (const Case& c : cases) {
        released.clear();
        takeBackspace = c.take;
        for (const auto& [down, e] : c.keys) {
            if (down) {
                tracker.keyDown(e);
            } else {
                tracker.keyUp(e);
            }
        }
        EXPECT_EQ(released, c.seen) << c.name;
    }

    for (const KeyEvent& close : {KeyEvent{KeyCode::Enter, 0, kModNone}, escape}) {
        released.clear();
        director->getMessageOverlay().show("text", "title");
        tracker.keyDown(close);
        tracker.keyUp(close);
        EXPECT_FALSE(director->getMessageOverlay().isShown());
        EXPECT_EQ(released, "");  // the box took the key; the screen saw nothing
    }
}

}  // namespace
