#include <gtest/gtest.h>

#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/list_view.h"
#include "ui_fixture.h"

namespace {

Touch finger(Vec2 p, Vec2 start) {
    Touch t;
    t.location = t.previousLocation = p;
    t.startLocation = start;
    return t;
}

// A 100 x 60 list at (0, 10) in a 100 x 80 window with `count` items of 40 x 20, 5 apart.
class ListViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto l = ListView::create();
        l->setContentSize(Size(100, 60));
        l->setPosition(0, 10);
        l->setItemsMargin(5);
        list = scene->addChild(std::move(l));
    }
    void addItems(int count) {
        for (int i = 0; i < count; ++i) {
            auto w = Widget::create();
            w->setContentSize(Size(40, 20));
            list->pushBackCustomItem(std::move(w));
        }
    }
    void drag(Vec2 from, Vec2 to, int steps) {
        director->touchesBegan({finger(from, from)});
        for (int i = 1; i <= steps; ++i) {
            director->touchesMoved({finger(from + (to - from) * (float(i) / steps), from)});
        }
        director->touchesEnded({finger(to, from)});
        director->step(0);
    }
    ListView* list = nullptr;
};

TEST_F(ListViewTest, StacksItemsFromTheTopWithGravityAndMargin) {
    addItems(3);
    // 3 x 20 + 2 x 5 = 70 > 60: the inner container is taller than the list, top shown.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 70));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -10));
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
    const auto& items = list->getItems();
    EXPECT_EQ(items[0]->getPosition(), Vec2(50, 60));  // centred, top item's centre 10 down
    EXPECT_EQ(items[2]->getPosition(), Vec2(50, 10));
    list->setGravity(ListView::Gravity::Left);
    EXPECT_FLOAT_EQ(items[1]->getPosition().x, 20);
    list->setGravity(ListView::Gravity::Right);
    EXPECT_FLOAT_EQ(items[1]->getPosition().x, 80);
    // Too few items to scroll: the container fills the list and the list stays at 0 %.
    list->removeItem(2);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 60));
    list->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
}

TEST_F(ListViewTest, JumpsToAPercentageAndReportsIt) {
    addItems(10);  // 245 high: 185 to scroll
    for (float p : {0.f, 25.f, 50.f, 100.f}) {
        list->jumpToPercentVertical(p);
        EXPECT_NEAR(list->getScrolledPercentVertical(), p, 1e-3) << p;
        EXPECT_NEAR(list->getInnerContainerPosition().y, -185 * (1 - p / 100), 1e-3) << p;
    }
    list->jumpToPercentVertical(250);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100);
    list->jumpToPercentVertical(-5);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0);
    // Items added below keep the rows in view where they are.
    list->jumpToPercentVertical(50);
    float y = list->getInnerContainerPosition().y;
    addItems(2);
    EXPECT_NEAR(list->getInnerContainerPosition().y - (60 - list->getInnerContainerSize().height),
                y - (60 - 245), 1e-3);
}

TEST_F(ListViewTest, DraggingOverAButtonScrollsAndCancelsTheButton) {
    auto b = Button::create("64_gbutton.png");
    ASSERT_NE(b, nullptr);
    b->setContentSize(Size(80, 20));
    int clicks = 0, cancels = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    b->addTouchEventListener(
        [&](Widget*, TouchEventType t) { cancels += t == TouchEventType::Canceled; });
    Button* button = static_cast<Button*>(list->pushBackCustomItem(std::move(b)));
    addItems(9);
    float y0 = list->getInnerContainerPosition().y;
    // The button's centre is 10 below the list's top (world y 60). Up by 40 in 4 steps: the
    // first step (10) stays within the threshold, the second starts the drag there.
    drag(Vec2(50, 60), Vec2(50, 100), 4);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y - y0, 20);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(button->isHighlighted());

    // A tap is a click and does not scroll.
    list->jumpToTop();
    drag(Vec2(50, 60), Vec2(52, 62), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, y0);

    // Dragging the empty part of the list scrolls it too, and never past its ends.
    drag(Vec2(95, 30), Vec2(95, 1000), 5);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100);
}

TEST_F(ListViewTest, ItemsOutsideTheListAreNeitherHitNorDrawn) {
    auto b = Button::create("64_gbutton.png");
    b->setContentSize(Size(100, 20));
    int clicks = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    list->pushBackCustomItem(std::move(b));
    addItems(9);
    // A red layer on the second item, taller than the item.
    list->getItems()[1]->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 100, 40));
    // Scrolled up by 20: the button lies at world y 70..90, above the list (10..70); the red
    // layer at 45..85 crosses the list's top edge.
    list->setInnerContainerPosition(Vec2(0, list->getInnerContainerPosition().y + 20));
    director->touchesBegan({finger(Vec2(50, 75), Vec2(50, 75))});
    director->touchesEnded({finger(Vec2(50, 75), Vec2(50, 75))});
    EXPECT_EQ(clicks, 0);

    CairoRenderer r(100, 80);
    r.renderFrame(*director);
    EXPECT_EQ(rgb(px(r, 50, 5)), 0u);          // world y 75: above the list
    EXPECT_EQ(rgb(px(r, 50, 15)), 0xFF0000u);  // world y 65: inside it
}

// The wheel over the list scrolls it; the arrows move the focus from row to row, scrolling it
// into view, and Enter taps the focused row.
TEST_F(ListViewTest, WheelScrollsAndKeysFocusAndOpenRows) {
    std::vector<int> clicked;
    for (int i = 0; i < 6; ++i) {
        auto w = Widget::create();
        w->setContentSize(Size(40, 20));
        w->setTouchEnabled(true);
        w->addClickEventListener([&clicked, i](Widget*) { clicked.push_back(i); });
        list->pushBackCustomItem(std::move(w));
    }
    // 6 x 20 + 5 x 5 = 145: the top shows at inner y -85; a step is 40 (60 / 8 is less).
    ASSERT_EQ(list->getInnerContainerPosition().y, -85);
    MouseEvent wheel;
    wheel.location = Vec2(50, 40);
    wheel.wheel = -1;  // towards the user: further down the list
    EXPECT_TRUE(director->mouseWheel(wheel));
    EXPECT_EQ(list->getInnerContainerPosition().y, -45);
    wheel.location = Vec2(50, 75);  // above the list: not its wheel
    EXPECT_FALSE(director->mouseWheel(wheel));

    auto key = [this](KeyCode code) { return director->keyPressed(KeyEvent{code, 0, kModNone}); };
    EXPECT_TRUE(key(KeyCode::Down));  // the first row partly shown: row 1 (rows 25 apart)
    EXPECT_EQ(list->getFocusedIndex(), 1);
    for (int i = 0; i < 9; ++i) {
        key(KeyCode::Down);
    }
    EXPECT_EQ(list->getFocusedIndex(), 5);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);  // the last row shown
    EXPECT_TRUE(key(KeyCode::Enter));
    key(KeyCode::Up);
    EXPECT_TRUE(key(KeyCode::Enter));
    EXPECT_EQ(clicked, (std::vector<int>{5, 4}));
}

}  // namespace
