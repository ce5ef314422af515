/*
 * Shows the settings as a list of rows and stores what the user enters. One static table drives
 * it: createControls makes a control for each entry, and a control's tag less baseTag is the
 * entry's index. Check boxes, choices and edit boxes report their tag with a value, which store
 * passes as text to the entry's setString. That writes the value and puts the old one back if it
 * was not kept; on a refusal the control returns to the stored value and the user is told why.
 */
#include "shell/zub_options.h"

#include <charconv>
#include <system_error>

#include "kit/screen_theme.h"
#include "kit/zub_control_manager.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/usual.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/layout.h"
#include "settings/jc_options.h"

namespace {

// Longest text a text or password row takes, in characters: a pasted page does not become a
// setting, and every profile field of the contest entry fits.
constexpr int kMaxTextLength = 255;

// The position of a text is the value stored, 0 to 3, so reordering the list would change what
// saved settings mean.
const std::vector<std::string> kHints = {"не подсказывать", "закрывать цифры",
                                         "+ закрывать концы блоков",
                                         "++ закрывать пустые промежутки"};
const std::vector<std::string> kPay = {"почтовым переводом", "на счет в ВырНете",
                                       "на кошелек или счет телефона"};

// The decimal integer at the start of `text` into `value`: 0 when the text does not begin with
// one. False when the number is beyond the 32-bit range.
bool leadingInteger(const std::string& text, int32_t& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus but no plus, so the plus is stepped over: "+7" gives 7. Text
    // after the digits is ignored, "12ab" giving 12, while a leading space makes the result 0.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range) {
        return false;
    }
    // std::from_chars leaves `value` untouched when it finds no number, so the 0 has to be set
    // here.
    if (error != std::errc()) {
        value = 0;
    }
    return true;
}

// The check boxes under `node` that carry `tag`, in order.
void findBoxes(Node* node, int32_t tag, std::vector<CheckBox*>& out) {
    for (const auto& c : node->getChildren()) {
        if (auto* box = dynamic_cast<CheckBox*>(c.get()); box && box->getTag() == tag) {
            // A match is not searched further. The order of `out` matters: showStored takes a
            // box's position in it as the value of the choice.
            out.push_back(box);
        } else {
            findBoxes(c.get(), tag, out);
        }
    }
}

}  // namespace

const std::vector<ZUBOptions::ZUBOptionsItem>& ZUBOptions::table() {
    // A row's place in the table is also its tag offset. A CHOICE row must name its list of texts,
    // because createControls dereferences it; the other types leave it out.
    static const std::vector<ZUBOptionsItem> rows = {
        {CHOICE, OptionKeys::kOpt, "Настройки подсказок", &kHints},
        {CHECK_BOX, OptionKeys::kIsPods, "Показывать уголок"},
        {CHECK_BOX, OptionKeys::kIsPodsB, "Показывать длины блоков"},
        {CHECK_BOX, OptionKeys::kIsPodsEmptyB, "Показывать длину пустого места"},
        {NUMBER, OptionKeys::kPodsM, "Размер клетки уголка"},
        {NUMBER, OptionKeys::kPodsFrameM, "Размер рамки уголка"},
        {CHECK_BOX, OptionKeys::kActiveEmptyPomet, "Крестики на месте пустых пометок"},
        {CHECK_BOX, OptionKeys::kHideNumberFields, "Убрать поля с цифрами"},
        {CHECK_BOX, OptionKeys::kIsScaleHD, "Увеличение для HD-экранов (требуется перезапуск)"},
        {CHECK_BOX, OptionKeys::kAutoScroll, "Авто-прокрутка при рисовании"},
        {CHECK_BOX, OptionKeys::kCornerScroll, "Угловые кнопки прокрутки"},
        {CHECK_BOX, OptionKeys::kBottomButtons, "Кнопки снизу (по умолчанию - слева)"},
        {CHECK_BOX, OptionKeys::kCurType, "Открывать кроссворды как цифровые"},
        {TEXT, OptionKeys::kLogin, "Логин на сайте"},
        {PASSWORD, OptionKeys::kPass, "Пароль на сайте"},
        {TEXT, OptionKeys::kFio, "Ф.И.О."},
        {TEXT, OptionKeys::kAddress, "Адрес"},
        {TEXT, OptionKeys::kEmail, "E-mail"},
        {CHOICE, OptionKeys::kPay, "Получение выигрыша", &kPay},
        {TEXT, OptionKeys::kWmydStr, "Номер кошелька или телефона"},
        {CHECK_BOX, OptionKeys::kColorSymbols, "Символы цветов"},
        {CHECK_BOX, OptionKeys::kDarkTheme, "Тёмная тема"},
        {CHECK_BOX, OptionKeys::kLargeDigits, "Крупные цифры"},
        {CHECK_BOX, OptionKeys::kShowTime, "Показывать время"},
    };
    return rows;
}

std::string ZUBOptions::refusalText(Stored result) {
    switch (result) {
        case Stored::Yes:
            break;
        case Stored::TooLarge:
            return "Слишком большое число. Настройка не изменена.";
        case Stored::NotSendable:
            return "В тексте есть знаки, которые нельзя отправить на сайт. Настройка не "
                   "изменена.";
        case Stored::NotWritten:
            return "Настройку не удалось сохранить. Прежнее значение оставлено.";
    }
    return "";
}

// Both branches refuse bad input before they touch the store, then remember the old value, write,
// and write the old value back on failure. CHECK_BOX, CHOICE and NUMBER share the integer branch,
// so "1" from a check box and "24" from a number box go the same way.
ZUBOptions::Stored ZUBOptions::ZUBOptionsItem::setString(JCOptions& options,
                                                         const std::string& text) const {
    KeyValueStore& store = Environment::current().keyValueStore();
    const OptionKey k = key;
    if (type == PASSWORD || type == TEXT) {
        if (!Usual::fits1251(text)) {
            return Stored::NotSendable;
        }
        std::string old = options.getString(k);
        // This call returns nothing, so success is judged by reading the text back and by a second
        // flush.
        options.setString(k, text);
        // The password is not kept at all when it cannot be sealed; then it does not read back.
        if (options.getString(k) == text && store.flush()) {
            return Stored::Yes;
        }
        options.setString(k, old);
        return Stored::NotWritten;
    }
    int32_t value = 0;
    if (!leadingInteger(text, value)) {
        return Stored::TooLarge;
    }
    int32_t old = options.get(k);
    options.setInt(k, value);
    // Reading back would prove nothing here, since get() answers from the cache; only the flush
    // tells whether the number was written.
    if (store.flush()) {
        return Stored::Yes;
    }
    // This also puts the old number back into the cache, which the first setInt had already
    // changed.
    options.setInt(k, old);
    return Stored::NotWritten;
}

void ZUBOptions::createControls() {
    // Old rows go first, because showStored takes item i of the list for row i of the table.
    removeAllItems();
    items = table();
    JCOptions options = options_;
    const float b = static_cast<float>(options.get(OptionKeys::kButtonSize));
    ZUBControlManager manager(this, baseTag, b);
    const Size box(6 * b, b / 2);
    for (const ZUBOptionsItem& item : items) {
        const OptionKey k = item.key;
        std::unique_ptr<Layout> row;
        switch (item.type) {
            case CHECK_BOX:
                row = manager.checkBox(item.caption, options.is(k));
                break;
            case CHOICE:
                row = manager.select(item.caption, options.get(k), *item.choices);
                break;
            case NUMBER:
                row = manager.editBox(item.caption, std::to_string(options.get(k)), "", box,
                                      ZUBControlManager::EB_NUMBER, 0, ScreenTheme::dark(options_));
                break;
            case PASSWORD:
                row = manager.editBox(item.caption, options.getString(k), "", box,
                                      ZUBControlManager::EB_PASSWORD, kMaxTextLength,
                                      ScreenTheme::dark(options_));
                break;
            default:
                row = manager.editBox(item.caption, options.getString(k), "", box,
                                      ZUBControlManager::EB_TEXT, kMaxTextLength,
                                      ScreenTheme::dark(options_));
                break;
        }
        addRow(std::move(row), 0, b / 8);
    }
}

void ZUBOptions::onCheckBox(int32_t tag, bool checked) {
    onRadio(tag, checked ? 1 : 0);
}

void ZUBOptions::onRadio(int32_t tag, int index) {
    store(tag, std::to_string(index));
}

void ZUBOptions::editBoxReturn(EditBox* box) {
    if (!box) {
        return;
    }
    // The result is kept because the edit box is corrected below; store itself resets only check
    // boxes and choices.
    const Stored result = store(box->getTag(), box->getText());
    // The box shows what is stored: a number box the number ("030" is 30, an empty box 0),
    // and any box whose text was refused the value kept, so that the box never shows a
    // setting that is not so.
    const int i = rowOf(box->getTag());
    if (i < 0) {
        return;
    }
    const ZUBOptionsItem& item = items[static_cast<size_t>(i)];
    JCOptions& options = options_;
    if (item.type == NUMBER) {
        box->setText(std::to_string(options.get(item.key)));
    } else if (result != Stored::Yes) {
        // An accepted text needs no rewrite: setString has already checked that it reads back the
        // same.
        box->setText(options.getString(item.key));
    }
}

int ZUBOptions::rowOf(int32_t tag) const {
    // The subtraction is done in 64 bits so that no tag can overflow it. With baseTag 6000, tag
    // 6004 is row 4, kPodsM; a tag below the base or past the last row gives -1.
    int64_t i = static_cast<int64_t>(tag) - baseTag;
    return i >= 0 && i < static_cast<int64_t>(items.size()) ? static_cast<int>(i) : -1;
}

ZUBOptions::Stored ZUBOptions::store(int32_t tag, const std::string& text) {
    int i = rowOf(tag);
    // A tag that belongs to no row stores nothing and shows no message; Yes here means only that
    // nothing was refused.
    if (i < 0) {
        return Stored::Yes;
    }
    Stored result = items[static_cast<size_t>(i)].setString(options_, text);
    if (result == Stored::Yes) {
        return result;
    }
    showStored(static_cast<size_t>(i));
    MessageBox::show(refusalText(result), kRefusalTitle);
    return result;
}

void ZUBOptions::showStored(size_t i) {
    const ZUBOptionsItem& item = items[i];
    // Edit boxes are left to editBoxReturn, which has the box at hand.
    if (item.type != CHECK_BOX && item.type != CHOICE) {
        return;
    }
    std::vector<CheckBox*> boxes;
    if (Widget* row = getItem(i)) {
        findBoxes(row, baseTag + static_cast<int32_t>(i), boxes);
    }
    int value = options_.get(item.key);
    for (size_t j = 0; j < boxes.size(); ++j) {
        // For a choice whose value is 2 the third box is selected and the others are cleared; a
        // value past the last box leaves none selected.
        boxes[j]->setSelected(item.type == CHECK_BOX ? value != 0 : static_cast<int>(j) == value);
    }
}
