#include <gtest/gtest.h>

#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"
#include "ui_fixture.h"

namespace {

using TitleTest = UiTest;

// A new font makes the title label again: text, size and colour stay, and the new label is
// laid out over the widget like the old one.
void checkFontChange(TitledWidget& widget, const Size& size) {
    widget.setTitleText("Заголовок");
    widget.setTitleFontSize(21);
    widget.getTitleLabel()->setColor(Color3B{10, 20, 30});
    Label* before = widget.getTitleLabel();
    widget.setTitleFontName(before->getFontFile());
    EXPECT_EQ(widget.getTitleLabel(), before);

    widget.setTitleFontName("fonts/other.ttf");
    Label* after = widget.getTitleLabel();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->getParent(), &widget);
    EXPECT_EQ(widget.getChildren().size(), 2u);  // the old label is gone
    EXPECT_EQ(after->getFontFile(), "fonts/other.ttf");
    EXPECT_EQ(widget.getTitleText(), "Заголовок");
    EXPECT_EQ(widget.getTitleFontSize(), 21);
    EXPECT_EQ(after->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(after->getDimensions(), size);
    EXPECT_EQ(after->getPosition(), Vec2(size.width / 2, size.height / 2));
}

TEST_F(TitleTest, ButtonAndTabHeaderRemakeTheTitleInANewFont) {
    auto button = Button::create("64_gbutton.png");
    ASSERT_NE(button, nullptr);
    button->setContentSize(Size(80, 30));
    checkFontChange(*button, Size(80, 30));

    auto header = TabHeader::create("", "64_back.png", "");
    ASSERT_NE(header, nullptr);
    header->setContentSize(Size(100, 40));
    checkFontChange(*header, Size(100, 40));
}

}  // namespace
