#include "kit/standard_buttons.h"

#include "kit/png_helper.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tab_control.h"

namespace {
const char* kFont = "fonts/arial.ttf";
const Color3B kTitleColor{51, 102, 51};
}  // namespace

std::unique_ptr<Button> StandardButtons::create(const std::string& title, bool big, Size size,
                                                const std::string& name,
                                                const std::string& suffix) {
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
    float fontSize = big ? size.height * 3 / 4 : size.height * 3 / 8;
    button->setTitleFontName(kFont);
    button->setTitleFontSize(fontSize);
    button->setTitleColor(kTitleColor);
    button->setTitleText(title);
    if (size.width == 0) {
        Label measure(title, kFont, fontSize);
        size.width = measure.getContentSize().width + 2 * size.height;
        button->setTitleColor(Color3B{255, 255, 255});
        button->setTitleAlignment(TextHAlign::Right, TextVAlign::Center);
    }
    button->setContentSize(size);
    return button;
}

std::unique_ptr<TabHeader> StandardButtons::createTabHeader(const std::string& title, long size,
                                                            bool big) {
    PngHelper png;
    std::string normal = png.fileName(size, "_back.png");
    std::string selected = png.fileName(size, "_back_h.png");
    auto header = TabHeader::create(title, normal, selected);
    if (!header) {
        return nullptr;
    }
    header->setTitleFontName(kFont);
    header->setTitleFontSize(static_cast<float>(big ? size * 3 / 4 : size * 3 / 8));
    header->setTitleColor(Color4B{51, 102, 51, 255});
    return header;
}
