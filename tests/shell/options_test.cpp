/*
 * Drives the options list the way a user does, with taps and typing, and checks that each change
 * reaches the settings in memory, the settings file and the control on screen. The fixture puts a
 * fresh list into the scene, collects the messages shown, and can reopen the store to imitate a
 * restart. Rows are found by tag, 6000 plus the row's index, so the order of the rows is part of
 * what is tested. Further tests make the settings file or the key file unusable and check that old
 * values stay, and that the password does not leak.
 */
#include "shell/zub_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/log.h"
#include "platform/base/platform_data_path.h"
#include "platform/ui/core/scene_dump.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/layout.h"
#include "platform/ui/widgets/tab_control.h"
#include "shell/main_scene.h"
#include "shell/zub_main_hud_layer.h"
#include "support/file_text.h"
#include "support/main_screen_fixture.h"

namespace {

// Every node under `node` of type T with the tag, in tree order.
template <typename T>
void collect(Node* node, int tag, std::vector<T*>& out) {
    for (const auto& c : node->getChildren()) {
        // Both type and tag must match, since the check boxes of one choice share the tag of their
        // row.
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->getTag() == tag) {
            out.push_back(t);
        }
        // A match is searched too, and its descendants follow it in the output.
        collect(c.get(), tag, out);
    }
}

// The options list in a tall window, so that every row can be tapped; B = 64.
class OptionsTest : public MainScreenTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        director->setWinSizeInPixels(Size(1080, 1920));
        // Records what is shown to the user, so a test can count the messages and compare their
        // text.
        director->getMessageOverlay().setObserver(
            [this](const std::string& text, const std::string& title) {
                messages.push_back(title + ": " + text);
            });
        // Comes last, because the list is laid out for the window and button sizes already in
        // force.
        build();
    }
    // Makes the list anew, as when the tab is shown.
    void build() {
        // The old list goes away before the new one is made, as both use the same tags. Pointers
        // to its controls must not be used after this.
        if (options) {
            options->removeFromParent();
            director->step(0);
        }
        // 6000 is the tag of the first row; row i gets 6000 + i.
        auto v = ZUBOptions::create(6000, JCOptions::instance());
        // The same size and margin as a tab view in a 1080 x 1920 window: 1080 - 8 and 1920 - 64 -
        // 8.
        v->setContentSize(Size(1072, 1848));
        v->setPosition(4, 4);
        v->setGravity(ListView::Gravity::Left);
        v->setItemsMargin(4);
        options = scene->addChild(std::move(v));
        // Creates the rows, reading the current settings into the controls.
        options->update();
    }
    // A settings file read afresh, as the next run reads it.
    static std::string onDisk(const char* key) {
        KeyValueStore store(PlatformDataPath::getPath(KeyValueStore::kFileName));
        return store.getString(key, "<none>");
    }
    // As after a restart: the store and the settings read again from the file.
    void restart() {
        // The store is reopened before the settings object is replaced, and the list is built
        // last, so each step reads from the one before.
        Environment::current().reopenKeyValueStore();
        JCOptions::instance() = JCOptions();
        build();
    }
    std::vector<CheckBox*> boxes(int tag) {
        std::vector<CheckBox*> out;
        collect(options, tag, out);
        return out;
    }
    EditBox* edit(int tag) {
        std::vector<EditBox*> out;
        collect(options, tag, out);
        // Null when the row has no edit box, and also when several share the tag, so a duplicate
        // shows up as a failure.
        return out.size() == 1 ? out[0] : nullptr;
    }
    void tapBox(CheckBox* b) {
        // The box is a square at the left end of the control, with its caption to the right; half
        // the height in both directions is the middle of the square.
        float h = b->getContentSize().height;
        tap(b->convertToWorldSpace(Vec2(h / 2, h / 2)));
    }
    // Taps the edit box of the row, clears it, types and presses return.
    void typeInto(int tag, const std::string& text) {
        // A failed ASSERT here leaves only this helper; the calling test goes on and reports its
        // own checks.
        EditBox* box = edit(tag);
        ASSERT_NE(box, nullptr) << tag;
        const Size& s = box->getContentSize();
        tap(box->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
        ASSERT_TRUE(box->isEditing()) << tag;
        // Deletes from the end until nothing is left, so the new text replaces the old instead of
        // being added to it.
        while (!box->getText().empty()) {
            director->deleteBackward();
        }
        director->insertText(text);
        // Return finishes the editing, and that is when the row stores its value.
        director->enterPressed();
    }
    // True when the box at the index is checked and the others are not, so two checked boxes fail
    // as well as none.
    static bool selected(const std::vector<CheckBox*>& group, size_t index) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->isSelected() != (i == index)) {
                return false;
            }
        }
        return true;
    }

    // Owned by the scene; build() replaces it.
    ZUBOptions* options = nullptr;
    std::vector<std::string> messages;
};

TEST_F(OptionsTest, RowsInOrderOneTagEach) {
    struct Row {
        const char* caption;  // of the row, or of its one check box
        int boxes;            // check boxes with the row's tag (0 for an edit box)
    } rows[] = {
        {"Настройки подсказок", 4},
        {"Показывать уголок", 1},
        {"Показывать длины блоков", 1},
        {"Показывать длину пустого места", 1},
        {"Размер клетки уголка", 0},
        {"Размер рамки уголка", 0},
        {"Крестики на месте пустых пометок", 1},
        {"Убрать поля с цифрами", 1},
        {"Увеличение для HD-экранов (требуется перезапуск)", 1},
        {"Авто-прокрутка при рисовании", 1},
        {"Угловые кнопки прокрутки", 1},
        {"Кнопки снизу (по умолчанию - слева)", 1},
        {"Открывать кроссворды как цифровые", 1},
        {"Логин на сайте", 0},
        {"Пароль на сайте", 0},
        {"Ф.И.О.", 0},
        {"Адрес", 0},
        {"E-mail", 0},
        {"Получение выигрыша", 3},
        {"Номер кошелька или телефона", 0},
        {"Символы цветов", 1},
        {"Тёмная тема", 1},
        {"Крупные цифры", 1},
        {"Показывать время", 1},
    };
    // Stops here on a wrong count, since the loop indexes both lists up to 23.
    ASSERT_EQ(options->items.size(), 24u);
    ASSERT_EQ(options->getItems().size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(options->items[i].caption, r.caption) << i;
        EXPECT_EQ(static_cast<int>(boxes(6000 + i).size()), r.boxes) << i;
        // A row has either check boxes or one edit box, never both.
        EXPECT_EQ(edit(6000 + i) != nullptr, r.boxes == 0) << i;
        // The caption is the row's label, or the label of its check box with a space first.
        std::vector<Label*> labels;
        // Collects labels in tree order without entering edit boxes, whose inner labels show their
        // content and not a caption.
        std::function<void(Node*)> find = [&](Node* n) {
            for (const auto& c : n->getChildren()) {
                if (auto* l = dynamic_cast<Label*>(c.get())) {
                    labels.push_back(l);
                }
                if (!dynamic_cast<EditBox*>(c.get())) {
                    find(c.get());
                }
            }
        };
        find(options->getItem(i));
        ASSERT_FALSE(labels.empty()) << i;
        std::string caption = r.caption;
        // With a single check box the caption belongs to the box itself; a row of several choices
        // has a label of its own above them.
        if (r.boxes == 1) {
            caption.insert(caption.begin(), ' ');
        }
        EXPECT_EQ(labels.front()->getString(), caption) << i;
    }
    // The last row is 6023, so the next tag must be unused.
    EXPECT_TRUE(boxes(6024).empty());
    EXPECT_EQ(edit(6014)->getInputFlag(), EditBox::InputFlag::Password);
    EXPECT_EQ(edit(6004)->getInputMode(), EditBox::InputMode::Numeric);
    EXPECT_EQ(edit(6004)->getContentSize(), Size(384, 32));  // 6B x B/2
    // The defaults: hints 3, the corner shown, cell 24, frame 4, bottom buttons off.
    EXPECT_TRUE(selected(boxes(6000), 3));
    EXPECT_TRUE(boxes(6001)[0]->isSelected());
    EXPECT_EQ(edit(6004)->getText(), "24");
    EXPECT_EQ(edit(6005)->getText(), "4");
    EXPECT_FALSE(boxes(6011)[0]->isSelected());
    // The first way of receiving the prize is chosen by default.
    EXPECT_TRUE(selected(boxes(6018), 0));
    for (int tag : {6020, 6021, 6022}) {
        EXPECT_FALSE(boxes(tag)[0]->isSelected()) << tag;
    }
}

TEST_F(OptionsTest, RowsLineUpOnTheLeftEdgeWithControlsOneStepUnderTheirCaption) {
    // Every row starts at the same x; a check box row's box, a caption and the controls under
    // it one step (36) further in; no row is narrower than what it holds.
    float left = -1;
    for (size_t i = 0; i < options->getItems().size(); ++i) {
        Widget* item = options->getItems()[i];
        ASSERT_EQ(item->getChildren().size(), 1u);
        Node* row = item->getChildren().front().get();
        Rect box = row->getBoundingBox();
        // The first row sets the edge that the others are compared with.
        if (left < 0) {
            left = box.origin.x;
        }
        EXPECT_FLOAT_EQ(box.origin.x, left) << i;
        EXPECT_GE(item->getContentSize().width, box.origin.x + box.size.width) << i;
        for (const auto& c : row->getChildren()) {
            Rect r = c->getBoundingBox();
            bool isCaption = dynamic_cast<Label*>(c.get()) != nullptr;
            bool underCaption = options->items[i].type != ZUBOptions::CHECK_BOX;
            // A caption, and whatever a check box row holds, starts at 0 within the row; edit
            // boxes and choices under a caption start at 36.
            EXPECT_FLOAT_EQ(r.origin.x, isCaption || !underCaption ? 0 : 36) << i;
            // The small allowance covers rounding of float sums.
            EXPECT_LE(r.origin.x + r.size.width, box.size.width + 0.01f) << i;
        }
    }
    EXPECT_FLOAT_EQ(left, 8);  // B / 8 from the list's edge
}

TEST_F(OptionsTest, CheckBoxesAndChoicesAreStoredAtOnce) {
    // A list that is already built keeps what its controls show, so it is built again after the
    // setting is changed directly.
    JCOptions::instance().setInt(OptionKeys::kIsPods, 0);
    build();
    CheckBox* corner = boxes(6001)[0];
    EXPECT_FALSE(corner->isSelected());
    tapBox(corner);
    EXPECT_EQ(onDisk("IsPods"), "1");
    EXPECT_TRUE(JCOptions::instance().is(OptionKeys::kIsPods));
    // The second tap uses the same pointer: storing a setting must not rebuild the list under the
    // user's finger.
    tapBox(corner);
    EXPECT_EQ(onDisk("IsPods"), "0");

    std::vector<CheckBox*> hints = boxes(6000);
    // The stored value of a choice is its position, so the second box gives 1.
    tapBox(hints[1]);  // "закрывать цифры"
    EXPECT_EQ(onDisk("Opt"), "1");
    EXPECT_EQ(JCOptions::instance().getHints(), 1);
    tapBox(hints[1]);  // again: stays chosen, the same value stored
    EXPECT_TRUE(selected(hints, 1));
    EXPECT_EQ(onDisk("Opt"), "1");
    tapBox(boxes(6018)[2]);
    EXPECT_EQ(onDisk("Pay"), "2");
    tapBox(boxes(6011)[0]);
    EXPECT_EQ(onDisk("BottomButtons"), "1");
    EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsTest, NumbersAndTextsAreStoredWhenTheBoxIsFinished) {
    // The cases run in this order on one list. An empty number is stored as 0, so the "0" after
    // "30" shows a real change. A leading zero is dropped, and a line break inside the address,
    // \r\n, becomes a single space.
    struct Case {
        int tag;
        const char* typed;
        const char* key;
        const char* stored;
    } cases[] = {
        {6004, "30", "PodsM", "30"},
        {6004, "", "PodsM", "0"},
        {6004, "030", "PodsM", "30"},
        {6004, "", "PodsM", "0"},
        {6005, "7", "PodsFrameM", "7"},
        {6013, "Иван_Петров", "Login", "Иван_Петров"},
        {6013, "", "Login", ""},
        {6015, "Иванов Иван Иванович", "Fio", "Иванов Иван Иванович"},
        {6016, "г. Москва,\r\nул. Тверская, д. 1", "Address", "г. Москва, ул. Тверская, д. 1"},
        {6017, "ivan@example.ru", "Email", "ivan@example.ru"},
        {6019, "+7 900 123-45-67", "Wmyd_str", "+7 900 123-45-67"},
    };
    for (const Case& c : cases) {
        typeInto(c.tag, c.typed);
        EXPECT_EQ(onDisk(c.key), c.stored) << c.key << " " << c.typed;
        // The box takes over the stored form: after "030" it shows 30, and after an empty entry 0.
        EXPECT_EQ(edit(c.tag)->getText(), c.stored) << c.key << " " << c.typed;
    }
    // The last entry in this row was the empty one, and the settings in memory agree with the
    // file.
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kPodsM), 0);
    EXPECT_TRUE(messages.empty());
    // A pasted text is cut at 255 characters, counted as characters.
    std::string longName;
    for (int i = 0; i < 300; ++i) {
        longName += "Ж";
    }
    typeInto(6015, longName);
    // The letter takes two bytes in UTF-8, so 255 characters are 510 of the 600 bytes typed. A cut
    // by bytes would keep only 127 whole letters.
    EXPECT_EQ(onDisk("Fio"), longName.substr(0, 255 * 2));
}

TEST_F(OptionsTest, ValuesThatCannotBeStoredAreRefusedAndTheOldOnesKept) {
    // Known values are stored first, so that a refused change has something to leave in place.
    typeInto(6004, "30");
    typeInto(6015, "Иванов");
    messages.clear();
    // Far above 2147483647, the largest 32-bit int.
    typeInto(6004, "99999999999");
    EXPECT_EQ(onDisk("PodsM"), "30");
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kPodsM), 30);
    EXPECT_EQ(edit(6004)->getText(), "30");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Настройки: Слишком большое число. Настройка не изменена.");
    director->getMessageOverlay().dismiss();
    // Characters the site's code page lacks would reach it as other characters.
    for (const char* text : {"Иванов 😀", "Ŀukas"}) {
        typeInto(6015, text);
        EXPECT_EQ(onDisk("Fio"), "Иванов") << text;
        EXPECT_EQ(edit(6015)->getText(), "Иванов") << text;  // the box shows what is stored
        director->getMessageOverlay().dismiss();
    }
    // One for the number and one for each of the two texts; the list was last cleared before the
    // number.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2],
              "Настройки: В тексте есть знаки, которые нельзя отправить на сайт. Настройка не "
              "изменена.");
    // Typographic quotes and dashes are in the code page.
    typeInto(6016, "«Дом» — №5");
    EXPECT_EQ(onDisk("Address"), "«Дом» — №5");
}

TEST_F(OptionsTest, ASettingsFileThatCannotBeWrittenRefusesChangesAndKeepsTheValues) {
    // Written while the file is still usable; these are the values that must be found again at the
    // end.
    JCOptions::instance().setString(OptionKeys::kLogin, "ivan");
    JCOptions::instance().setInt(OptionKeys::kIsPods, 1);
    // The file is replaced by something that cannot be read: this run must not write over it.
    std::string path = PlatformDataPath::getPath(KeyValueStore::kFileName);
    std::string kept = test_support::fileText(path);
    std::filesystem::rename(path, path + ".keep");
    // A directory under the file's name makes both reading and writing fail, without depending on
    // file permissions.
    std::filesystem::create_directory(path);
    restart();
    ASSERT_EQ(messages.size(), 1u);  // the store says so at load
    director->getMessageOverlay().dismiss();
    messages.clear();
    tapBox(boxes(6001)[0]);
    // Nothing could be read, so the corner has its default, shown. The tap would switch it off,
    // but the change is refused and the box goes back to on.
    EXPECT_TRUE(boxes(6001)[0]->isSelected());  // shows the value kept
    EXPECT_TRUE(JCOptions::instance().is(OptionKeys::kIsPods));
    director->getMessageOverlay().dismiss();
    typeInto(6013, "petr");
    EXPECT_EQ(JCOptions::instance().getString(OptionKeys::kLogin), "");  // as read: nothing
    EXPECT_EQ(edit(6013)->getText(), "");
    // One refusal for the check box and one for the login.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Настройки: Настройку не удалось сохранить. Прежнее значение оставлено.");
    // Removes a directory only when it is empty, so this also fails if something was written into
    // it.
    std::filesystem::remove(path);
    std::filesystem::rename(path + ".keep", path);
    // Compared byte for byte: the failed changes did not touch the set-aside file.
    EXPECT_EQ(test_support::fileText(path), kept);
    EXPECT_EQ(onDisk("Login"), "ivan");
}

TEST_F(OptionsTest, APasswordThatCannotBeSealedIsRefused) {
    // A directory in the place of the key file leaves no key to seal the password with.
    std::filesystem::create_directory(PlatformDataPath::getPath("settings.key"));
    typeInto(6014, "секрет");
    EXPECT_EQ(JCOptions::instance().getString(OptionKeys::kPass), "");
    EXPECT_EQ(edit(6014)->getText(), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("не удалось сохранить"), std::string::npos);
    // The message tells of the failure without repeating what was typed.
    EXPECT_EQ(messages[0].find("секрет"), std::string::npos);
    // Refusing also means no fallback to storing the password unsealed.
    EXPECT_EQ(
        test_support::fileText(PlatformDataPath::getPath(KeyValueStore::kFileName)).find("секрет"),
        std::string::npos);
}

TEST_F(OptionsTest, ChangesWithTagsOfNoRowAreIgnored) {
    std::string path = PlatformDataPath::getPath(KeyValueStore::kFileName);
    // Neither 0 nor 1, so a stray call that reached this row would change the value.
    JCOptions::instance().setInt(OptionKeys::kOpt, 2);
    std::string before = test_support::fileText(path);
    // 5999 and 6024 lie just outside the range 6000 to 6023, one on each side.
    options->onCheckBox(5999, true);
    options->onRadio(6024, 1);
    // Subtracting 6000 from the smallest int would overflow, so the extremes check that the tag is
    // tested without that.
    options->onRadio(INT32_MIN, 0);
    options->onRadio(INT32_MAX, 0);
    // This box never joins the list; it is handed to the callback directly, as if its editing had
    // just ended.
    auto stray = EditBox::create(Size(100, 20), Scale9Sprite::create("64_edit_box.png"));
    stray->setTag(6024);
    stray->setText("5");
    options->editBoxReturn(stray.get());
    EXPECT_EQ(test_support::fileText(path), before);
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kOpt), 2);
    EXPECT_TRUE(messages.empty());
    // The first and the last row are in range.
    options->onRadio(6000, 0);
    // The last row is a single check box, yet a choice reported for its tag is stored as well.
    options->onRadio(6023, 0);
    EXPECT_EQ(onDisk("Opt"), "0");
    EXPECT_EQ(onDisk("ShowTime"), "0");
}

TEST_F(OptionsTest, EveryValueSurvivesARestart) {
    // One change of each kind follows: a choice, boxes switched off and on, a number, plain texts
    // and the sealed password.
    tapBox(boxes(6000)[1]);
    tapBox(boxes(6001)[0]);  // off
    tapBox(boxes(6012)[0]);  // on
    typeInto(6004, "30");
    typeInto(6013, "Иван");
    typeInto(6014, "пароль 1");
    typeInto(6017, "i@x.ru");
    tapBox(boxes(6018)[1]);
    restart();
    EXPECT_TRUE(selected(boxes(6000), 1));
    EXPECT_FALSE(boxes(6001)[0]->isSelected());
    EXPECT_TRUE(boxes(6012)[0]->isSelected());
    EXPECT_EQ(edit(6004)->getText(), "30");
    EXPECT_EQ(edit(6013)->getText(), "Иван");
    EXPECT_EQ(edit(6014)->getText(), "пароль 1");
    // Eight characters give eight dots; the Cyrillic letters take two bytes each, so the count is
    // by characters.
    EXPECT_EQ(edit(6014)->displayedText(), "••••••••");
    EXPECT_EQ(edit(6017)->getText(), "i@x.ru");
    EXPECT_TRUE(selected(boxes(6018), 1));
    // The box of row 12 and this setting are the same value.
    EXPECT_EQ(JCOptions::instance().get(OptionKeys::kCurType), 1);
}

TEST_F(OptionsTest, ThePasswordIsNeverShownDumpedLoggedOrWrittenInTheClear) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the previous one must be put back before the test
    // ends.
    Log::Sink previous =
        Log::setSink([&lines](Log::Level, const std::string& line) { lines.push_back(line); });
    const std::string secret = "Тайна-42";
    typeInto(6014, secret);
    // Runs with the sink in place, so that lines logged while the password is loaded and opened
    // are caught too.
    restart();
    EXPECT_EQ(edit(6014)->getText(), secret);
    std::string dump = dumpScene(*director);
    Log::setSink(previous);
    EXPECT_EQ(dump.find(secret), std::string::npos);
    // The dump does contain the password's box, but as eight dots, one for each character.
    EXPECT_NE(dump.find("\"text\":\"••••••••\""), std::string::npos);
    std::string file = test_support::fileText(PlatformDataPath::getPath(KeyValueStore::kFileName));
    EXPECT_EQ(file.find(secret), std::string::npos);
    // The beginning alone is looked for as well, in case only part of the text got through.
    EXPECT_EQ(file.find("Тайна"), std::string::npos);
    // A key is followed by a tab in the file. The plain key must be absent, and the sealed one
    // present, which shows that the password was stored at all.
    EXPECT_EQ(file.find("Pass\t"), std::string::npos);
    EXPECT_NE(file.find("Pass.sealed\t"), std::string::npos);
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("Тайна"), std::string::npos) << l;
    }
}

TEST_F(OptionsTest, TheBackKeyEndsTheEditingFirstAndTheAppOnlyThen) {
    // The fixture's own list is taken out and its pointer cleared, since this test uses the list
    // inside the real main screen.
    options->removeFromParent();
    options = nullptr;
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    auto s = mainScene();
    ASSERT_NE(s, nullptr);
    ZUBMainHudLayer* hud = nullptr;
    for (const auto& c : s->getChildren()) {
        hud = hud ? hud : dynamic_cast<ZUBMainHudLayer*>(c.get());
    }
    ASSERT_NE(hud, nullptr);
    director->runWithScene(std::move(s));
    director->step(0);
    hud->getTabControl()->setSelectTab(3);
    // From here on edit() searches the tab's list, which belongs to the main scene.
    options = dynamic_cast<ZUBOptions*>(hud->getTabView(3));
    ASSERT_NE(options, nullptr);
    EditBox* login = edit(6013);
    ASSERT_NE(login, nullptr);
    const Size& size = login->getContentSize();
    tap(login->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    ASSERT_TRUE(login->isEditing());
    director->insertText("Пётр");
    // While a box is being edited, the back key is used up by ending the editing, which stores the
    // text just as return does.
    director->keyReleased(KeyCode::Back);
    EXPECT_FALSE(login->isEditing());
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(onDisk("Login"), "Пётр");  // kept as typed
    // With no editing left to end, the same key now closes the app.
    director->keyReleased(KeyCode::Back);
    EXPECT_TRUE(director->isEnding());
}

}  // namespace
