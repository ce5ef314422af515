/*
 * Drives an edit box as a user would: a tap focuses it, the director hands typed text, deletions
 * and return to the focused box, and a delegate records what the box reports. The tests then
 * compare the text, the editing state and the order of the reports. A tap has to come before any
 * typing, because the director refuses text while nothing is focused. One box serves a whole test,
 * so its mode, flag and length limit carry over from step to step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/base/environment.h"
#include "platform/ui/backend/headless_runner.h"
#include "platform/ui/core/scene_dump.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/edit_box.h"
#include "ui_fixture.h"

namespace {

// Keeps the callbacks in the order they arrive; the return entry also captures the text the box
// held at that moment.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxReturn(EditBox* b) override { events.push_back("return " + b->getText()); }
};

// A 60 x 20 edit box centred at (50, 40) of the 100 x 80 window.
class EditBoxTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto b = EditBox::create(Size(60, 20), Scale9Sprite::create("64_edit_box.png"));
        ASSERT_NE(b, nullptr);
        b->setPosition(50, 40);
        b->setDelegate(&recorder);
        // The scene takes ownership, so the fixture keeps only a raw pointer. The tag 6000 is what
        // the scene dump test searches for.
        box = scene->addChild(std::move(b), 0, 6000);
    }
    // Taps the box, types each piece, presses return; the text the box then holds.
    std::string typed(const std::vector<std::string>& pieces) {
        // Text survives the end of editing, so without this a second call would append to the
        // previous result.
        box->setText("");
        tap(Vec2(50, 40));
        for (const auto& p : pieces) {
            director->insertText(p);
        }
        // Ends the editing, so the next call starts again from an unfocused box.
        director->enterPressed();
        return box->getText();
    }
    Recorder recorder;
    EditBox* box = nullptr;
};

TEST_F(EditBoxTest, TapFocusesTypingFillsReturnEnds) {
    EXPECT_FALSE(director->insertText("x"));  // no focus yet
    tap(Vec2(50, 40));
    EXPECT_TRUE(box->isEditing());
    EXPECT_TRUE(director->insertText("Привет"));
    // Removes one whole character: the last letter takes two bytes in UTF-8.
    director->deleteBackward();
    EXPECT_EQ(box->getText(), "Приве");
    EXPECT_TRUE(director->enterPressed());
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(director->insertText("x"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "end", "return Приве"}));
    // A tap elsewhere also ends editing, and the delegate hears of it the same way.
    tap(Vec2(50, 40));
    // Appended to the text kept from the first round of editing.
    director->insertText("!");
    tap(Vec2(5, 5));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.events.back(), "return Приве!");
}

TEST_F(EditBoxTest, InputModesFlagsAndMaximumLength) {
    box->setMaxLength(5);
    EXPECT_EQ(typed({"абв", "гдеж"}), "абвгд");         // characters, not bytes
    // The control character is dropped, and "ab cd" already fills the five places, so nothing of
    // the second piece fits.
    EXPECT_EQ(typed({"ab\ncd\x01", "efgh"}), "ab cd");  // a line break becomes a space
    // Zero lifts the limit; the 11 characters expected further down would not fit in five.
    box->setMaxLength(0);
    box->setInputMode(EditBox::InputMode::Numeric);
    EXPECT_EQ(typed({"1a2-3 x4"}), "1234");
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setInputFlag(EditBox::InputFlag::InitialCapsAllCharacters);
    EXPECT_EQ(typed({"ёлка Tree 5"}), "ЁЛКА TREE 5");
    // The capitals flag is still set, hence "AB" from lower-case input.
    EXPECT_EQ(typed({"a\xff\xfe", "b"}), "AB");  // broken bytes are dropped
}

TEST_F(EditBoxTest, PastedLinesAreJoinedByOneSpace) {
    struct Case {
        int maxLength;
        EditBox::InputMode mode;
        // Each piece is a separate insertion, so "дом" then "\n7" checks a break that opens a
        // later piece.
        std::vector<std::string> pieces;
        const char* text;
    } cases[] = {
        {0, EditBox::InputMode::SingleLine, {"Иванов\nИван\r\nИванович"}, "Иванов Иван Иванович"},
        {0, EditBox::InputMode::SingleLine, {"\n\tул. Мира,\n\n 5\n"}, "ул. Мира, 5"},
        {0, EditBox::InputMode::SingleLine, {"дом", "\n7"}, "дом 7"},
        {0, EditBox::InputMode::Numeric, {"12\n34"}, "1234"},
        // No room for the space and a character after it: the text ends where it was.
        {3, EditBox::InputMode::SingleLine, {"ab\ncd"}, "ab"},
        {4, EditBox::InputMode::SingleLine, {"ab\ncd"}, "ab c"},
        {6, EditBox::InputMode::SingleLine, {"жёлтый\nдом"}, "жёлтый"},
    };
    for (const Case& c : cases) {
        // Both settings are applied for every case, or the numeric mode and the limits would leak
        // into the next one.
        box->setMaxLength(c.maxLength);
        box->setInputMode(c.mode);
        EXPECT_EQ(typed(c.pieces), c.text) << c.pieces[0];
    }
}

TEST_F(EditBoxTest, TheBackKeyEndsTheEditingAndKeepsTheText) {
    EXPECT_FALSE(EditBox::closeFocusedKeyboard());  // nothing is being edited
    tap(Vec2(50, 40));
    director->insertText("Пётр");
    // Drops the "begin" entry, leaving only what closing the keyboard reports.
    recorder.events.clear();
    EXPECT_TRUE(EditBox::closeFocusedKeyboard());
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "Пётр");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"end", "return Пётр"}));
    EXPECT_FALSE(director->insertText("x"));
    EXPECT_FALSE(EditBox::closeFocusedKeyboard());
}

TEST_F(EditBoxTest, PasswordShowsDotsAndTheDumpNeverHoldsIt) {
    box->setInputFlag(EditBox::InputFlag::Password);
    EXPECT_EQ(typed({"секрет1"}), "секрет1");
    // Seven dots for seven characters, while the text itself stays readable through getText.
    EXPECT_EQ(box->displayedText(), "•••••••");
    std::string dump = dumpScene(*director);
    EXPECT_EQ(dump.find("секрет"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"type\":\"EditBox\",\"tag\":6000"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\":\"•••••••\""), std::string::npos) << dump;
}

TEST_F(EditBoxTest, HeadlessTypeAndEnterCommandsReachTheBox) {
    std::string out = testing::TempDir() + "/i_edit_box_headless";
    std::filesystem::create_directories(out);
    {
        Environment environment;  // the runner's virtual clock goes with it
        Environment::Scope installed(environment);
        HeadlessRunner runner(out);
        // The typed text runs to the end of the line, its space included.
        std::istringstream script("tap 50 40\ntype Номер 33\nenter\n");
        std::string error;
        EXPECT_TRUE(runner.run(script, error)) << error;
    }
    EXPECT_EQ(box->getText(), "Номер 33");
    EXPECT_EQ(recorder.events.back(), "return Номер 33");
}

}  // namespace
