/*
 * Checks how nodes are ordered, owned, placed and released, and how the director and
 * reference-counted objects live and die. The scene tests build small trees under the fixture's
 * scene and read them back through raw pointers, while the tree itself owns the nodes. A node
 * taken out of the tree stays alive until the director's next step, so the tests look at removed
 * nodes before that call and count destructions after it. The message box test runs without the
 * fixture and therefore resets the engine state itself, before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/environment.h"
#include "platform/base/message_box.h"

#include "platform/ui/core/ref.h"
#include "ui_fixture.h"

namespace {

// Counts its destructions.
class Counted : public Node {
  public:
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }

  private:
    // Points at a counter local to the test, so each test runs a step that destroys its nodes
    // before the counter goes out of scope.
    int* deaths_;
};

using SceneGraphTest = UiTest;

TEST_F(SceneGraphTest, ChildrenOrderedByZThenInsertion) {
    Node* a = scene->addChild(Node::create(), 1, 10);
    Node* b = scene->addChild(Node::create(), -1, 11);
    Node* c = scene->addChild(Node::create(), 1, 12);
    Node* d = scene->addChild(Node::create(), 0, 13);
    std::vector<Node*> order;
    for (const auto& k : scene->getChildren()) {
        order.push_back(k.get());
    }
    // Lowest z first: b at -1, d at 0, then a and c, which share 1 and keep the order they were
    // added in.
    EXPECT_EQ(order, (std::vector<Node*>{b, d, a, c}));
    EXPECT_EQ(scene->getChildByTag(12), c);
    EXPECT_EQ(scene->getChildByTag(99), nullptr);

    // Among equal z-orders the order of adding holds, whenever the z-order was set.
    b->setLocalZOrder(1);
    // The list is now d, a, b, c: b was added between a and c, so it lands between them and not at
    // the end.
    EXPECT_EQ(scene->getChildren().back().get(), c);
    EXPECT_EQ(scene->getChildren()[1].get(), a);
}

TEST_F(SceneGraphTest, AChildMovedElsewhereComesAfterItsNewSiblingsOfItsZ) {
    Node* from = scene->addChild(Node::create());
    Node* to = scene->addChild(Node::create());
    Node* early = to->addChild(Node::create(), 0, 1);
    Node* moved = from->addChild(Node::create(), 0, 2);
    Node* late = to->addChild(Node::create(), 0, 3);
    Node* below = to->addChild(Node::create(), -1, 4);
    // The node itself changes parent, so the pointer stays the same. Its place counts from this
    // second adding: moved was created before late, yet follows it.
    Node* back = to->addChild(from->detachChild(moved));
    ASSERT_EQ(back, moved);
    std::vector<Node*> order;
    for (const auto& k : to->getChildren()) {
        order.push_back(k.get());
    }
    EXPECT_EQ(order, (std::vector<Node*>{below, early, late, moved}));
}

TEST_F(SceneGraphTest, RemovedChildrenAreReleasedAtTheEndOfTheFrame) {
    int deaths = 0;
    Node* parent = scene->addChild(Node::create());
    parent->addChild(std::make_unique<Counted>(&deaths), 0, 1);
    parent->addChild(std::make_unique<Counted>(&deaths), 0, 2);
    parent->addChild(std::make_unique<Counted>(&deaths), 0, 3);
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // Removal has already taken the node out of the child count, but its destructor waits for the
    // step below.
    EXPECT_EQ(deaths, 0);  // still alive while the frame runs
    director->step(0.f);
    EXPECT_EQ(deaths, 1);
    parent->removeAllChildren();
    director->step(0.f);
    EXPECT_EQ(deaths, 3);
}

TEST_F(SceneGraphTest, ReplacedSceneIsReleasedAndStopsRunning) {
    int deaths = 0;
    auto first = Scene::create();
    Scene* firstRaw = first.get();
    Node* child = first->addChild(std::make_unique<Counted>(&deaths));
    director->replaceScene(std::move(first));
    EXPECT_TRUE(child->isRunning());
    director->replaceScene(Scene::create());
    // Reading firstRaw is valid only up to the step below, which destroys the old scene together
    // with its child.
    EXPECT_FALSE(firstRaw->isRunning());
    EXPECT_NE(director->getRunningScene(), firstRaw);
    director->step(0.f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(SceneGraphTest, NodeAndWorldCoordinates) {
    Node* outer = scene->addChild(Node::create());
    outer->setContentSize(Size(40, 20));
    outer->setAnchorPoint(Vec2(0.5f, 0.5f));
    outer->setPosition(50, 40);
    outer->setScale(2);
    Node* inner = outer->addChild(Node::create());
    inner->setPosition(10, 5);
    inner->setScale(0.5f, 3);

    // outer's (0, 0) sits at its centre minus half its scaled size.
    EXPECT_EQ(outer->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    // Worked from the inside out: (2, 1) scaled by (0.5, 3) is (1, 3), moved by (10, 5) is (11,
    // 8), doubled by outer is (22, 16), and from outer's origin (10, 20) it ends at (32, 36). The
    // next check takes that point back to (2, 1).
    EXPECT_EQ(inner->convertToWorldSpace(Vec2(2, 1)), Vec2(10 + 2 * (10 + 1), 20 + 2 * (5 + 3)));
    Vec2 back = inner->convertToNodeSpace(Vec2(32, 36));
    EXPECT_FLOAT_EQ(back.x, 2);
    EXPECT_FLOAT_EQ(back.y, 1);
    Rect box = outer->getBoundingBox();
    EXPECT_EQ(box, Rect(10, 20, 80, 40));
}

TEST_F(SceneGraphTest, DirectorTellsWindowAndTiming) {
    director->setWinSizeInPixels(Size(1080, 1920));
    director->getDisplay().setDpi(320);
    director->setAnimationInterval(1.0 / 30);
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1080, 1920));
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1080, 1920));
    EXPECT_FLOAT_EQ(director->getDisplay().getDpi(), 320);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    director->startAnimation();
    EXPECT_TRUE(director->isAnimating());
}

// A director shows the message boxes of the environment installed when it was made, and gives
// that environment back the handler it replaced when it goes, whichever is installed then.
TEST(DirectorMessages, BelongToTheEnvironmentItWasMadeIn) {
    test_support::resetEngineState();
    std::vector<std::string> before;
    Environment made;
    Environment later;
    {
        // Installed before the director is made, so that this is the environment the director
        // takes over.
        Environment::Scope installedMade(made);
        made.messageBox = [&](const std::string& text, const std::string&) {
            before.push_back(text);
        };
        Director* d = Director::getInstance();
        MessageBox::show("on the overlay", "title");
        EXPECT_TRUE(d->getMessageOverlay().isShown());
        {
            Environment::Scope installedLater(later);
            // Destroyed while the other environment is installed, so a director that used the
            // current one would write its handler into later.
            Director::destroyInstance();
        }
        EXPECT_FALSE(later.messageBox);
        MessageBox::show("to the handler", "title");
    }
    // The first text is absent because the overlay took it while the director lived.
    EXPECT_EQ(before, std::vector<std::string>{"to the handler"});
    EXPECT_EQ(Director::peek(), nullptr);
    test_support::resetEngineState();
}

TEST(RefTest, ReleaseDeletesAtZero) {
    // Static because a local struct cannot use the enclosing function's automatic variables.
    static int deaths = 0;
    struct Shared : Ref {
        ~Shared() override { ++deaths; }
    };
    auto* s = new Shared;
    s->retain();
    // A new object starts with one reference, so a single retain makes two, and two releases are
    // needed to delete it.
    EXPECT_EQ(s->getReferenceCount(), 2);
    s->release();
    EXPECT_EQ(deaths, 0);
    s->release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
