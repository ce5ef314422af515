// The canvas's mouse strokes, wheel, hover and zoom limits.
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
    const float s = ZUBDrawing::_scale;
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
    ZUBDrawing::_scale = 0;
    updatePicture();
}

void ZUBCanvas::panBy(Vec2 delta) {
    setPosition(getPosition() + delta);
    checkFitness();
}

void ZUBCanvas::hoverAt(const MouseEvent& e) {
    // Only the nonogram canvas shows a cursor cell (the row and column tint, the corner hint).
    if (!isPageJC() || !down_.empty() || desktop_ != DesktopStroke::None) {
        return;
    }
    const ZUB::IntPoint c = e.inWindow ? cellAt(e.location) : ZUB::IntPoint();
    dragCur = isInside(c) ? c : ZUB::IntPoint();
}

bool ZUBCanvas::wheelAt(const MouseEvent& e) {
    if (!down_.empty() || desktop_ != DesktopStroke::None) {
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

bool ZUBCanvas::desktopBegan(const Touches& touches) {
    if (desktop_ != DesktopStroke::None) {
        return true;  // one mouse stroke at a time
    }
    if (!down_.empty() || touches.size() != 1) {
        return false;
    }
    const Touch& t = touches.front();
    const bool pan = t.button == PointerButton::Middle ||
                     (t.button == PointerButton::Left && (t.mods & kModSpace) != 0);
    if (pan) {
        desktop_ = DesktopStroke::Pan;
    } else if (t.button == PointerButton::Right) {
        switch (rightStroke()) {
            case RightStroke::Cross:
                // The usual stroke with the cross; the tool comes back when it ends.
                desktop_ = DesktopStroke::Cross;
                toolBeforeCross_ = drawValue;
                drawValue = kCross;
                desktopId_ = t.id;
                return false;
            case RightStroke::Erase:
                desktop_ = DesktopStroke::Erase;
                if (midEnd_) {
                    midEnd_->beginStroke();  // what the stroke erases is one undo step
                }
                erasedAt_ = getTouchedDot(touches);
                eraseAt(erasedAt_);
                break;
            case RightStroke::None:
                desktop_ = DesktopStroke::Ignored;
                break;
        }
    } else {
        return false;
    }
    desktopId_ = t.id;
    return true;
}

bool ZUBCanvas::desktopMoved(const Touches& touches) {
    if (desktop_ == DesktopStroke::None || desktop_ == DesktopStroke::Cross) {
        return false;
    }
    for (const Touch& t : touches) {
        if (t.id != desktopId_) {
            continue;
        }
        if (desktop_ == DesktopStroke::Pan) {
            panBy(t.getDelta());
        } else if (desktop_ == DesktopStroke::Erase) {
            const ZUB::IntPoint c = cellAt(t.getLocation());
            if (!(c == erasedAt_)) {
                erasedAt_ = c;
                eraseAt(c);
            }
        }
    }
    return true;
}

bool ZUBCanvas::desktopEnded(const Touches& touches, bool cancelled) {
    if (desktop_ == DesktopStroke::None) {
        return false;
    }
    const bool mine = std::any_of(touches.begin(), touches.end(),
                                  [this](const Touch& t) { return t.id == desktopId_; });
    if (!mine) {
        return desktop_ != DesktopStroke::Cross;
    }
    const DesktopStroke was = desktop_;
    desktop_ = DesktopStroke::None;
    desktopId_ = -1;
    if (was == DesktopStroke::Erase && midEnd_) {
        midEnd_->endStroke();
    }
    if (was != DesktopStroke::Cross) {
        return true;
    }
    // The cross stroke ends as any stroke, then the tool chosen before it is back.
    if (cancelled) {
        for (const Touch& t : touches) {
            down_.erase(t.id);
        }
        cancelStroke();
        pinchBase = 0;
        multiTouch_ = !down_.empty() && multiTouch_;
    } else {
        touchesEnded(touches);
    }
    drawValue = toolBeforeCross_;
    return true;
}
