/*
 * Runs a one-line text field: it takes typed text from the director's input focus, filters it, and
 * draws text, placeholder and caret. Typed characters pass through accept() into text_, while
 * setText() bypasses the mode and flag filters; both then call refresh(), which derives everything
 * visible from the current state. openKeyboard() and closeKeyboard() switch editing_, the
 * outside-touch listener and the focus together, and insertText() and deleteBackward() do nothing
 * unless editing_ is set. The delegate hears of typing and of editing starting or finishing, but
 * not of setText().
 */
#include "platform/ui/widgets/edit_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/json_writer.h"
#include "platform/base/usual.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"

namespace {
const char* kPasswordDot = "\xE2\x80\xA2";  // U+2022

uint32_t upper(uint32_t c) {
    if (c >= 'a' && c <= 'z') {
        // Small and capital ASCII letters lie 32 apart: 'a' is 97 and becomes 65, 'A'.
        return c - 32;
    }
    return Usual::upperRus(c);
}
}  // namespace

// The font size is fixed here at 60% of the first height, but at least 8: height 40 gives 24,
// height 10 gives 8. Later size changes do not alter it.
EditBox::EditBox(const Size& size, std::unique_ptr<Scale9Sprite> background)
    : fontSize_(std::max(8.f, size.height * 0.6f)) {
    setTouchEnabled(true);
    if (background) {
        background->setAnchorPoint(Vec2(0, 0));
        background_ = addChild(std::move(background), -1);
    }
    // The caret must exist before makeLabels(), whose closing refresh() clears and draws it.
    caret_ = addChild(DrawNode::create(1), 2);
    makeLabels();
    // While editing, a touch anywhere else ends it; this listener asks before all others and
    // takes nothing away from them.
    auto l = TouchListener::create();
    l->priority = -1;
    l->swallowTouches = false;
    l->enabled = false;
    l->onTouchesBegan = [this](const Touches& touches) {
        if (editing_ && !touches.empty() && !hitTest(touches[0].getLocation())) {
            closeKeyboard();
        }
        return false;
    };
    outside_ = addTouchListener(std::move(l));
    setContentSize(size);
}

EditBox::~EditBox() {
    // The director was given a raw pointer to this box, so it must be dropped before the box dies,
    // but only if no other node has taken the focus since.
    if (Director* d = Director::peek(); d && d->getTextInputFocusNode() == this) {
        d->setTextInputFocus(nullptr, nullptr);
    }
}

std::unique_ptr<EditBox> EditBox::create(const Size& size,
                                         std::unique_ptr<Scale9Sprite> background) {
    if (!background) {
        return nullptr;
    }
    return std::make_unique<EditBox>(size, std::move(background));
}

// Replaces both labels, as a new font file needs. The text label starts empty and gets its string
// back from refresh(); colours are set again from the stored fields.
void EditBox::makeLabels() {
    if (label_) {
        removeChild(label_);
    }
    if (placeholderLabel_) {
        removeChild(placeholderLabel_);
    }
    label_ = addChild(Label::createWithTTF("", fontFile_, fontSize_), 1);
    placeholderLabel_ = addChild(Label::createWithTTF(placeholder_, fontFile_, fontSize_), 1);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    placeholderLabel_->setAnchorPoint(Vec2(0, 0.5f));
    label_->setColor(fontColor_);
    placeholderLabel_->setColor(placeholderColor_);
    refresh();
}

void EditBox::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    if (background_) {
        background_->setContentSize(s);
    }
    refresh();
}

void EditBox::refresh() {
    if (!label_) {
        return;
    }
    const Size& cs = getContentSize();
    float pad = std::max(2.f, cs.height / 4);
    label_->setString(displayedText());
    float w = label_->getContentSize().width;
    // A text longer than the box shows its end while it is typed, its start otherwise.
    float x = editing_ && w > cs.width - 2 * pad ? cs.width - pad - w : pad;
    // Example: in a box 200 by 40 the pad is 10. A text 250 wide gets x = 200 - 10 - 250 = -60
    // while editing, so its end sits at 190, and the caret is held at 190 too.
    label_->setPosition(x, cs.height / 2);
    placeholderLabel_->setPosition(pad, cs.height / 2);
    placeholderLabel_->setVisible(text_.empty());
    caret_->clear();
    if (editing_) {
        float cx = text_.empty() ? pad : std::min(x + w + 1, cs.width - pad);
        float half = fontSize_ * 0.55f;
        caret_->drawSolidRect(Vec2(cx, cs.height / 2 - half), Vec2(cx + 2, cs.height / 2 + half),
                              Color4F::from(fontColor_));
    }
}

std::string EditBox::displayedText() const {
    if (flag_ != InputFlag::Password) {
        return text_;
    }
    std::string dots;
    // Counts characters, not bytes, so a two-byte letter still gives one dot.
    for (unsigned i = Usual::uStrlen(text_); i > 0; --i) {
        dots += kPasswordDot;
    }
    return dots;
}

// Appends to `current` what passes the filters, character by character, until the limit. `current`
// itself is not filtered again, so text from setText() survives a stricter mode.
std::string EditBox::accept(const std::string& current, const std::string& typed) const {
    std::string out = current;
    size_t count = Usual::uStrlen(current);
    const size_t limit = maxLength_ > 0 ? static_cast<size_t>(maxLength_) : SIZE_MAX;
    bool numeric = mode_ == InputMode::Numeric || mode_ == InputMode::Decimal ||
                   mode_ == InputMode::PhoneNumber;
    bool gap = false;  // after a line break or a tab
    for (uint32_t c : Usual::str2unicode(typed)) {
        if (count >= limit) {
            break;
        }
        // Lines pasted into a one-line box are joined by one space, so that words stay apart.
        if (c == '\n' || c == '\r' || c == '\t') {
            gap = true;
            continue;
        }
        // No other control characters; broken bytes of the input are dropped.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD || c > 0x10FFFF) {
            continue;
        }
        if (numeric && !(c >= '0' && c <= '9') &&
            !(mode_ == InputMode::Decimal && (c == '.' || c == ',')) &&
            !(mode_ == InputMode::PhoneNumber && (c == '+' || c == '-' || c == ' '))) {
            continue;
        }
        // The space is added only once a kept character follows, so breaks at the start or end of
        // the text add none: "ab" plus "\n\ncd\n" gives "ab cd". Numeric modes just drop the
        // break, and "12\n34" becomes "1234".
        if (gap && !numeric && !out.empty() && out.back() != ' ' && c != ' ') {
            // Example: with limit 5 and 4 characters present, 4 + 2 > 5 stops here instead of
            // leaving a trailing space.
            if (count + 2 > limit) {
                break;  // no room for the space and the next word's first character
            }
            out += ' ';
            ++count;
        }
        gap = false;
        if (flag_ == InputFlag::InitialCapsAllCharacters) {
            c = upper(c);
        }
        out += Usual::uChar2string(c);
        ++count;
    }
    return out;
}

void EditBox::setText(const std::string& utf8) {
    // Text set by the program is shown as it is, only cut to one line and the length limit.
    std::string t;
    size_t count = 0;
    for (uint32_t c : Usual::str2unicode(utf8)) {
        if (maxLength_ > 0 && count >= static_cast<size_t>(maxLength_)) {
            break;
        }
        // Unlike in typed text, a line break vanishes without a space: "a\nb" becomes "ab".
        if (c == '\n' || c == '\r') {
            continue;
        }
        t += Usual::uChar2string(c);
        ++count;
    }
    // Assigned only after the loop, because setMaxLength() passes text_ itself as the argument.
    text_ = t;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    placeholderLabel_->setString(utf8);
}

void EditBox::setFontName(const std::string& fontFile) {
    if (fontFile == fontFile_) {
        return;
    }
    fontFile_ = fontFile;
    makeLabels();
}

void EditBox::setFontColor(const Color3B& c) {
    fontColor_ = c;
    label_->setColor(c);
    // The caret is drawn in the font colour, so it has to be redrawn as well.
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& c) {
    placeholderColor_ = c;
    placeholderLabel_->setColor(c);
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    if (length > 0 && Usual::uStrlen(text_) > static_cast<unsigned>(length)) {
        setText(text_);
    }
}

void EditBox::setInputMode(InputMode mode) {
    // Applies to later typing only; the present text stays as it is.
    mode_ = mode;
}

void EditBox::setInputFlag(InputFlag flag) {
    flag_ = flag;
    refresh();
}

void EditBox::onReleased() {
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (editing_ || !isRunning()) {
        return;
    }
    Director* d = Director::getInstance();
    // The other box is closed while it still holds the focus, so its delegate hears the end of
    // editing before this one hears the beginning.
    if (auto* other = dynamic_cast<EditBox*>(d->getTextInputFocusNode()); other && other != this) {
        other->closeKeyboard();
    }
    editing_ = true;
    outside_->enabled = true;
    d->setTextInputFocus(this, this);
    refresh();
    if (delegate_) {
        delegate_->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard() {
    if (!editing_) {
        return;
    }
    // Cleared before the delegate is called, so a closeKeyboard() from inside a callback returns
    // at once and the end is not reported twice.
    editing_ = false;
    outside_->enabled = false;
    Director* d = Director::getInstance();
    if (d->getTextInputFocusNode() == this) {
        d->setTextInputFocus(nullptr, nullptr);
    }
    refresh();
    if (delegate_) {
        delegate_->editBoxEditingDidEnd(this);
        delegate_->editBoxReturn(this);
    }
}

bool EditBox::closeFocusedKeyboard() {
    Director* d = Director::peek();
    auto* box = d ? dynamic_cast<EditBox*>(d->getTextInputFocusNode()) : nullptr;
    if (!box || !box->editing_) {
        return false;
    }
    box->closeKeyboard();
    return true;
}

void EditBox::onExit() {
    // Leaving the scene ends editing without a word to the delegate, which may be gone.
    editing_ = false;
    if (outside_) {
        outside_->enabled = false;
    }
    Widget::onExit();
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) {
        return;
    }
    std::string next = accept(text_, utf8);
    // When the filters or the limit reject everything, the delegate is not told of a change.
    if (next == text_) {
        return;
    }
    text_ = next;
    refresh();
    if (delegate_) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) {
        return;
    }
    // Works on code points, so a letter of several bytes goes as a whole and the rest stays valid
    // UTF-8.
    std::vector<uint32_t> chars = Usual::str2unicode(text_);
    chars.pop_back();
    std::string t;
    for (uint32_t c : chars) {
        t += Usual::uChar2string(c);
    }
    text_ = t;
    refresh();
    if (delegate_) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::enterPressed() {
    closeKeyboard();
}

void EditBox::describe(JsonWriter& out) const {
    // Goes through displayedText(), so a password is reported as dots.
    out.field("text", displayedText());
    out.field("placeholder", placeholder_);
    out.field("editing", editing_);
}
