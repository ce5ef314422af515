/*
 * Builds form rows, each a layout holding an optional caption and its controls, sized from
 * rowHeight. The row makers create their controls and pass them to makeLayout, which stacks them
 * and moves them into the layout. nextTag is read while a control is made and advanced only
 * afterwards, so the order of calls decides the tags. Check box listeners keep a copy of the
 * delegate pointer, not of the manager, so the delegate must outlive the controls.
 */
#include "kit/zub_control_manager.h"

#include <algorithm>

#include "kit/png_helper.h"
#include "kit/screen_theme.h"
#include "kit/zub_control_delegate.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/check_box.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/layout.h"

namespace {
const char* kFont = "fonts/arial.ttf";
}

// A caption without controls takes no tag, so labels can stand between controls without shifting
// their tags.
std::unique_ptr<Layout> ZUBControlManager::label(const std::string& caption) {
    return makeLayout({}, caption);
}

std::unique_ptr<CheckBox> ZUBControlManager::makeCheckBox(const std::string& caption) {
    PngHelper png;
    // With rowHeight 64 this asks for pictures of 32, and the caption below gets a font of 24 (64
    // * 3 / 8).
    long size = static_cast<long>(rowHeight / 2);
    std::string bg = png.fileName(size, "_checkbox.png");
    // Read before the next lookups, so that k belongs to the background picture.
    float k = png.scale;
    std::string pressed = png.fileName(size, "_checkbox_h.png");
    std::string mark = png.fileName(size, "_checkbox_checked.png");
    // The pressed picture is not checked: an empty name for it does not stop the box from being
    // made.
    if (bg.empty() || mark.empty()) {
        return nullptr;
    }
    auto box = CheckBox::create(bg, pressed, mark, bg, mark);
    if (!box) {
        return nullptr;
    }
    // The box is R / 2 square: a smaller picture is enlarged by the helper's scale, and a
    // larger one (when there is no file of that size) is drawn smaller, so that the box keeps
    // in step with the caption's font on every screen.
    const Size& s = box->getContentSize();
    float want = static_cast<float>(size);
    // With k = 1.5 the box grows by half. With k near 1 and a 48 x 48 picture where 32 is wanted,
    // 48 exceeds 35.2 and the box becomes 32 x 32; a picture up to 35.2 high keeps its size.
    // Requiring want above 0 also rules out a division by a zero height.
    if (k < 0.9f || k > 1.1f) {
        box->setContentSize(Size(s.width * k, s.height * k));
    } else if (s.height > 1.1f * want && want > 0) {
        box->setContentSize(Size(s.width * want / s.height, want));
    }
    auto text = Label::createWithTTF(" " + caption, kFont, rowHeight * 3 / 8);
    // Measured after the resizing, because the caption starts where the final box ends.
    float h = box->getContentSize().height, w = text->getContentSize().width;
    text->setPosition(h + w / 2, h / 2);
    box->addChild(std::move(text));
    box->setTag(nextTag);
    return box;
}

std::unique_ptr<Layout> ZUBControlManager::checkBox(const std::string& caption, bool checked) {
    // Copied for the listener, which must report this row's tag after nextTag has moved on.
    int32_t tag = nextTag;
    std::vector<std::unique_ptr<Widget>> controls;
    if (auto box = makeCheckBox(caption)) {
        box->setSelected(checked);
        ZUBControlDelegate* d = delegate;
        box->addEventListener([d, tag](CheckBox* b, CheckBox::EventType) {
            if (d) {
                d->onCheckBox(tag, b->isSelected());
            }
        });
        controls.push_back(std::move(box));
    }
    // The tag is used up even when no box could be made, so later rows keep their numbers.
    ++nextTag;
    return makeLayout(std::move(controls), "");
}

std::unique_ptr<Layout> ZUBControlManager::select(const std::string& caption, int value,
                                                  const std::vector<std::string>& choices) {
    // One tag serves the whole group: makeCheckBox gives each box the current nextTag, which stays
    // put until the loop is over.
    int32_t tag = nextTag;
    // The boxes of the group know each other through this list; they live and go together.
    auto group = std::make_shared<std::vector<CheckBox*>>();
    std::vector<std::unique_ptr<Widget>> controls;
    ZUBControlDelegate* d = delegate;
    for (size_t i = 0; i < choices.size(); ++i) {
        auto box = makeCheckBox(choices[i]);
        if (!box) {
            continue;
        }
        int index = static_cast<int>(i);
        // A value outside the choices, such as -1, leaves every box clear.
        box->setSelected(index == value);
        group->push_back(box.get());
        box->addEventListener([group, d, tag, index](CheckBox*, CheckBox::EventType) {
            // Any change, a second tap on the chosen box too, chooses this box alone.
            for (size_t j = 0; j < group->size(); ++j) {
                (*group)[j]->setSelected(static_cast<int>(j) == index);
            }
            if (d) {
                d->onRadio(tag, index);
            }
        });
        controls.push_back(std::move(box));
    }
    ++nextTag;
    return makeLayout(std::move(controls), caption);
}

std::unique_ptr<Layout> ZUBControlManager::editBox(const std::string& caption,
                                                   const std::string& text,
                                                   const std::string& placeholder, Size size,
                                                   int kind, int maxLength, bool dark) {
    PngHelper png;
    std::vector<std::unique_ptr<Widget>> controls;
    auto box = EditBox::create(
        size, png.createScale9Sprite(static_cast<long>(rowHeight / 2), "_edit_box.png"));
    if (box) {
        const ScreenTheme::Palette& look = ScreenTheme::palette(dark);
        box->setFontColor(look.editText);
        if (dark) {
            box->setPlaceholderFontColor(look.editPlaceholder);
            ScreenTheme::tintPictures(box.get(), look.editTint);
        }
        // 0 leaves the widget's own limit in place.
        if (maxLength != 0) {
            box->setMaxLength(maxLength);
        }
        box->setReturnType(EditBox::ReturnType::Done);
        // Passwords and capitals use single-line mode too and differ only by the flag set below; a
        // kind outside EB_type acts as plain text.
        box->setInputMode(kind == EB_NUMBER ? EditBox::InputMode::Numeric
                                            : EditBox::InputMode::SingleLine);
        if (kind == EB_PASSWORD) {
            box->setInputFlag(EditBox::InputFlag::Password);
        } else if (kind == EB_CAPITALS) {
            box->setInputFlag(EditBox::InputFlag::InitialCapsAllCharacters);
        }
        box->setDelegate(delegate);
        box->setPlaceHolder(placeholder);
        box->setText(text);
        box->setTag(nextTag);
        controls.push_back(std::move(box));
    }
    ++nextTag;
    return makeLayout(std::move(controls), caption);
}

// The controls must not be null, which is why callers push only those that were really made.
std::unique_ptr<Layout> ZUBControlManager::makeLayout(std::vector<std::unique_ptr<Widget>> controls,
                                                      const std::string& caption) {
    auto layout = Layout::create();
    layout->setTouchEnabled(true);
    // Two controls of height 32 give b = 36, height = 72 and d = 54, so their centres lie at 54
    // and 18; a caption goes to 90 and the row grows to 108. With no controls and rowHeight 64, b
    // = 72 and d = -36, which puts the caption at 36, the middle of a row of 72.
    float r = controls.empty() ? rowHeight : controls.front()->getContentSize().height;
    float b = 1.125f * r;
    float height = b * static_cast<float>(controls.size());
    float d = height - b / 2;
    float width = 0;
    bool hasCaption = !caption.empty();
    float indent = hasCaption ? b : 0;  // controls under a caption stand in by one step
    if (hasCaption) {
        auto text = Label::createWithTTF(caption, kFont, rowHeight * 3 / 8);
        float w = text->getContentSize().width;
        text->setPosition(w / 2, d + b);
        height += b;
        width = w;
        layout->addChild(std::move(text));
    }
    for (auto& c : controls) {
        c->setTouchEnabled(true);
        const Size& s = c->getContentSize();
        Vec2 centre(indent + s.width / 2, d);
        Vec2 a = c->getAnchorPoint();
        // Turns the wanted centre into a position for the control's own anchor: one anchored at
        // (0, 0) moves half its size left and down, one anchored at its middle stays at the
        // centre.
        c->setPosition(centre.x + (a.x - 0.5f) * s.width, centre.y + (a.y - 0.5f) * s.height);
        // The row reaches to the control's right edge, the indent included.
        width = std::max(width, indent + s.width);
        d -= b;
        layout->addChild(std::move(c));
    }
    layout->setContentSize(Size(width, height));
    return layout;
}
