#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "platform/ui/widgets/list_view.h"

// The scrolling list every tab of the main screen is made of. A subclass fills it in
// createControls(); update() fills it anew. Scroll positions are remembered by the list's tag
// as long as the director lives (the whole run), so a list made again under the same tag can
// return to where it was.
class ZUBScrollView : public ListView {
  public:
    // The stored scroll positions: (tag, vertical percentage) in order of first use.
    struct ScrollPositions {
        std::deque<std::pair<int32_t, float>> byTag;
        // The stored percentage of the tag; a tag seen for the first time starts at 0.
        float& at(int32_t tag);
    };
    // The director's scroll positions, made on first use.
    static ScrollPositions& scrollPositions();

    virtual void createControls() = 0;

    using Node::update;
    // Makes the rows again.
    void update() { createControls(); }
    void storeScrollPosition();
    void restoreScrollPosition();
    // Appends one row holding `widget`, `margin` above and below it, indented by `depth` row
    // heights.
    void addControl(std::unique_ptr<Widget> widget, float margin, int depth);
    // Appends one row holding `widget` with its left edge `indent` from the list's left edge
    // and `margin` above and below it, wherever the widget's anchor point is: form rows (layouts,
    // placed by their lower-left corner) line up with rows placed by their centre.
    void addRow(std::unique_ptr<Widget> widget, float margin, float indent);

    const char* typeName() const override { return "ZUBScrollView"; }
};
