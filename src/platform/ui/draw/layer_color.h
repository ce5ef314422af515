#pragma once
#include "platform/ui/core/node.h"

// A rectangle of one colour (8-bit RGBA) covering its content size.
class LayerColor : public Node {
  public:
    LayerColor(const Color4B& color, float width, float height);
    static std::unique_ptr<LayerColor> create(const Color4B& color, float width, float height) {
        return std::make_unique<LayerColor>(color, width, height);
    }
    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "LayerColor"; }

  private:
    Color4B fill_;
};

// A rectangle shaded from one colour at the bottom to another at the top.
class LayerGradient : public Node {
  public:
    LayerGradient(const Color4B& start, const Color4B& end, float width, float height);
    // `start` at the top, `end` at the bottom.
    static std::unique_ptr<LayerGradient> create(const Color4B& start, const Color4B& end,
                                                 float width, float height) {
        return std::make_unique<LayerGradient>(start, end, width, height);
    }
    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "LayerGradient"; }

  private:
    Color4B start_, end_;
};
