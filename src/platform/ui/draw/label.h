#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/node.h"
#include "platform/ui/draw/text_layout.h"

// A text label in a TTF font. Its content size is the box size when one is set, else the size
// of the set text. The colour is the node colour; the text is UTF-8. Like sprites, a label is
// placed by its centre (anchor point 0.5, 0.5) unless told otherwise.
class Label : public Node {
  public:
    Label(const std::string& text, const std::string& fontFile, float fontSize, Size box = {},
          TextHAlign h = TextHAlign::Left, TextVAlign v = TextVAlign::Top);
    static std::unique_ptr<Label> createWithTTF(const std::string& text,
                                                const std::string& fontFile, float fontSize,
                                                Size box = {}, TextHAlign h = TextHAlign::Left,
                                                TextVAlign v = TextVAlign::Top) {
        return std::make_unique<Label>(text, fontFile, fontSize, box, h, v);
    }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return box_; }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setTextColor(const Color4B& c);
    // The laid-out text (set on demand, then kept until something changes).
    const TextLayout* getLayout() const;

    void draw(DrawTarget& target) override;
    Rect contentBounds() const override;
    const char* typeName() const override { return "Label"; }
    void describe(JsonWriter& out) const override;

  private:
    void relayout();
    // Sets the text now when the layout is stale (it is set only when something needs it).
    void ensureLayout() const;
    std::shared_ptr<TextLayout> shape() const;
    std::string text_;
    std::string fontFile_;
    float fontSize_;
    Size box_;
    TextHAlign hAlign_;
    TextVAlign vAlign_;
    mutable std::shared_ptr<TextLayout> layout_;
    mutable bool layoutStale_ = false;
};
