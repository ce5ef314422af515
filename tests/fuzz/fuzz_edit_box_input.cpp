// Types arbitrary bytes into an edit box in every input mode and flag: the box must keep a
// valid one-line UTF-8 text within its length limit and never crash.
#include <utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/usual.h"
#include "platform/ui/core/director.h"
#include "platform/ui/widgets/edit_box.h"

namespace {
void check(const EditBox& box) {
    const std::string& t = box.getText();
    if (!utf8::is_valid(t.begin(), t.end())) {
        std::abort();
    }
    size_t n = 0;
    for (uint32_t c : Usual::str2unicode(t)) {
        ++n;
        if (c < 0x20 || c == 0x7F) {
            std::abort();
        }
        if (box.getInputMode() == EditBox::InputMode::Numeric && !(c >= '0' && c <= '9')) {
            std::abort();
        }
    }
    if (box.getMaxLength() > 0 && n > static_cast<size_t>(box.getMaxLength())) {
        std::abort();
    }
    if (Usual::uStrlen(box.displayedText()) != n) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    Director* d = Director::getInstance();
    d->setWinSizeInPixels(Size(200, 40));
    auto scene = Scene::create();
    auto owned = std::make_unique<EditBox>(Size(200, 30), nullptr);
    owned->setFontName("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    owned->setInputMode(static_cast<EditBox::InputMode>(data[0] % 7));
    owned->setInputFlag(static_cast<EditBox::InputFlag>(data[1] % 6));
    owned->setMaxLength(data[2] % 32);
    EditBox* box = scene->addChild(std::move(owned));
    d->runWithScene(std::move(scene));
    box->openKeyboard();
    // Byte 0 deletes a character, byte 1 presses return (and starts editing again); the bytes
    // between them are typed as one piece.
    std::string piece;
    for (size_t i = 3; i <= size; ++i) {
        uint8_t b = i < size ? data[i] : 0;
        if (i < size && b > 1) {
            piece.push_back(static_cast<char>(b));
            continue;
        }
        if (!piece.empty()) {
            d->insertText(piece);
            piece.clear();
            check(*box);
        }
        if (b == 0) {
            d->deleteBackward();
        } else {
            d->enterPressed();
            box->openKeyboard();
        }
        check(*box);
    }
    box->setText(std::string(reinterpret_cast<const char*>(data), size));
    Director::destroyInstance();
    return 0;
}
