// The puzzle screen's keys, tooltips and the pulse of the tool buttons.
#include <algorithm>
#include <cmath>

#include "game/open_game.h"
#include "model/jc_data.h"
#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/check_box.h"
#include "screen/zub_canvas.h"
#include "screen/zub_canvas_hud_layer.h"
#include "settings/jc_options.h"

namespace {

// + and - zoom by this factor.
constexpr float kKeyZoom = 1.25f;
constexpr float kPulseSeconds = 0.8f;
constexpr float kPulseGrowth = 0.2f;

}  // namespace

// The tag is looked up, not the widget, and an empty result has a second use: buttonAt skips
// children without a name, so notes, arrows and the tooltip itself do not react to the pointer.
std::string ZUBCanvasHudLayer::buttonName(int tag) {
    switch (tag) {
        case kUndo:
            return "Отменить";
        case kRedo:
            return "Повторить";
        case kClear:
            return "Очистить";
        case kMarks:
            return "Карандаш";
        case kCross:
            return "Крестик";
        case kBack:
            return "Назад (Esc)";
        default:
            break;
    }
    // Both bounds are exclusive: 7003 gives colour 3, while the corner arrows at 7100 and 7101
    // fall outside and stay nameless.
    if (tag > kColor && tag < kColor + 100) {
        return "Цвет " + std::to_string(tag - kColor);
    }
    return "";
}

// Flips the box and then calls onToggle itself, so a key goes through the same steps as a tap. A
// second press of the same key therefore switches the tool off again. A missing, hidden or
// disabled button gives false, and the key counts as unused.
bool ZUBCanvasHudLayer::pressToggle(int tag) {
    CheckBox* box = toggle(tag);
    if (box == nullptr || !box->isVisible() || !box->isEnabled()) {
        return false;
    }
    box->setSelected(!box->isSelected());
    onToggle(tag, box->isSelected());
    return true;
}

// The checks run in a fixed order: the pending Shift run is closed, then Ctrl chords, arrows and
// Alt are sorted out, and what is left reaches the plain keys. Moving a plain key above these
// steps would make it fire with modifiers held too.
bool ZUBCanvasHudLayer::onKey(const KeyEvent& e) {
    hideFirstSteps();
    if (canvas == nullptr) {
        return false;
    }
    const bool ctrl = (e.mods & kModCtrl) != 0;
    const bool shift = (e.mods & kModShift) != 0;
    const bool alt = (e.mods & kModAlt) != 0;
    int dx = 0, dy = 0;  // an arrow's way, rows counted down
    switch (e.code) {
        case KeyCode::Left:
            dx = -1;
            break;
        case KeyCode::Right:
            dx = 1;
            break;
        case KeyCode::Up:
            dy = -1;
            break;
        case KeyCode::Down:
            dy = 1;
            break;
        default:
            break;
    }
    const bool arrow = dx != 0 || dy != 0;
    // A run drawn by Shift and the arrows is applied before any other key acts.
    if (!(arrow && shift && !alt)) {
        canvas->endKeyStroke();
    }
    // Other characters with Ctrl end here with false, so Ctrl+C does not start the check. Undo and
    // redo go through onClick, which also records them as the last tap: Delete, Ctrl+Z, Delete
    // does not count as a double clear.
    if (e.code == KeyCode::Char && ctrl) {
        if (e.ch == 'z' && !shift) {
            onClick(kUndo);
            return true;
        }
        if (e.ch == 'y' || e.ch == 'z') {
            onClick(kRedo);
            return true;
        }
        return false;
    }
    const float cell = canvas->cellSize();
    // dy counts rows downward while the layer's y grows upward, hence the changed sign: Down gives
    // dy = 1 and a pan of (0, -cell).
    if (arrow && (alt || !canvas->hasKeyCursor())) {
        // The page moves a cell that way.
        canvas->panBy(Vec2(static_cast<float>(dx) * cell, static_cast<float>(-dy) * cell));
        return true;
    }
    if (alt) {
        return false;
    }
    if (arrow) {
        // Ctrl+Right becomes a move of (5, 0). With Shift the run stays open across further arrows
        // until Shift is released or another key arrives.
        const int step = ctrl ? 5 : 1;
        canvas->moveCursor(dx * step, dy * step, shift);
        return true;
    }
    // Keys that change the page or the tool wait for the stroke to end.
    const bool stroke = canvas->isStrokeRunning();
    const Size win = Director::getInstance()->getWinSizeInPixels();
    switch (e.code) {
        case KeyCode::Char:
            if (stroke) {
                return false;
            }
            if (e.ch >= '1' && e.ch <= '9') {
                // '3' becomes tag 7003. A page with fewer colours has no such button, so
                // pressToggle returns false.
                return pressToggle(kColor + (e.ch - '0'));
            }
            if (e.ch == 'x') {
                // The cursor has first claim on X; the cross tool is switched when the canvas
                // reports that it did nothing there.
                return canvas->crossAtCursor() || pressToggle(kCross);
            }
            if (e.ch == 'p') {
                return pressToggle(kMarks);
            }
            if (e.ch == 'c') {
                runCheck();
                return true;
            }
            if (e.ch == '0') {
                canvas->restoreFirstLayout();
                return true;
            }
            return false;
        case KeyCode::Space:
        case KeyCode::Enter:
            return !stroke && canvas->applyAtCursor();
        case KeyCode::Backspace:
            return !stroke && canvas->clearAtCursor();
        case KeyCode::Home:
            canvas->restoreFirstLayout();
            return true;
        case KeyCode::Plus:
        case KeyCode::Minus:
            // The two factors are reciprocal, 1.25 and 0.8, so one Plus followed by one Minus
            // multiplies the zoom by 1.
            canvas->zoomAbout(Vec2(win.width / 2, win.height / 2),
                              e.code == KeyCode::Plus ? kKeyZoom : 1 / kKeyZoom);
            return true;
        case KeyCode::Delete:
            if (stroke) {
                return false;
            }
            // Delete acts as a tap on the clear button, so outside pencil-mark mode one press does
            // not wipe the page; it takes two in a row.
            onClick(kClear);
            return true;
        default:
            return false;
    }
}

// --- the first-steps line

void ZUBCanvasHudLayer::showFirstSteps() {
    const JCData* page = canvas != nullptr ? canvas->page() : nullptr;
    if (page == nullptr || !canvas->hasKeyCursor() ||
        Director::getInstance()->hasHardwareBackKey()) {
        return;
    }
    for (uint64_t x = 0; x < page->width; ++x) {
        for (uint64_t y = 0; y < page->height; ++y) {
            // One cell above zero is enough to keep the line away; zero and negative values count
            // as untouched.
            if (page->getField(x, y) > 0) {
                return;  // played before
            }
        }
    }
    const float b = static_cast<float>(buttonSize);
    // The width is fixed so that the text wraps: at b = 64 and a window of 800 it is 800 - 153.6 =
    // 646.4. The lower limit of b keeps it positive in a very narrow window.
    const Size win = Director::getInstance()->getWinSizeInPixels();
    // Clear of the buttons' column on the left and the corner arrow on the right.
    const float width = std::max(b, win.width - 2.4f * b);
    auto label = Label::createWithTTF(kFirstStepsText, "fonts/arial.ttf", std::max(12.f, 0.28f * b),
                                      Size(width, 0), TextHAlign::Center);
    label->setColor(Color3B{255, 255, 255});
    label->setOpacity(220);
    // Anchored at its bottom middle, so wrapped lines grow upward from the point placeNotes gives.
    label->setAnchorPoint(Vec2(0.5f, 0));
    firstSteps_ = addChild(std::move(label), 101, kFirstSteps);
    placeNotes();
}

// Called on each key press and touch. Clearing the pointer makes repeated calls harmless and keeps
// placeNotes away from the removed label.
void ZUBCanvasHudLayer::hideFirstSteps() {
    if (firstSteps_ != nullptr) {
        removeChild(firstSteps_);
        firstSteps_ = nullptr;
    }
}

// --- the pulse

void ZUBCanvasHudLayer::pulseTools() {
    if (toolPulses_ > 0) {
        return;
    }
    ++toolPulses_;
    // The resting scales must be kept because the tint sprites are not at 1: addButton scales them
    // to the button size. Tints carry no tag, so they are taken from tints_ instead of the child
    // loop.
    std::vector<std::pair<Node*, float>> nodes;  // each with its scale at rest
    for (const auto& child : getChildren()) {
        const int tag = child->getTag();
        if (tag == kCross || (tag > kColor && tag < kColor + 100)) {
            nodes.emplace_back(child.get(), child->getScale());
        }
    }
    for (const auto& [tag, tint] : tints_) {
        nodes.emplace_back(tint, tint->getScale());
    }
    // The elapsed time sits behind a shared pointer because the lambda is not mutable and copies
    // of it must share one count.
    auto elapsed = std::make_shared<float>(0.f);
    schedule(
        [this, nodes, elapsed](float dt) {
            *elapsed += dt;
            // Capped at the end so a long frame cannot overshoot. The sine runs one full turn in
            // 0.8 s and its absolute value peaks twice: the scale is 1.2 times rest at 0.2 s and
            // 0.6 s, and back to rest at 0.4 s and 0.8 s.
            const float t = std::min(*elapsed, kPulseSeconds);
            // Two beats: up and down twice.
            const float k =
                1 + kPulseGrowth * std::fabs(std::sin(2 * 3.14159265f * t / kPulseSeconds));
            for (const auto& [node, rest] : nodes) {
                node->setScale(t >= kPulseSeconds ? rest : rest * k);
            }
            if (t >= kPulseSeconds) {
                unschedule("toolPulse");
            }
        },
        0, "toolPulse");
}

// --- tooltips

int ZUBCanvasHudLayer::buttonAt(Vec2 world) const {
    // The point is tested in the child's own space, so its position and scale are accounted for.
    // Edges are inclusive, and where two buttons touch the first child wins. 0 stands for no
    // button.
    for (const auto& child : getChildren()) {
        const int tag = child->getTag();
        if (buttonName(tag).empty() || !child->isVisible()) {
            continue;
        }
        const Size& cs = child->getContentSize();
        const Vec2 p = child->convertToNodeSpace(world);
        if (p.x >= 0 && p.y >= 0 && p.x <= cs.width && p.y <= cs.height) {
            return tag;
        }
    }
    return 0;
}

// Movement within one button changes nothing, so the running delay is not restarted; a different
// button, or none, cancels it and removes the tooltip.
void ZUBCanvasHudLayer::hoverButtons(const MouseEvent& e) {
    const int tag = e.inWindow ? buttonAt(e.location) : 0;
    if (tag == hoverTag_) {
        return;
    }
    hideTooltip();
    // Set after hideTooltip, which resets hoverTag_ to 0; the other way round showTooltip would
    // find a mismatch and show nothing.
    hoverTag_ = tag;
    if (tag != 0) {
        scheduleOnce([this, tag](float) { showTooltip(tag); }, kTooltipDelay, "tooltip");
    }
}

void ZUBCanvasHudLayer::hideTooltip() {
    unschedule("tooltip");
    removeChildByTag(kTooltipTag);
    hoverTag_ = 0;
}

void ZUBCanvasHudLayer::showTooltip(int tag) {
    Node* button = getChildByTag(tag);
    // The delay has passed since the request, so the button may be gone or the pointer may be
    // elsewhere.
    if (button == nullptr || hoverTag_ != tag) {
        return;
    }
    removeChildByTag(kTooltipTag);
    const float b = static_cast<float>(buttonSize);
    const float font = std::max(12.f, b * 0.32f);
    auto label = Label::createWithTTF(buttonName(tag), "fonts/arial.ttf", font);
    const Size text = label->getContentSize();
    const float pad = font * 0.4f;
    const Size box(text.width + 2 * pad, text.height + 2 * pad);
    // Beside the button, away from the edge the buttons stand on, and inside the window.
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const Vec2 c = button->getPosition();
    // The origin is the box's lower left corner. With b = 64 the pad is 8.192, so beside a column
    // button centred at x = 32 the box starts at 72.192.
    Vec2 origin = game_.options().is(OptionKeys::kBottomButtons)
                      ? Vec2(c.x - box.width / 2, c.y + b / 2 + pad)
                      : Vec2(c.x + b / 2 + pad, c.y - box.height / 2);
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow;
    // a box wider than the window then starts at the left edge.
    origin.x = std::clamp(origin.x, 0.f, std::max(0.f, win.width - box.width));
    origin.y = std::clamp(origin.y, 0.f, std::max(0.f, win.height - box.height));
    auto tip = LayerColor::create(Color4B{40, 40, 40, 230}, box.width, box.height);
    tip->setPosition(origin);
    label->setColor(Color3B{255, 255, 255});
    label->setPosition(box.width / 2, box.height / 2);
    tip->addChild(std::move(label));
    addChild(std::move(tip), 200, kTooltipTag);
}

void ZUBCanvasHudLayer::describe(JsonWriter& out) const {
    out.field("toolPulses", toolPulses_);
}
