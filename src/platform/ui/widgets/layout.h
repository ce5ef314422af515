#pragma once
#include <memory>

#include "platform/ui/widgets/widget.h"

// A widget that holds others, placed by its lower-left corner. It may clip its children to its
// rectangle.
class Layout : public Widget {
  public:
    Layout();
    ~Layout() override;
    static std::unique_ptr<Layout> create() { return std::make_unique<Layout>(); }

    void setClippingEnabled(bool clip);

    void setContentSize(const Size& s) override;
    // Places the children again (boxes and lists lay out their children here).
    virtual void doLayout() {}

    bool clipsChildren() const override { return clipping_; }
    const char* typeName() const override { return "Layout"; }

  private:
    bool clipping_ = false;
};

// A layout that lines its children up from left to right, each centred on the box's height.
class HBox : public Layout {
  public:
    static std::unique_ptr<HBox> create() { return std::make_unique<HBox>(); }
    static std::unique_ptr<HBox> create(const Size& size) {
        auto b = std::make_unique<HBox>();
        b->setContentSize(size);
        return b;
    }
    void doLayout() override;
    const char* typeName() const override { return "HBox"; }

  protected:
    void onChildrenChanged() override { doLayout(); }
};
