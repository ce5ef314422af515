/*
 * Keeps the window's size and gathers damage between frames; taking the damage also clears it, so
 * each rectangle or full redraw is handed over once.
 */
#include "platform/ui/core/display.h"

#include <utility>

bool Display::setSizeInPixels(const Size& s) {
    if (s == size_ || s.width <= 0 || s.height <= 0) {
        return false;
    }
    size_ = s;
    fullDamage_ = true;
    return true;
}

void Display::addDamage(const Rect& worldRect) {
    if (!worldRect.empty()) {
        damage_.push_back(worldRect);
    }
}

std::vector<Rect> Display::takeDamage() {
    return std::exchange(damage_, {});
}

bool Display::takeFullDamage() {
    return std::exchange(fullDamage_, false);
}
