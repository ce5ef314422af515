// A label sets its text only when something needs it; what it reports (content size, laid-out
// extent, draw bounds) is the same as text set at once by the shaper. And a list emptied of
// its rows leaves no row behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/list_view.h"
#include "ui_fixture.h"

namespace {

const char* kFont = "fonts/arial.ttf";

class LabelLayoutTest : public UiTest {
  protected:
    // The label's reports against the shaper's layout of the same text, box and alignment.
    static void expectLikeShaper(Label& l) {
        const Size box = l.getDimensions();
        auto shaped =
            TextShaper::of(*Director::getInstance())
                .layout(kFont, l.getFontSize(), l.getString(), box.width, TextHAlign::Left);
        const TextLayout* layout = l.getLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->size, shaped->size);
        Size cs(box.width > 0 ? box.width : shaped->size.width,
                box.height > 0 ? box.height : shaped->size.height);
        EXPECT_EQ(l.getContentSize(), cs);
        // Bottom-aligned text: its top is the height of the set text, its box from y = 0.
        float pad = std::ceil(l.getFontSize() * 0.1f);
        Rect r =
            Rect(0, 0, cs.width, cs.height)
                .unite(Rect(0, 0, std::max(cs.width, shaped->size.width), shaped->size.height));
        Rect expected(r.minX() - pad, r.minY(), r.size.width + 2 * pad, r.size.height);
        EXPECT_EQ(l.contentBounds(), expected);
    }
};

TEST_F(LabelLayoutTest, BoxedLabelReportsWhatTheShaperSets) {
    const std::vector<std::string> texts = {"", "Серия номер 3",
                                            "Длинный заголовок, который переносится по словам"};
    const std::vector<Size> boxes = {Size(),       Size(80, 0),   Size(0, 30),
                                     Size(80, 30), Size(400, 12), Size(25, 200)};
    for (const std::string& text : texts) {
        for (const Size& box : boxes) {
            SCOPED_TRACE(text + " " + std::to_string(box.width) + "x" + std::to_string(box.height));
            auto l = Label::createWithTTF("", kFont, 14);
            l->setDimensions(box.width, box.height);
            l->setAlignment(TextHAlign::Left, TextVAlign::Bottom);
            l->setString(text);
            expectLikeShaper(*l);
            // Changed again after its text was set: the new text, size and box are reported.
            l->setFontSize(17);
            l->setString(text + " и ещё");
            l->setDimensions(box.height, box.width);
            expectLikeShaper(*l);
        }
    }
}

TEST_F(LabelLayoutTest, EmptyTextHasTheHeightOfOneLineInAnyBoxAndAlignment) {
    auto shaped =
        TextShaper::of(*Director::getInstance()).layout(kFont, 14, "", 0, TextHAlign::Left);
    EXPECT_EQ(shaped->size.width, 0);
    EXPECT_GT(shaped->size.height, 0);
    for (TextHAlign h : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        auto byShaper = TextShaper::of(*Director::getInstance()).layout(kFont, 14, "", 90, h);
        EXPECT_EQ(byShaper->size, shaped->size);
        auto l = Label::createWithTTF("", kFont, 14, Size(90, 0), h);
        EXPECT_EQ(l->getContentSize(), Size(90, shaped->size.height));
        EXPECT_EQ(l->getLayout()->size, shaped->size);
    }
}

TEST_F(LabelLayoutTest, RemovingAllItemsLeavesNoRow) {
    auto list = std::make_unique<ListView>();
    list->setContentSize(Size(100, 80));
    ListView* raw = scene->addChild(std::move(list));
    std::vector<Widget*> rows;
    for (int i = 0; i < 50; ++i) {
        auto b = std::make_unique<Button>();
        b->setContentSize(Size(100, 10));
        b->setTitleText("Ряд " + std::to_string(i));
        rows.push_back(raw->pushBackCustomItem(std::move(b)));
    }
    // One row put in the middle after the others: the rows' order is not the children's.
    auto extra = std::make_unique<Button>();
    extra->setContentSize(Size(100, 10));
    Widget* middle = raw->insertCustomItem(std::move(extra), 20);
    ASSERT_EQ(raw->getItems().size(), 51u);
    EXPECT_EQ(raw->getItems()[20], middle);
    raw->removeAllItems();
    EXPECT_TRUE(raw->getItems().empty());
    for (Widget* w : rows) {
        EXPECT_EQ(w->getParent(), nullptr);
    }
    EXPECT_EQ(middle->getParent(), nullptr);
    EXPECT_EQ(raw->getInnerContainerSize(), Size(100, 80));
    director->releasePending();
}

}  // namespace
