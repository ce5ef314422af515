#include "kit/standard_buttons.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "kit/png_helper.h"
#include "kit/screen_theme.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/text_layout.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"

namespace {
const char* kFont = "fonts/arial.ttf";
const Color3B kTitleColor{51, 102, 51};

// Widths of titles set in kFont, by font size and title. The lists make every row again on
// each fold and unfold, with the same titles: each is measured once per director. Kept to a
// bound.
constexpr size_t kMaxWidths = 8192;

struct TitleWidths {
    std::unordered_map<std::string, float> byTitle;
};

float titleWidth(const std::string& title, float fontSize) {
    Director& director = *Director::getInstance();
    auto& known = director.context<TitleWidths>().byTitle;
    std::string key = std::to_string(fontSize);
    key.append(1, '\0').append(title);
    auto it = known.find(key);
    if (it != known.end()) {
        return it->second;
    }
    // Set once without a box (no label is made for it).
    const auto set = TextShaper::of(director).layout(kFont, fontSize, title, 0, TextHAlign::Left);
    const float w = set ? set->size.width : 0;
    if (known.size() >= kMaxWidths) {
        known.clear();
    }
    known.emplace(std::move(key), w);
    return w;
}
}  // namespace

std::unique_ptr<Button> StandardButtons::create(const std::string& title, bool big, Size size,
                                                const std::string& name, const std::string& suffix,
                                                bool dark) {
    PngHelper png;
    long h = static_cast<long>(size.height);
    std::string normal = png.fileName(h, "_" + name + ".png");
    std::string pressed =
        png.fileName(h, suffix.empty() ? "_" + name + ".png" : "_" + name + "_" + suffix + ".png");
    if (normal.empty() || pressed.empty()) {
        return nullptr;
    }
    auto button = Button::create(normal, pressed);
    if (!button) {
        return nullptr;
    }
    button->setScale9Enabled(true);
    const float fontSize = big ? size.height * 3 / 4 : size.height * 3 / 8;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(fontSize);
    button->setTitleColor(kTitleColor);
    // The plain title button takes the dark look; picture buttons keep their pictures.
    if (name == "gbutton" && dark) {
        ScreenTheme::tintPictures(button.get(), ScreenTheme::palette(dark).buttonTint);
        button->setTitleColor(ScreenTheme::palette(dark).buttonTitle);
    }
    if (size.width == 0) {
        size.width = titleWidth(title, fontSize) + 2 * size.height;
        button->setTitleColor(Color3B{255, 255, 255});
        button->setTitleAlignment(TextHAlign::Right, TextVAlign::Center);
    }
    // Alignment and size first and the text last: the title is laid out once, in its final box
    // (every change of the label's size or alignment sets its text again).
    button->setContentSize(size);
    button->setTitleText(title);
    return button;
}

void StandardButtons::clearCache() {
    if (Director* director = Director::peek()) {
        director->context<TitleWidths>().byTitle.clear();
    }
}

std::unique_ptr<TabHeader> StandardButtons::createTabHeader(const std::string& title, long size,
                                                            bool big, bool dark) {
    PngHelper png;
    std::string normal = png.fileName(size, "_back.png");
    std::string selected = png.fileName(size, "_back_h.png");
    auto header = TabHeader::create(title, normal, selected);
    if (!header) {
        return nullptr;
    }
    header->setTitleFontName(kFont);
    header->setTitleFontSize(static_cast<float>(big ? size * 3 / 4 : size * 3 / 8));
    header->setTitleColor(ScreenTheme::palette(dark).headerTitle);
    if (dark) {
        ScreenTheme::tintPictures(header.get(), ScreenTheme::palette(dark).headerTint);
    }
    return header;
}
