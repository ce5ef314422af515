/*
 * Taps a check box and a button through the director and checks their state, the events they
 * report and their entries in the scene dump. A last test checks how a horizontal box places its
 * children, with no touches at all. The widgets are created, configured and then moved into the
 * scene, after which the tests use the raw pointer the scene gives back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/core/scene_dump.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/layout.h"
#include "ui_fixture.h"

namespace {

class CheckBoxTest : public UiTest {
  protected:
    // Plays a whole stroke with one move from at to release, then a step to finish the frame. When
    // both points are equal it is a plain tap.
    void press(Vec2 at, Vec2 release) {
        Touch t;
        t.location = t.previousLocation = t.startLocation = at;
        director->touchesBegan({t});
        t.location = release;
        director->touchesMoved({t});
        director->touchesEnded({t});
        director->step(0);
    }
};

TEST_F(CheckBoxTest, TapFlipsTheStateAndTellsTheListener) {
    auto b = CheckBox::create("32_checkbox.png", "32_checkbox_h.png", "32_checkbox_checked.png");
    ASSERT_NE(b, nullptr);
    b->setPosition(50, 40);
    CheckBox* box = scene->addChild(std::move(b), 0, 7);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](CheckBox*, CheckBox::EventType e) { events.push_back(e); });

    press(Vec2(50, 40), Vec2(50, 40));
    EXPECT_TRUE(box->isSelected());
    // The release is 2 off in both directions but still inside the box, which covers 34 to 66
    // across and 24 to 56 up, so it counts as a tap.
    press(Vec2(50, 40), Vec2(52, 38));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::Selected,
                                                        CheckBox::EventType::Unselected}));
    // Released off the box, set by program, or disabled: no change is reported.
    press(Vec2(50, 40), Vec2(95, 75));
    // The stray press left the box unselected, so this call really changes the state, yet the
    // event count stays at 2. The press on the disabled box then has to leave it selected.
    box->setSelected(true);
    box->setEnabled(false);
    press(Vec2(50, 40), Vec2(50, 40));
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events.size(), 2u);
    // The dump gives the lower left corner: the centre (50, 40) less half of 32 is (34, 24).
    EXPECT_NE(dumpScene(*director).find("\"type\":\"CheckBox\",\"tag\":7,\"depth\":1,\"x\":34,"
                                        "\"y\":24,\"w\":32,\"h\":32,\"selected\":true"),
              std::string::npos)
        << dumpScene(*director);
}

TEST_F(CheckBoxTest, ButtonClicksShowsPressedAndReportsItsTitle) {
    auto b = Button::create("64_gbutton.png", "64_gbutton_h.png");
    ASSERT_NE(b, nullptr);
    b->setScale9Enabled(true);
    b->setContentSize(Size(80, 30));
    b->setTitleText("Открыть");
    b->setPosition(50, 40);
    Button* button = scene->addChild(std::move(b), 0, 3);
    int clicks = 0;
    button->addClickEventListener([&](Widget*) { ++clicks; });
    Touch t;
    // The point lies near the lower left corner of the button, which spans 10 to 90 and 25 to 55
    // at the size set above. No move is sent, so highlight and click depend on began and ended
    // alone.
    t.location = t.previousLocation = t.startLocation = Vec2(20, 30);
    director->touchesBegan({t});
    EXPECT_TRUE(button->isHighlighted());
    director->touchesEnded({t});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(dumpScene(*director).find("\"type\":\"Button\",\"tag\":3,\"depth\":1,\"x\":10,"
                                        "\"y\":25,\"w\":80,\"h\":30,\"text\":\"Открыть\""),
              std::string::npos)
        << dumpScene(*director);
    // A missing picture gives no button.
    EXPECT_EQ(Button::create("64_nothing.png"), nullptr);
}

TEST_F(CheckBoxTest, HBoxLinesChildrenUpCentred) {
    auto box = HBox::create(Size(100, 40));
    for (float w : {10.f, 30.f}) {
        auto c = Widget::create();
        c->setContentSize(Size(w, 20));
        box->addChild(std::move(c));
    }
    const auto& kids = box->getChildren();
    // The first child starts at 0 and the second where it ends, at 10. Both are 20 high in a box
    // of 40, which leaves (40 - 20) / 2 = 10 below them.
    EXPECT_EQ(kids[0]->getBoundingBox(), Rect(0, 10, 10, 20));
    EXPECT_EQ(kids[1]->getBoundingBox(), Rect(10, 10, 30, 20));
}

}  // namespace
