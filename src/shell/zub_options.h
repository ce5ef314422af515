#pragma once
#include <cstdint>
#include <memory>

#include "kit/zub_control_delegate.h"
#include "kit/zub_scroll_view.h"

// The options: a tab of the main screen whose rows carry the tags baseTag, baseTag + 1, ...
// The rows come with the options screen's own work; until then the list is empty.
class ZUBOptions : public ZUBScrollView, public ZUBControlDelegate {
  public:
    explicit ZUBOptions(int32_t base) : baseTag(base) {}
    static std::unique_ptr<ZUBOptions> create(int32_t base) {
        return std::make_unique<ZUBOptions>(base);
    }
    void createControls() override {}
    const char* typeName() const override { return "ZUBOptions"; }

    int32_t baseTag;
};
