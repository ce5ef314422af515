#pragma once
#include <string>

#include "platform/ui/widgets/widget.h"

class Label;

// A widget with a title in a TTF font over its pictures. The subclass places the title in
// layoutTitle(), which also runs when a new font makes the label again.
class TitledWidget : public Widget {
  public:
    ~TitledWidget() override;

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    Label* getTitleLabel() const { return title_; }

  protected:
    TitledWidget();
    virtual void layoutTitle() = 0;

  private:
    Label* title_ = nullptr;
};
