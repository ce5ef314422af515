#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/node.h"

class CheckBox;
class Layout;
class Widget;
class ZUBControlDelegate;

// Makes the rows of a form while one list is built: captions, check boxes, choice groups and
// edit boxes. Each control gets the tag `nextTag`, which then moves on by one (a choice group
// takes one tag for all its boxes); every event goes to `delegate` with the control's tag.
class ZUBControlManager : public Node {
  public:
    // Edit box kinds.
    enum EB_type { EB_TEXT = 0, EB_NUMBER = 1, EB_PASSWORD = 2, EB_CAPITALS = 3 };

    ZUBControlDelegate* delegate = nullptr;
    int32_t nextTag = 0;
    float rowHeight = 64;  // R: the unit size of every row

    ZUBControlManager() = default;
    ZUBControlManager(ZUBControlDelegate* d, int32_t firstTag, float rowSize)
        : delegate(d), nextTag(firstTag), rowHeight(rowSize) {}

    std::unique_ptr<Layout> label(const std::string& caption);
    std::unique_ptr<Layout> checkBox(const std::string& caption, bool checked);
    std::unique_ptr<Layout> select(const std::string& caption, int value,
                                   const std::vector<std::string>& choices);
    // An edit box in the light or the `dark` theme's look.
    std::unique_ptr<Layout> editBox(const std::string& caption, const std::string& text,
                                    const std::string& placeholder, Size size, int kind,
                                    int maxLength, bool dark);
    // Stacks the controls, one step of 1.125 times the first one's height apart, under the
    // caption (none when it is empty); the controls move in beside the caption by one step.
    // The row is as wide as its widest part: the caption, or a control with its indent.
    std::unique_ptr<Layout> makeLayout(std::vector<std::unique_ptr<Widget>> controls,
                                       const std::string& caption);
    // A check box of R / 2 with its caption on the right and the tag `nextTag`; null when its
    // pictures are missing.
    std::unique_ptr<CheckBox> makeCheckBox(const std::string& caption);

    const char* typeName() const override { return "ZUBControlManager"; }
};
