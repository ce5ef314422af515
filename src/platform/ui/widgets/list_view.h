#pragma once
#include <memory>
#include <vector>

#include "platform/ui/widgets/layout.h"

class DrawNode;
class ListView;
struct KeyEvent;
struct MouseEvent;

// Told when a list scrolls; lists do not zoom, so that callback is never made.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ListView* /*view*/) {}
    virtual void scrollViewDidZoom(ListView* /*view*/) {}
};

// A vertical list of widgets (items) in an inner container that slides up and down inside
// the list's rectangle, clipped to it. Items are stacked from the top with a margin between
// them and aligned left, right or centred (gravity). A finger dragged over the list scrolls
// it; once the drag goes beyond a few pixels the item under the finger loses the touch.
// With a mouse and keys: the wheel over the list scrolls it; the up and down arrows move a
// keyboard focus (a frame) from row to row, and Enter taps the focused row.
//
// The inner container's lower-left corner sits at (0, y) with y from height - inner height
// (the top of the list shown) to 0 (the bottom shown); the scrolled percentage is 0 at the
// top and 100 at the bottom.
class ListView : public Layout {
  public:
    enum class Gravity { Left, Right, CenterHorizontal };

    ListView();
    ~ListView() override;
    static std::unique_ptr<ListView> create() { return std::make_unique<ListView>(); }

    void setGravity(Gravity g);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    Widget* pushBackCustomItem(std::unique_ptr<Widget> item);
    Widget* insertCustomItem(std::unique_ptr<Widget> item, size_t index);
    void removeItem(size_t index);
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return items_; }
    Widget* getItem(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

    Layout* getInnerContainer() const { return inner_; }
    Size getInnerContainerSize() const;
    Vec2 getInnerContainerPosition() const;
    // Moves the inner container; y is kept within the scrolling range.
    void setInnerContainerPosition(Vec2 p);
    float getScrolledPercentVertical() const;
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }

    void setScrollViewDelegate(ScrollViewDelegate* d) { delegate_ = d; }

    // Stacks the items again (after an item changed its size).
    void doLayout() override;
    const char* typeName() const override { return "ListView"; }
    void describe(JsonWriter& out) const override;

    // Distance a finger must move before the list takes the touch over from an item.
    static constexpr float kDragThreshold = 10;

    // The row the keys act on; -1 for none. A row out of range clears it.
    int getFocusedIndex() const { return focused_; }
    void setFocusedIndex(int index);
    // Scrolls so that row `index` is wholly shown (as far as it fits).
    void scrollToItem(size_t index);
    // Taps the focused row as a finger would (its first widget that takes touches); false
    // without a focused row.
    bool activateFocused();
    // One wheel step scrolls this far.
    float wheelStep() const;

    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

  protected:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

  private:
    void scrollTouch(TouchEventType type, Widget* sender, const Touch& touch);
    float minInnerY() const;
    bool onWheel(const MouseEvent& e);
    bool onKey(const KeyEvent& e);
    // Draws the focus frame around the focused row (or hides it).
    void showFocus();

    Layout* inner_ = nullptr;
    std::vector<Widget*> items_;
    Gravity gravity_ = Gravity::CenterHorizontal;
    float margin_ = 0;
    ScrollViewDelegate* delegate_ = nullptr;
    int scrollId_ = -1;
    bool dragging_ = false;
    Vec2 dragFrom_;
    float innerFrom_ = 0;
    int focused_ = -1;
    DrawNode* focusFrame_ = nullptr;
};
