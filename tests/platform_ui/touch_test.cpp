/*
 * Sends touches, keys and typed text straight to the director and checks who hears them. Listeners
 * append short entries to one shared string, so a single comparison covers the order of delivery,
 * the number of touches and any delivery that should not have happened. Several tests follow a
 * began with its ended, because claiming at began decides who hears the rest of the stroke.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

class TouchTest : public UiTest {
  protected:
    // A listener on `node` that logs its name for each phase and claims per `claim`.
    TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow,
                          int priority = 0) {
        auto l = TouchListener::create();
        l->swallowTouches = swallow;
        l->priority = priority;
        l->onTouchesBegan = [this, name, claim](const Touches& t) {
            // An entry is the name, the phase letter and the number of touches, so "Sb2 " means
            // that S got two touches in one call. The end entry has no count.
            log += name + "b" + std::to_string(t.size()) + " ";
            return claim;
        };
        l->onTouchesMoved = [this, name](const Touches& t) {
            log += name + "m" + std::to_string(t.size()) + " ";
        };
        l->onTouchesEnded = [this, name](const Touches&) { log += name + "e "; };
        // The returned pointer lets a test change the listener after it has been added, as the
        // disabled case does.
        return node->addTouchListener(std::move(l));
    }
    // Previous and current location are the same here, even for moves; startLocation keeps its
    // default. These tests check routing, not coordinates.
    Touch at(int id, float x, float y) {
        Touch t;
        t.id = id;
        t.location = t.previousLocation = Vec2(x, y);
        return t;
    }
    std::string log;
};

// Lower priority goes first: F at -1 leads and P at 2 comes last, though both sit on the scene.
// The three at priority 0 follow the drawing order: A has z 5, then L comes before B because it
// was added later at the same z. All claim and none swallows, so the end repeats the order.
TEST_F(TouchTest, OrderFollowsPriorityThenTheNodeOnTop) {
    Node* below = scene->addChild(Node::create(), 0);
    Node* above = scene->addChild(Node::create(), 5);
    Node* later = scene->addChild(Node::create(), 0);
    listen(below, "B", true, false);
    listen(above, "A", true, false);
    listen(later, "L", true, false);
    listen(scene, "F", true, false, -1);
    listen(scene, "P", true, false, 2);
    director->touchesBegan({at(0, 1, 1)});
    director->touchesEnded({at(0, 1, 1)});
    EXPECT_EQ(log, "Fb1 Ab1 Lb1 Bb1 Pb1 Fe Ae Le Be Pe ");
}

// T is on top and has swallow set, but it returns false, so the touch goes on to M and T hears
// neither move nor end. M claims and swallows at began, which keeps S out of the whole stroke.
TEST_F(TouchTest, SwallowedTouchesStayWithTheListenerThatClaimedThem) {
    Node* top = scene->addChild(Node::create(), 2);
    Node* bottom = scene->addChild(Node::create(), 1);
    listen(top, "T", false, true);    // looks, does not claim
    listen(bottom, "M", true, true);  // claims and swallows
    listen(scene, "S", true, false);
    director->touchesBegan({at(0, 1, 1)});
    director->touchesMoved({at(0, 2, 2)});
    director->touchesEnded({at(0, 2, 2)});
    EXPECT_EQ(log, "Tb1 Mb1 Mm1 Me ");
}

TEST_F(TouchTest, NodeRemovedDuringDispatchHearsNoMore) {
    Node* top = scene->addChild(Node::create(), 2);
    Node* bottom = scene->addChild(Node::create(), 1);
    auto l = TouchListener::create();
    // The top node is served first, so bottom is taken out of the scene before its turn in the
    // same dispatch. Returning false leaves the touch open to bottom, so its silence comes from
    // the removal alone.
    l->onTouchesBegan = [this, bottom](const Touches&) {
        log += "Tb ";
        scene->removeChild(bottom);
        return false;
    };
    top->addTouchListener(std::move(l));
    listen(bottom, "B", true, false);
    director->touchesBegan({at(0, 1, 1)});
    director->touchesEnded({at(0, 1, 1)});
    director->step(0.f);  // the removed node is released here
    EXPECT_EQ(log, "Tb ");
}

TEST_F(TouchTest, AllFingersArriveTogether) {
    listen(scene, "S", true, false);
    director->touchesBegan({at(0, 1, 1), at(1, 9, 9)});
    director->touchesMoved({at(0, 2, 1), at(1, 8, 9)});
    director->touchesEnded({at(0, 2, 1), at(1, 8, 9)});
    // Both fingers come in one call per phase; separate calls would have logged "Sb1 Sb1 ".
    EXPECT_EQ(log, "Sb2 Sm2 Se ");
}

TEST_F(TouchTest, PausedDisabledAndHiddenListenersHearNothing) {
    Node* paused = scene->addChild(Node::create());
    Node* hidden = scene->addChild(Node::create());
    Node* off = scene->addChild(Node::create());
    listen(paused, "P", true, false);
    listen(hidden, "H", true, false);
    listen(off, "O", true, false)->enabled = false;
    paused->pause();
    hidden->setVisible(false);
    director->touchesBegan({at(0, 1, 1)});
    director->touchesEnded({at(0, 1, 1)});
    EXPECT_EQ(log, "");
}

TEST_F(TouchTest, MessageBoxTakesTouchesAndATapDismissesIt) {
    listen(scene, "S", true, false);
    director->touchesBegan({at(0, 1, 1)});
    director->getMessageOverlay().show("Решено без ошибок", "Решение завершено");
    // The stroke that brought the box up ends without closing it.
    director->touchesEnded({at(0, 1, 1)});
    EXPECT_TRUE(director->getMessageOverlay().isShown());
    director->touchesBegan({at(1, 5, 5)});
    director->touchesEnded({at(1, 5, 5)});
    EXPECT_FALSE(director->getMessageOverlay().isShown());
    // S claimed the first stroke before the box appeared, yet no end is logged for it: the box
    // takes over strokes already under way. The second tap closes the box and does not reach S
    // either.
    EXPECT_EQ(log, "Sb1 ");
}

TEST_F(TouchTest, BackKeyGoesToKeyListenersAndFirstClosesTheMessageBox) {
    int backs = 0;
    auto k = KeyListener::create();
    k->onKeyReleased = [&](KeyCode c) { backs += c == KeyCode::Back; };
    scene->addKeyListener(std::move(k));
    director->getMessageOverlay().show("text", "title");
    director->keyReleased(KeyCode::Back);
    EXPECT_FALSE(director->getMessageOverlay().isShown());
    // The first Back is used up by closing the box, so the listener has counted nothing yet; the
    // second one reaches it.
    EXPECT_EQ(backs, 0);
    director->keyReleased(KeyCode::Back);
    EXPECT_EQ(backs, 1);
}

TEST_F(TouchTest, TypedTextGoesToTheFocusedNodeUntilItLeaves) {
    struct Box : Node, TextInputTarget {
        std::string text;
        bool done = false;
        void insertText(const std::string& s) override { text += s; }
        void deleteBackward() override {
            if (!text.empty()) {
                text.pop_back();
            }
        }
        void enterPressed() override { done = true; }
    };
    Box* box = scene->addChild(std::make_unique<Box>());
    EXPECT_FALSE(director->insertText("x"));
    // The same object is passed twice, as the node whose stay in the scene bounds the focus and as
    // the target that receives the text.
    director->setTextInputFocus(box, box);
    EXPECT_TRUE(director->insertText("ab"));
    EXPECT_TRUE(director->deleteBackward());
    EXPECT_TRUE(director->enterPressed());
    EXPECT_EQ(box->text, "a");
    EXPECT_TRUE(box->done);
    // Leaving the scene drops the focus, so the next insertText finds no target and returns false.
    // Box is owned by the scene, so the pointer is not used after this.
    box->removeFromParent();
    EXPECT_FALSE(director->insertText("c"));
}

}  // namespace
