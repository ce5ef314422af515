/*
 * Builds rows of check boxes, choices and edit boxes with ZUBControlManager and checks their tags,
 * sizes, places and events. Some rows go into the scene, where taps and typed text drive them. The
 * manager then calls the Recorder, which writes the callbacks as strings in one list. The expected
 * numbers follow from the row size: 64 gives boxes of 32 and steps of 36.
 */
#include "kit/zub_control_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/zub_control_delegate.h"
#include "kit/zub_scroll_view.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/layout.h"
#include "support/screen_fixture.h"

namespace {

// All kinds of event share one list, so their order can be compared too. The bool prints as 0 or
// 1: unchecking tag 6001 gives "check 6001 0".
struct Recorder : ZUBControlDelegate {
    std::vector<std::string> events;
    void onCheckBox(int32_t tag, bool checked) override {
        events.push_back("check " + std::to_string(tag) + " " + std::to_string(checked));
    }
    void onRadio(int32_t tag, int index) override {
        events.push_back("radio " + std::to_string(tag) + " " + std::to_string(index));
    }
    void editBoxReturn(EditBox* b) override {
        events.push_back("edit " + std::to_string(b->getTag()) + " " + b->getText());
    }
};

// Rows of unit size R = 64: check boxes of 32 pixels, one step 36 apart.
class ControlManagerTest : public ShellTest {
  protected:
    // Puts a row into the scene with its lower-left corner at (10, 100).
    Layout* show(std::unique_ptr<Layout> row) {
        // The scene takes the row over, so the returned pointer is good only while the row stays
        // in it.
        row->setPosition(10, 100);
        return scene->addChild(std::move(row));
    }
    // Looks at direct children only and keeps their order, so an index in the result is the index
    // of the choice.
    std::vector<CheckBox*> boxes(Layout* row) {
        std::vector<CheckBox*> out;
        for (const auto& c : row->getChildren()) {
            if (auto* b = dynamic_cast<CheckBox*>(c.get())) {
                out.push_back(b);
            }
        }
        return out;
    }
    void tapBox(CheckBox* b) { tap(b->convertToWorldSpace(Vec2(16, 16))); }

    // Must stay above the manager, which is given its address: members are destroyed in reverse
    // order, so the recorder goes last.
    Recorder recorder;
    ZUBControlManager manager{&recorder, 6000, 64};
};

TEST_F(ControlManagerTest, ChoiceGroupTakesOneTagAndRetappingKeepsTheChoice) {
    // Choice 2 starts selected. The whole group takes tag 6000 and the check box 6001, which
    // leaves 6002 as the next tag; choices are told apart by index.
    Layout* group = show(manager.select("Настройки подсказок", 2, {"a", "b", "c", "d"}));
    Layout* next = show(manager.checkBox("Показывать уголок", true));
    EXPECT_EQ(manager.nextTag, 6002);
    auto choices = boxes(group);
    ASSERT_EQ(choices.size(), 4u);
    for (CheckBox* b : choices) {
        EXPECT_EQ(b->getTag(), 6000);
    }
    ASSERT_EQ(boxes(next).size(), 1u);
    EXPECT_EQ(boxes(next)[0]->getTag(), 6001);
    EXPECT_TRUE(choices[2]->isSelected());
    EXPECT_FALSE(choices[0]->isSelected());

    // Choosing b must clear c, and the second tap must not switch b off as it would a plain check
    // box.
    tapBox(choices[1]);
    tapBox(choices[1]);  // the chosen one again: stays chosen, reported again
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(choices[i]->isSelected(), i == 1) << i;
    }
    tapBox(boxes(next)[0]);
    tapBox(boxes(next)[0]);
    // Compared whole, so neither the starting state nor the clearing of the old choice may send an
    // event.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"radio 6000 1", "radio 6000 1",
                                                         "check 6001 0", "check 6001 1"}));
}

TEST_F(ControlManagerTest, LayoutStacksControlsUnderTheCaption) {
    std::vector<std::unique_ptr<Widget>> controls;
    controls.push_back(manager.makeCheckBox("один"));
    controls.push_back(manager.makeCheckBox("два"));
    EXPECT_EQ(manager.nextTag, 6000);  // making a box does not take a tag
    auto row = manager.makeLayout(std::move(controls), "Заголовок");
    // r = 32, b = 36: two controls and the caption make 108; controls stand in by one step.
    Label* caption = nullptr;
    std::vector<Node*> placed;
    for (const auto& c : row->getChildren()) {
        if (auto* l = dynamic_cast<Label*>(c.get())) {
            caption = l;
        } else {
            placed.push_back(c.get());
        }
    }
    ASSERT_NE(caption, nullptr);
    float cw = caption->getContentSize().width;
    EXPECT_EQ(row->getContentSize(), Size(std::max(cw, 32.f), 108));
    // Positions are centres, counted from the bottom. The caption has the top step, 108 - 18 = 90;
    // the controls follow in the order given, at 54 and 18.
    EXPECT_EQ(caption->getPosition(), Vec2(cw / 2, 90));
    EXPECT_FLOAT_EQ(caption->getFontSize(), 24);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->getPosition(), Vec2(16 + 36, 54));
    EXPECT_EQ(placed[1]->getPosition(), Vec2(16 + 36, 18));
    // The caption of a box stands right of it, one space first.
    auto box = manager.makeCheckBox("уголок");
    Label* text = nullptr;
    for (const auto& c : box->getChildren()) {
        text = text ? text : dynamic_cast<Label*>(c.get());
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), " уголок");
    // The label is placed by its centre, so adding half its width to 32 puts its left edge on the
    // right edge of the box.
    EXPECT_EQ(text->getPosition(), Vec2(32 + text->getContentSize().width / 2, 16));
    // A caption alone is one step high.
    EXPECT_EQ(manager.label("Профиль")->getContentSize().height, 72);
}

// A maximum of 0 does not cut: "abc 12" stays whole. The limit counts characters, not bytes: 4
// keeps "паро", which is 8 bytes in UTF-8. The text reported to the delegate must be the text
// kept, after letters are dropped or raised to capitals.
TEST_F(ControlManagerTest, EditBoxesByKind) {
    struct Case {
        int kind;
        int maxLength;
        const char* typed;
        const char* text;
    } cases[] = {
        {ZUBControlManager::EB_TEXT, 0, "abc 12", "abc 12"},
        {ZUBControlManager::EB_NUMBER, 0, "3a0", "30"},
        {ZUBControlManager::EB_PASSWORD, 4, "пароль", "паро"},
        {ZUBControlManager::EB_CAPITALS, 0, "лес", "ЛЕС"},
    };
    for (const Case& c : cases) {
        int32_t tag = manager.nextTag;
        Layout* row =
            show(manager.editBox("Поле", "", "пусто", Size(200, 32), c.kind, c.maxLength, false));
        EditBox* box = nullptr;
        for (const auto& n : row->getChildren()) {
            box = box ? box : dynamic_cast<EditBox*>(n.get());
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTag(), tag);
        EXPECT_EQ(box->getPlaceHolder(), "пусто");
        EXPECT_EQ(box->getReturnType(), EditBox::ReturnType::Done);
        EXPECT_EQ(box->getInputFlag() == EditBox::InputFlag::Password,
                  c.kind == ZUBControlManager::EB_PASSWORD);
        // The text is given to the director, not to the box, so the box has to open the keyboard
        // first; Enter then brings the editBoxReturn call.
        box->openKeyboard();
        director->insertText(c.typed);
        director->enterPressed();
        EXPECT_EQ(box->getText(), c.text) << c.kind;
        EXPECT_EQ(recorder.events.back(), "edit " + std::to_string(tag) + " " + c.text);
        row->removeFromParent();
    }
    EXPECT_EQ(manager.nextTag, 6004);
}

TEST_F(ControlManagerTest, CheckBoxesAreHalfARowWhateverPictureSizeIsFound) {
    // Pictures exist at 32, 64 and 128 pixels: 24 and 48 take the 64 file, 16 the 32 file.
    for (float r : {32.f, 48.f, 64.f, 96.f, 128.f, 256.f}) {
        ZUBControlManager m(&recorder, 6000, r);
        auto box = m.makeCheckBox("уголок");
        ASSERT_NE(box, nullptr) << r;
        EXPECT_EQ(box->getContentSize(), Size(r / 2, r / 2)) << r;
    }
}

TEST_F(ControlManagerTest, ARowIsAsWideAsItsIndentedControls) {
    // b = 36: an edit box of 200 under a short caption reaches to 236.
    Layout* row = show(manager.editBox("А", "", "", Size(200, 32), 0, 0, false));
    EXPECT_EQ(row->getContentSize(), Size(236, 72));
    // Without a caption there is no indent.
    Layout* plain = show(manager.checkBox("уголок", false));
    // Only the box counts for the width; its own caption begins at x = 32 and hangs over the edge.
    EXPECT_EQ(plain->getContentSize(), Size(32, 36));
}

// A list that is filled from outside.
struct PlainList : ZUBScrollView {
    void createControls() override {}
};

TEST_F(ControlManagerTest, AddRowPutsEveryRowsLeftEdgeAtTheIndent) {
    PlainList list;
    auto form = manager.checkBox("уголок", true);  // a layout: anchored at its lower-left corner
    Layout* layout = form.get();
    list.addRow(std::move(form), 2, 8);
    auto centred = Widget::create();  // anchored at its centre
    centred->setContentSize(Size(100, 30));
    Widget* widget = centred.get();
    list.addRow(std::move(centred), 5, 8);
    ASSERT_EQ(list.getItems().size(), 2u);
    EXPECT_EQ(layout->getBoundingBox(), Rect(8, 2, 32, 36));
    // The item is 8 + 32 wide, and its height holds the lower margin twice: 36 + 2 * 2 = 40. The
    // next item gives 8 + 100 and 30 + 2 * 5.
    EXPECT_EQ(list.getItems()[0]->getContentSize(), Size(40, 40));
    EXPECT_EQ(widget->getBoundingBox(), Rect(8, 5, 100, 30));
    EXPECT_EQ(list.getItems()[1]->getContentSize(), Size(108, 40));
    list.addRow(nullptr, 0, 0);
    EXPECT_EQ(list.getItems().size(), 2u);
}

}  // namespace
