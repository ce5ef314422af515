/*
 * Wraps a Label child that holds the title; text and size changes go straight to it, while a new
 * font replaces the child.
 */
#include "platform/ui/widgets/titled_widget.h"

#include "platform/ui/draw/label.h"

namespace {
const char* kDefaultFont = "fonts/arial.ttf";
constexpr float kDefaultFontSize = 14;
constexpr int kTitleZ = 1;  // above the pictures
}  // namespace

TitledWidget::TitledWidget() {
    title_ = addChild(Label::createWithTTF("", kDefaultFont, kDefaultFontSize), kTitleZ);
}

TitledWidget::~TitledWidget() = default;

void TitledWidget::setTitleText(const std::string& text) {
    title_->setString(text);
}

const std::string& TitledWidget::getTitleText() const {
    return title_->getString();
}

void TitledWidget::setTitleFontName(const std::string& fontFile) {
    // A label's font is fixed when it is made: make it again in the new font.
    if (fontFile == title_->getFontFile()) {
        return;
    }
    auto t = Label::createWithTTF(title_->getString(), fontFile, title_->getFontSize());
    t->setColor(title_->getColor());
    // From here a pointer fetched earlier with getTitleLabel() no longer refers to the title. The
    // new label has the old text, size and colour, and layoutTitle() gives it its place.
    removeChild(title_);
    title_ = addChild(std::move(t), kTitleZ);
    layoutTitle();
}

void TitledWidget::setTitleFontSize(float size) {
    title_->setFontSize(size);
}

float TitledWidget::getTitleFontSize() const {
    return title_->getFontSize();
}
