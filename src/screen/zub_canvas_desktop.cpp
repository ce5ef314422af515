// The canvas's one stroke logic (fingers, mouse buttons, keys), the cell cursor of the keys,
// the wheel, hover and zoom limits.
#include <algorithm>
#include <cmath>

#include "platform/ui/core/director.h"
#include "screen/zub_canvas.h"
#include "screen/zub_drawing.h"

namespace {

// One wheel step zooms by this factor (as a pinch of 200 pixels to 220 did).
constexpr float kWheelZoom = 1.1f;

}  // namespace

std::pair<float, float> ZUBCanvas::zoomLimits() const {
    const float first = firstScale_ > 0 ? firstScale_ : getScale();
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float s = drawing_._scale;
    float hi = s > 0 ? std::min(win.width, win.height) / 3 / s : first;
    hi = std::max(hi, first);
    return {first / 2, hi};
}

float ZUBCanvas::clampZoom(float scale) const {
    const auto [lo, hi] = zoomLimits();
    return std::clamp(scale, lo, hi);
}

void ZUBCanvas::zoomAbout(Vec2 world, float factor) {
    const float k = getScale();
    if (k <= 0 || !(factor > 0)) {
        return;
    }
    const float n = clampZoom(k * factor);
    if (n == k) {
        return;
    }
    // The point under `world` stays under it.
    const Vec2 o = convertToWorldSpace(Vec2(0, 0));
    setScale(n, false);
    setPosition(getPosition() + (o - world) * ((n - k) / k));
    drawNetLines();
    checkFitness();
}

void ZUBCanvas::restoreFirstLayout() {
    drawing_._scale = 0;
    updatePicture();
}

void ZUBCanvas::panBy(Vec2 delta) {
    setPosition(getPosition() + delta);
    checkFitness();
}

void ZUBCanvas::hoverAt(const MouseEvent& e) {
    // Only the nonogram canvas shows a cursor cell (the row and column tint, the corner hint).
    if (!isPageJC() || !down_.empty() || stroke_ != Stroke::None) {
        return;
    }
    const ZUB::IntPoint c = e.inWindow ? cellAt(e.location) : ZUB::IntPoint();
    const ZUB::IntPoint shown = isInside(c) ? c : ZUB::IntPoint();
    if (!(shown == dragCur)) {
        keyCursor_ = false;  // the pointer takes the cursor back
    }
    dragCur = shown;
}

bool ZUBCanvas::wheelAt(const MouseEvent& e) {
    if (!down_.empty() || (stroke_ != Stroke::None && stroke_ != Stroke::Keys)) {
        return true;
    }
    if ((e.mods & kModCtrl) != 0) {
        // Scrolls by a cell a step: turned away, the page comes down (its upper part shows);
        // with Shift too, sideways.
        const float step = cellSize() * e.wheel;
        panBy((e.mods & kModShift) != 0 ? Vec2(step, 0) : Vec2(0, -step));
        return true;
    }
    zoomAbout(e.location, std::pow(kWheelZoom, e.wheel));
    return true;
}

// --- the one stroke logic

void ZUBCanvas::chooseToolFor(ZUB::IntPoint cell) {
    if (drawValue == kNoTool && paintsCells() && !clean_ && isInside(cell) && chooseTool_) {
        chooseTool_();
    }
}

void ZUBCanvas::strokeBegan(const Touches& touches) {
    endKeyStroke();
    if (stroke_ != Stroke::None) {
        return;  // one mouse stroke at a time
    }
    if (down_.empty() && touches.size() == 1) {
        const Touch& t = touches.front();
        const bool pan = t.button == PointerButton::Middle ||
                         (t.button == PointerButton::Left && (t.mods & kModSpace) != 0);
        if (pan) {
            stroke_ = Stroke::Pan;
            strokeId_ = t.id;
            return;
        }
        keyCursor_ = false;
        if (t.button == PointerButton::Right) {
            strokeId_ = t.id;
            switch (rightStroke()) {
                case RightStroke::Cross:
                    // The usual stroke with the cross; the tool comes back when it ends.
                    stroke_ = Stroke::Cross;
                    toolBeforeCross_ = drawValue;
                    drawValue = kCross;
                    break;
                case RightStroke::Erase:
                    stroke_ = Stroke::Erase;
                    if (midEnd_) {
                        midEnd_->beginStroke();  // what the stroke erases is one undo step
                    }
                    erasedAt_ = getTouchedDot(touches);
                    eraseAt(erasedAt_);
                    return;
                case RightStroke::None:
                    stroke_ = Stroke::Ignored;
                    return;
            }
        } else if (t.mouse) {
            // The mouse's first click paints, as desktop games do; a finger keeps to the tool.
            chooseToolFor(getTouchedDot(touches));
        }
    }
    touchesBegan(touches);
}

void ZUBCanvas::strokeMoved(const Touches& touches) {
    if (stroke_ != Stroke::Pan && stroke_ != Stroke::Erase && stroke_ != Stroke::Ignored) {
        touchesMoved(touches);
        return;
    }
    for (const Touch& t : touches) {
        if (t.id != strokeId_) {
            continue;
        }
        if (stroke_ == Stroke::Pan) {
            panBy(t.getDelta());
        } else if (stroke_ == Stroke::Erase) {
            const ZUB::IntPoint c = cellAt(t.getLocation());
            if (!(c == erasedAt_)) {
                erasedAt_ = c;
                eraseAt(c);
            }
        }
    }
}

void ZUBCanvas::strokeEnded(const Touches& touches, bool cancelled) {
    const Stroke was = stroke_;
    const bool mouse = was == Stroke::Pan || was == Stroke::Cross || was == Stroke::Erase ||
                       was == Stroke::Ignored;
    const bool mine = mouse && std::any_of(touches.begin(), touches.end(),
                                           [this](const Touch& t) { return t.id == strokeId_; });
    if (mine) {
        stroke_ = Stroke::None;
        strokeId_ = -1;
        if (was == Stroke::Erase && midEnd_) {
            midEnd_->endStroke();
        }
    }
    if (mouse && was != Stroke::Cross) {
        return;  // moving the page and erasing paths end here
    }
    if (cancelled) {
        cancelTouches(touches);
    } else {
        touchesEnded(touches);
    }
    if (mine) {
        drawValue = toolBeforeCross_;  // the cross stroke ended: the tool chosen before it
    }
}

// --- the cursor of the keys

bool ZUBCanvas::keyCursorShown() const {
    return hasKeyCursor() && keyCursor_ && isInside(dragCur);
}

ZUB::IntPoint ZUBCanvas::clampToGrid(ZUB::IntPoint c) const {
    return {std::clamp(c.x, 0, std::max(fieldWidth - 1, 0)),
            std::clamp(c.y, 0, std::max(fieldHeight - 1, 0))};
}

ZUB::IntPoint ZUBCanvas::firstCellInView() const {
    const Rect area = freeWindowArea();
    const float inset = std::max(1.f, cellSize() / 2);
    return clampToGrid(cellAt(Vec2(area.minX() + inset, area.maxY() - inset)));
}

void ZUBCanvas::followCursor() {
    const float s = drawing_._scale;
    if (!isInside(dragCur) || s <= 0) {
        return;
    }
    const Vec2 a = convertToWorldSpace(Vec2(dragCur.x * s, -(dragCur.y + 1) * s));
    const Vec2 b = convertToWorldSpace(Vec2((dragCur.x + 1) * s, -dragCur.y * s));
    const Rect area = freeWindowArea();
    auto into = [](float lo, float hi, float min, float max) {
        return lo < min ? min - lo : hi > max ? max - hi : 0.f;
    };
    const Vec2 d(into(a.x, b.x, area.minX(), area.maxX()),
                 into(a.y, b.y, area.minY(), area.maxY()));
    if (d.x != 0 || d.y != 0) {
        panBy(d);
    }
}

void ZUBCanvas::moveCursor(int dx, int dy, bool run) {
    if (!hasKeyCursor() || fieldWidth <= 0 || fieldHeight <= 0 || !down_.empty() ||
        (stroke_ != Stroke::None && stroke_ != Stroke::Keys)) {
        return;
    }
    if (!run) {
        endKeyStroke();
    }
    if (!isInside(dragCur)) {
        dragCur = firstCellInView();
        keyCursor_ = true;
        followCursor();
        return;
    }
    keyCursor_ = true;
    if (run && stroke_ == Stroke::None) {
        if (clean_) {
            setCleanPicture(false);  // as a touch would: the marks come back, nothing is painted
        } else {
            chooseToolFor(dragCur);
            stroke_ = Stroke::Keys;
            keyTarget_ = dragCur;
            customTouchesBegan(dragCur);
        }
    }
    if (stroke_ == Stroke::Keys) {
        keyTarget_ = clampToGrid(ZUB::IntPoint(keyTarget_.x + dx, keyTarget_.y + dy));
        customTouchesMove(keyTarget_);
    } else {
        dragCur = clampToGrid(ZUB::IntPoint(dragCur.x + dx, dragCur.y + dy));
    }
    followCursor();
}

void ZUBCanvas::endKeyStroke() {
    if (stroke_ != Stroke::Keys) {
        return;
    }
    stroke_ = Stroke::None;
    const ZUB::IntPoint c = dragCur;
    customTouchesEnds(c);
    dragCur = c;
}

void ZUBCanvas::cellStroke(int32_t value) {
    const ZUB::IntPoint c = dragCur;
    const int32_t tool = drawValue;
    drawValue = value;
    customTouchesBegan(c);
    customTouchesEnds(c);
    drawValue = tool;
    dragCur = c;  // a touch on the finished picture forgets the cell; the cursor stays
}

bool ZUBCanvas::atCursor(int32_t value) {
    endKeyStroke();
    if (!keyCursorShown()) {
        return false;
    }
    if (value == kNoTool) {
        chooseToolFor(dragCur);
        value = drawValue;
    }
    if (value != kErase || getTouchedDotColor(dragCur) != 0) {
        cellStroke(value);
    }
    return true;
}

bool ZUBCanvas::applyAtCursor() {
    return atCursor(kNoTool);
}

bool ZUBCanvas::crossAtCursor() {
    return atCursor(kCross);
}

bool ZUBCanvas::clearAtCursor() {
    return atCursor(kErase);
}
