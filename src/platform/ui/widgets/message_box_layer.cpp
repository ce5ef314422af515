/*
 * Lays out a message box for a given window size: a dimming layer, a centred panel with title and
 * text, and a drawn OK button. Everything is computed once in the constructor, with the font size
 * as the unit for margins and gaps. The strings are also kept so that describe() can report them.
 */
#include "platform/ui/widgets/message_box_layer.h"

#include <algorithm>

#include "platform/base/json_writer.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"

namespace {
const char* kFont = "fonts/arial.ttf";
}

MessageBoxLayer::MessageBoxLayer(const std::string& text, const std::string& title, Size window,
                                 const MessageBoxLook& look)
    : text_(text), title_(title) {
    setContentSize(window);
    addChild(LayerColor::create(look.dim, window.width, window.height));

    float shortSide = std::min(window.width, window.height);
    float font = std::max(12.f, shortSide / 22);
    // Example: an 880 by 660 window gives font 660 / 22 = 30 and a panel min(820, max(528, 360)) =
    // 528 wide.
    float panelW = std::min(window.width - 2 * font, std::max(shortSide * 0.8f, font * 12));
    auto titleLabel = Label::createWithTTF(title, kFont, font * 1.1f, Size(panelW - 2 * font, 0),
                                           TextHAlign::Center);
    auto textLabel =
        Label::createWithTTF(text, kFont, font, Size(panelW - 2 * font, 0), TextHAlign::Center);
    auto okLabel = Label::createWithTTF("OK", kFont, font, {}, TextHAlign::Center);
    // The labels are made before the panel because their wrapped heights decide how tall it must
    // be.
    float titleH = titleLabel->getContentSize().height;
    float textH = textLabel->getContentSize().height;
    float buttonH = font * 2;
    // From top to bottom: margin, title, gap, text, gap, button, bottom margin. Without the two
    // labels this is 5.4 fonts, or 162 at font 30; a changed gap must also be changed in the
    // positions below.
    float panelH = font + titleH + font * 0.8f + textH + font + buttonH + font * 0.6f;
    float x0 = (window.width - panelW) / 2, y0 = (window.height - panelH) / 2;

    auto panel = DrawNode::create(2);
    panel->drawSolidRect(Vec2(x0, y0), Vec2(x0 + panelW, y0 + panelH), look.panel);
    panel->drawRect(Vec2(x0, y0), Vec2(x0 + panelW, y0 + panelH), look.frame);
    // At least five fonts wide, so a short caption still gets a broad button.
    float bw = std::max(okLabel->getContentSize().width + 2 * font, font * 5);
    float bx = (window.width - bw) / 2, by = y0 + font * 0.6f;
    panel->drawSolidRect(Vec2(bx, by), Vec2(bx + bw, by + buttonH), look.button);
    addChild(std::move(panel));

    // y grows upwards, so title and text hang by their top edges from here, the text lower by the
    // title's height and the 0.8 font gap.
    float top = y0 + panelH - font;
    titleLabel->setAnchorPoint(Vec2(0.5f, 1));
    titleLabel->setPosition(window.width / 2, top);
    titleLabel->setColor(look.title);
    addChild(std::move(titleLabel));
    textLabel->setAnchorPoint(Vec2(0.5f, 1));
    textLabel->setPosition(window.width / 2, top - titleH - font * 0.8f);
    textLabel->setColor(look.text);
    addChild(std::move(textLabel));
    okLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    okLabel->setPosition(window.width / 2, by + buttonH / 2);
    okLabel->setColor(look.buttonText);
    addChild(std::move(okLabel));
}

void MessageBoxLayer::describe(JsonWriter& out) const {
    out.field("title", title_);
    out.field("text", text_);
}

MessageOverlay::BoxFactory MessageBoxLayer::factory() {
    // Captures nothing, so the returned factory depends on no object's lifetime.
    return [](const std::string& text, const std::string& title, const Size& window,
              const MessageBoxLook& look) {
        return std::make_unique<MessageBoxLayer>(text, title, window, look);
    };
}
