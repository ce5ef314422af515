#pragma once
#include <string>
#include <vector>

#include "platform/ui/core/ui_types.h"

// The window the scenes are drawn into: its size in pixels, its dots per inch, its name, and
// the regions of it to draw again in the next frame.
class Display {
  public:
    // Takes a new size; false (and nothing changes) when it is the same or not positive.
    // A new size draws the whole window again.
    bool setSizeInPixels(const Size& s);
    Size getSizeInPixels() const { return size_; }
    void setDpi(float dpi) { dpi_ = dpi; }
    float getDpi() const { return dpi_; }
    void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }

    // A rectangle of the window (world coordinates) to draw again in the next frame.
    void addDamage(const Rect& worldRect);
    std::vector<Rect> takeDamage();
    void damageAll() { fullDamage_ = true; }
    bool takeFullDamage();

  private:
    Size size_{480, 800};
    float dpi_ = 160;
    std::string viewName_;
    std::vector<Rect> damage_;
    bool fullDamage_ = true;
};
