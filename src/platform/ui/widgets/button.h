#pragma once
#include <memory>
#include <string>

#include "platform/ui/draw/text_layout.h"
#include "platform/ui/widgets/titled_widget.h"

class Scale9Sprite;

// A button: a picture for the normal look, one for the pressed look (and optionally one for
// the disabled look), and a title in a TTF font. With nine-part stretching on, the pictures
// stretch to any content size with their corners kept; otherwise they are scaled. A click is
// a touch that ends on the button.
class Button : public TitledWidget {
  public:
    Button();
    ~Button() override;
    // Null when the normal picture cannot be read; a missing pressed or disabled picture
    // falls back to the normal one.
    static std::unique_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = "",
                                          const std::string& disabled = "");

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }

    void setTitleColor(const Color3B& c);
    Color3B getTitleColor() const;
    void setTitleAlignment(TextHAlign h, TextVAlign v = TextVAlign::Center);
    TextHAlign getTitleHAlignment() const { return hAlign_; }

    void setContentSize(const Size& s) override;
    const char* typeName() const override { return "Button"; }
    void describe(JsonWriter& out) const override;

  protected:
    void onPressStateChanged() override { showState(); }
    void onEnabledChanged() override { showState(); }
    void layoutTitle() override;

  private:
    bool load(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void showState();

    Scale9Sprite* normal_ = nullptr;
    Scale9Sprite* pressed_ = nullptr;
    Scale9Sprite* disabled_ = nullptr;
    TextHAlign hAlign_ = TextHAlign::Center;
    TextVAlign vAlign_ = TextVAlign::Center;
    bool scale9_ = false;
};
