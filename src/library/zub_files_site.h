#pragma once
#include <memory>

#include "kit/zub_scroll_view.h"

// The site catalog: a tab of the main screen. Its rows come with the screen's own work; until then
// the list is empty.
class ZUBFilesSite : public ZUBScrollView {
  public:
    static std::unique_ptr<ZUBFilesSite> create() { return std::make_unique<ZUBFilesSite>(); }
    void createControls() override {}
    const char* typeName() const override { return "ZUBFilesSite"; }
};
