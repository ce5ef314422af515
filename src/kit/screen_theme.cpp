#include "kit/screen_theme.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/core/director.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/draw/sprite.h"
#include "settings/jc_options.h"

namespace {

const ScreenTheme::Palette kLight{
    {127, 175, 127, 255},
    {63, 127, 63, 255},
    {102, 153, 102, 255},
    {51, 102, 51, 255},
    {255, 255, 255},
    {51, 102, 51, 255},
    {255, 255, 255},
    {51, 102, 51},
    {255, 255, 255},
    {51, 102, 51},
    {128, 128, 128},
    {63, 63, 63, 127},
    {255, 255, 255},
    {0.9f, 0.9f, 0.9f, 1},
    {0.95f, 0.95f, 0.95f, 1},
    {0.5f, 0.66f, 0.5f, 1},
    {0.9f, 1, 0.9f, 1},
    {239, 255, 239},
    {1, 1, 1, 1},
    {0.3f, 0.5f, 0.3f, 1},
    {0.5f, 0.66f, 0.5f, 1},
    {0.5f, 0.66f, 0.5f, 1},
    {0, 0, 0},
};

// Dark grey with a trace of the app's green; texts light. The grid's cells are a mid grey, so
// that black filled cells stand apart from undecided and crossed ones at 3 : 1 or more, with
// dark lines and crosses on them.
const ScreenTheme::Palette kDark{
    {50, 58, 52, 255},
    {24, 28, 26, 255},
    {42, 48, 44, 255},
    {20, 24, 22, 255},
    {84, 96, 88},
    {225, 238, 225, 255},
    {84, 96, 88},
    {225, 238, 225},
    {76, 84, 78},
    {232, 240, 232},
    {160, 170, 160},
    {0, 0, 0, 190},
    {72, 78, 74},
    {118 / 255.f, 126 / 255.f, 120 / 255.f, 1},
    {146 / 255.f, 154 / 255.f, 148 / 255.f, 1},
    {0.38f, 0.46f, 0.4f, 1},
    {0.3f, 0.38f, 0.32f, 1},
    {205, 220, 205},
    {0.78f, 0.8f, 0.79f, 1},
    {0.16f, 0.19f, 0.17f, 1},
    {0.16f, 0.2f, 0.17f, 1},
    {0.14f, 0.17f, 0.15f, 1},
    {190, 205, 190},
};

// A channel's share of the light, for each of its 256 values: worked out once, since clue
// colours are looked up on every stroke.
double linear(uint8_t v) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<size_t>(i)] =
                c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[v];
}

}  // namespace

bool ScreenTheme::dark(JCOptions& options) {
    return options.is(OptionKeys::kDarkTheme);
}

const ScreenTheme::Palette& ScreenTheme::palette(bool dark) {
    return dark ? kDark : kLight;
}

double ScreenTheme::luminance(Color3B c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double ScreenTheme::contrast(Color3B a, Color3B b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color3B ScreenTheme::readableOn(Color3B back) {
    const Color3B black{0, 0, 0}, white{255, 255, 255};
    // The two ratios meet at a luminance where both are sqrt(21), about 4.58: the better of
    // the two is never less.
    return contrast(back, black) >= contrast(back, white) ? black : white;
}

void ScreenTheme::tintPictures(Node* node, Color3B tint) {
    if (node == nullptr) {
        return;
    }
    for (const auto& child : node->getChildren()) {
        if (dynamic_cast<Sprite*>(child.get()) || dynamic_cast<Scale9Sprite*>(child.get())) {
            child->setColor(tint);
        }
        tintPictures(child.get(), tint);
    }
}

void ScreenTheme::dressScene(Node* scene, Backdrop backdrop, float margin, bool dark) {
    if (scene == nullptr) {
        return;
    }
    for (const auto& child : scene->getChildren()) {
        if (dynamic_cast<LayerGradient*>(child.get()) != nullptr) {
            scene->removeChild(child.get());
            break;
        }
    }
    Director* director = Director::getInstance();
    const Size win = director->getWinSizeInPixels();
    const float side = std::max(win.width, win.height) + margin;
    const Palette& look = palette(dark);
    const bool main = backdrop == Backdrop::Main;
    scene->addChild(LayerGradient::create(main ? look.mainTop : look.puzzleTop,
                                          main ? look.mainBottom : look.puzzleBottom, side, side),
                    -1);
    director->getMessageOverlay().setLook(messageBoxLook(dark));
}

MessageBoxLook ScreenTheme::messageBoxLook(bool dark) {
    if (!dark) {
        return MessageBoxLook{};
    }
    MessageBoxLook look;
    look.dim = Color4B{0, 0, 0, 160};
    look.panel = Color4F(0.19f, 0.22f, 0.2f, 1);
    look.frame = Color4F(0.45f, 0.56f, 0.47f, 1);
    look.title = Color3B{170, 215, 170};
    look.text = Color3B{232, 240, 232};
    look.button = Color4F(0.22f, 0.42f, 0.25f, 1);
    look.buttonText = Color3B{255, 255, 255};
    return look;
}
