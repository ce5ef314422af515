/*
 * Creates buttons and tab headers through StandardButtons and checks the size, font, colour and
 * alignment they come out with. The width passed in chooses between two styles, fixed with a green
 * centred title or fitted with a white one on the right.
 */
#include "kit/standard_buttons.h"

#include <gtest/gtest.h>

#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"
#include "support/screen_fixture.h"

namespace {

class StandardButtonsTest : public ShellTest {};

TEST_F(StandardButtonsTest, FixedWidthButtonHasTheGreenCentredTitle) {
    auto b = StandardButtons::create("Отправить", true, Size(300, 48), "gbutton", "h", false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(300, 48));
    EXPECT_FLOAT_EQ(b->getTitleFontSize(), 36);
    EXPECT_EQ(b->getTitleColor(), (Color3B{51, 102, 51}));
    EXPECT_EQ(b->getTitleText(), "Отправить");
    EXPECT_TRUE(b->isScale9Enabled());
    EXPECT_EQ(b->getTitleLabel()->getFontFile(), "fonts/arial.ttf");
    // Without the big flag the font is half as large: 48 gives 36 for a big title and 18 here.
    auto small = StandardButtons::create("x", false, Size(100, 48), "gbutton", "", false);
    EXPECT_FLOAT_EQ(small->getTitleFontSize(), 18);
}

// Width 0 means "fit the title": the measured text plus twice the height, here 2 * 32 = 64.
TEST_F(StandardButtonsTest, ZeroWidthButtonFitsItsTitleWhiteOnTheRight) {
    auto b = StandardButtons::create(" 2024", true, Size(0, 32), "gbutton", "h", false);
    ASSERT_NE(b, nullptr);
    Label measure(" 2024", "fonts/arial.ttf", 24);
    EXPECT_FLOAT_EQ(b->getContentSize().width, measure.getContentSize().width + 64);
    EXPECT_FLOAT_EQ(b->getContentSize().height, 32);
    EXPECT_EQ(b->getTitleColor(), (Color3B{255, 255, 255}));
    EXPECT_EQ(b->getTitleHAlignment(), TextHAlign::Right);
}

// The result is null both for an unknown picture name and for a known one with an unknown suffix,
// so callers must check it.
TEST_F(StandardButtonsTest, MissingPictureGivesNoButton) {
    EXPECT_EQ(StandardButtons::create("a", false, Size(10, 10), "nothing", "h", false), nullptr);
    EXPECT_EQ(StandardButtons::create("a", false, Size(10, 10), "gbutton", "zz", false), nullptr);
}

// The fraction is dropped, not rounded: 63 * 3 / 8 is 23.625 and gives 23.
TEST_F(StandardButtonsTest, TabHeaderFontFollowsTheSize) {
    struct Case {
        long size;
        bool big;
        float font;
    } cases[] = {{64, false, 24}, {64, true, 48}, {63, false, 23}, {96, true, 72}};
    for (const Case& c : cases) {
        auto h = StandardButtons::createTabHeader("Номера", c.size, c.big, false);
        ASSERT_NE(h, nullptr);
        EXPECT_FLOAT_EQ(h->getTitleFontSize(), c.font) << c.size;
        EXPECT_EQ(h->getTitleText(), "Номера");
        EXPECT_EQ(h->getTitleLabel()->getColor(), (Color3B{51, 102, 51}));
    }
}

}  // namespace
