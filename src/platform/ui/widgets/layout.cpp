#include "platform/ui/widgets/layout.h"

#include "platform/ui/draw/draw_target.h"
#include "platform/ui/draw/sprite.h"

namespace {
constexpr int kBackgroundZ = -1000000;
}

Layout::Layout() {
    setAnchorPoint(Vec2(0, 0));
}

Layout::~Layout() = default;

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colorType_ = type;
    invalidate();
}

void Layout::setBackGroundColor(const Color3B& c) {
    bgColor_ = c;
    invalidate();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    bgOpacity_ = opacity;
    invalidate();
}

bool Layout::setBackGroundImage(const std::string& file) {
    auto img = Scale9Sprite::create(file);
    if (!img) {
        return false;
    }
    if (bgImage_) {
        removeChild(bgImage_);
    }
    img->setAnchorPoint(Vec2(0, 0));
    img->setContentSize(getContentSize());
    if (!capInsets_.empty()) {
        img->setCapInsets(capInsets_);
    }
    bgImage_ = addChild(std::move(img), kBackgroundZ);
    return true;
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    capInsets_ = insets;
    if (bgImage_) {
        bgImage_->setCapInsets(insets);
    }
}

void Layout::setClippingEnabled(bool clip) {
    clipping_ = clip;
    markMoved();
}

void Layout::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    if (bgImage_) {
        bgImage_->setContentSize(s);
    }
    doLayout();
}

Rect Layout::contentBounds() const {
    if (colorType_ == BackGroundColorType::None) {
        return {};
    }
    const Size& cs = getContentSize();
    return {0, 0, cs.width, cs.height};
}

void Layout::draw(DrawTarget& t) {
    if (colorType_ == BackGroundColorType::Solid) {
        const Size& cs = getContentSize();
        t.fillRect(Rect(0, 0, cs.width, cs.height), Color4F::from(bgColor_, bgOpacity_ / 255.f));
    }
}

void HBox::doLayout() {
    float x = 0;
    float h = getContentSize().height;
    for (const auto& c : getChildren()) {
        if (c->getLocalZOrder() == kBackgroundZ) {
            continue;
        }
        Rect box = c->getBoundingBox();
        float w = box.size.width, ch = box.size.height;
        Vec2 a = c->getAnchorPoint();
        c->setPosition(x + a.x * w, (h - ch) / 2 + a.y * ch);
        x += w;
    }
}
