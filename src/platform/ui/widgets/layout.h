#pragma once
#include <memory>
#include <string>

#include "platform/ui/widgets/widget.h"

class Scale9Sprite;

// A widget that holds others, placed by its lower-left corner. It may show a background
// colour or a stretched picture (with cap insets) and may clip its children to its rectangle.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { None, Solid };

    Layout();
    ~Layout() override;
    static std::unique_ptr<Layout> create() { return std::make_unique<Layout>(); }

    void setBackGroundColorType(BackGroundColorType type);
    void setBackGroundColor(const Color3B& c);
    void setBackGroundColorOpacity(uint8_t opacity);
    // A picture stretched in nine parts over the whole layout; false when it cannot be read.
    bool setBackGroundImage(const std::string& file);
    void setBackGroundImageCapInsets(const Rect& insets);
    Rect getBackGroundImageCapInsets() const { return capInsets_; }
    void setClippingEnabled(bool clip);
    bool isClippingEnabled() const { return clipping_; }

    void setContentSize(const Size& s) override;
    // Places the children again (boxes and lists lay out their children here).
    virtual void doLayout() {}

    bool clipsChildren() const override { return clipping_; }
    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "Layout"; }

  private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B bgColor_;
    uint8_t bgOpacity_ = 255;
    Scale9Sprite* bgImage_ = nullptr;
    Rect capInsets_;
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
