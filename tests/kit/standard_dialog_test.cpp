/*
 * Shows the standard dialog over the scene and checks its layout, its answers to the master and
 * its progress counter. The master owns the dialog and passes itself to showDialog; a tap on a
 * button comes back through catchDialogResult with the kind and the button's index. The layer and
 * the progress label are found by tag, and the label exists only while a dialog is shown, whereas
 * counting also works without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/screen_fixture.h"
#include "kit/standard_dialog.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"

namespace {

struct Master : StandardDialogMaster {
    void catchDialogResult(int kind, int button) override { results.push_back({kind, button}); }
    std::vector<std::pair<int, int>> results;
};

// The null pointer ends the list. The place of a title here is the index the master receives.
const char* const kFour[] = {"Открыть", "Удалить решение", "Удалить номер", "Отмена", nullptr};

class StandardDialogTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    }
    Node* layer() const { return scene->getChildByTag(StandardDialog::kLayerTag); }
};

// progress() returns true only on the call that completes the total. That last call leaves the
// text as it was, so a total of 4 ends at 75% and a total of 1 never shows a percentage.
// Percentages are cut to whole numbers: 2 of 3 gives 66.
TEST_F(StandardDialogTest, ProgressCountsAndShowsPercentages) {
    struct Case {
        int total;
        bool shown;
        std::vector<bool> done;
        std::vector<std::string> texts;  // the progress label after each call (shown only)
    };
    const std::vector<Case> cases = {
        {1, true, {true}, {"Загрузка..."}},
        {4,
         true,
         {false, false, false, true},
         {"Загрузка... 25%", "Загрузка... 50%", "Загрузка... 75%", "Загрузка... 75%"}},
        {3, true, {false, false, true}, {"Загрузка... 33%", "Загрузка... 66%", "Загрузка... 66%"}},
        {4, false, {false, false, false, true}, {}},
    };
    for (const Case& c : cases) {
        Master master;
        // Without a dialog the counter must run just the same, with no label to write to.
        if (c.shown) {
            master.dialog.showDialog(&master, 1, "Загрузка номеров", kFour, JCOptions::instance());
        }
        master.dialog.startProgress(c.total);
        if (c.shown) {
            ASSERT_NE(StandardDialog::getLabel(StandardDialog::kProgressTag), nullptr);
            EXPECT_TRUE(StandardDialog::getLabel(StandardDialog::kProgressTag)->isVisible());
        }
        for (size_t i = 0; i < c.done.size(); ++i) {
            EXPECT_EQ(master.dialog.progress(), c.done[i]) << c.total << " step " << i;
            if (c.shown) {
                EXPECT_EQ(StandardDialog::getLabel(StandardDialog::kProgressTag)->getString(),
                          c.texts[i]);
            } else {
                EXPECT_EQ(StandardDialog::getLabel(StandardDialog::kProgressTag), nullptr);
            }
        }
        // The last call is counted too, although the text does not show it.
        EXPECT_EQ(master.dialog.progressCount, static_cast<int>(c.done.size()));
        master.closeStandardDialog();
        director->step(0);
    }
    // A total of zero must give 0% and not divide by zero.
    EXPECT_EQ(StandardDialog::progressText(0, 0), "Загрузка... 0%");
}

TEST_F(StandardDialogTest, FourButtonsStandAboveTheMiddle) {
    Master master;
    master.dialog.showDialog(&master, 2, "Действия с номером", kFour, JCOptions::instance());
    ASSERT_TRUE(StandardDialog::isDialogShown());
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->getLocalZOrder(), StandardDialog::kLayerZOrder);
    const float h = 64, midY = 400, midX = 240;  // 480 x 800 window
    std::vector<Button*> buttons;
    Label* text = nullptr;
    for (const auto& child : layer()->getChildren()) {
        if (auto* b = dynamic_cast<Button*>(child.get())) {
            buttons.push_back(b);
        } else if (auto* l = dynamic_cast<Label*>(child.get());
                   l != nullptr && l->getTag() != StandardDialog::kProgressTag) {
            text = l;
        }
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Действия с номером");
    // The text stands one row above the first button: 400 + 5 * 64 = 720, then buttons at 656,
    // 592, 528 and 464.
    EXPECT_FLOAT_EQ(text->getPosition().y, midY + 5 * h);
    ASSERT_EQ(buttons.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->getTitleText(), kFour[i]);
        EXPECT_FLOAT_EQ(buttons[i]->getPosition().x, midX);
        EXPECT_FLOAT_EQ(buttons[i]->getPosition().y, midY + h * static_cast<float>(4 - i));
        EXPECT_FLOAT_EQ(buttons[i]->getContentSize().height, h);
        EXPECT_GE(buttons[i]->getContentSize().width, midX);
    }
    Label* progress = StandardDialog::getLabel(StandardDialog::kProgressTag);
    ASSERT_NE(progress, nullptr);
    // The progress label is made with the dialog but stays hidden until startProgress.
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(progress->getString(), "Загрузка...");

    // A click on "Удалить номер" tells the master kind and index; the dialog stays.
    tap(buttons[2]->convertToWorldSpace(Vec2(10, 10)));
    ASSERT_EQ(master.results.size(), 1u);
    // The first 2 is the kind passed to showDialog, the second the index of the button in kFour;
    // they are equal only by chance.
    EXPECT_EQ(master.results[0], std::make_pair(2, 2));
    EXPECT_TRUE(StandardDialog::isDialogShown());

    master.closeStandardDialog();
    EXPECT_FALSE(StandardDialog::isDialogShown());
    // The label is out of reach right after closing, before the director runs another step.
    EXPECT_EQ(StandardDialog::getLabel(StandardDialog::kProgressTag), nullptr);
    master.closeStandardDialog();  // nothing shown: nothing happens
    director->step(0);
    EXPECT_FALSE(StandardDialog::isDialogShown());
}

}  // namespace
