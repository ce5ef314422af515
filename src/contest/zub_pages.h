#pragma once
#include <memory>

#include "kit/zub_scroll_view.h"

// The contest pages of the open issue: a tab of the main screen. Its rows come with the screen's
// own work; until then the list is empty.
class ZUBPages : public ZUBScrollView {
  public:
    static std::unique_ptr<ZUBPages> create() { return std::make_unique<ZUBPages>(); }
    void createControls() override {}
    const char* typeName() const override { return "ZUBPages"; }
};
