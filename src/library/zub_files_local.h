#pragma once
#include <memory>

#include "kit/zub_scroll_view.h"

// The issues on the phone: a tab of the main screen. Its rows come with the screen's own work;
// until then the list is empty.
class ZUBFilesLocal : public ZUBScrollView {
  public:
    static std::unique_ptr<ZUBFilesLocal> create() { return std::make_unique<ZUBFilesLocal>(); }
    void createControls() override {}
    const char* typeName() const override { return "ZUBFilesLocal"; }
};
