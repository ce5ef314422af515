#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/widgets/widget.h"

class Sprite;

// A box that is selected or not: a background picture (another while pressed), a check mark
// over it while selected, and looks of their own while disabled. A tap flips the state and
// tells the listener; setSelected changes it quietly.
class CheckBox : public Widget {
  public:
    enum class EventType { Selected, Unselected };
    using Callback = std::function<void(CheckBox*, EventType)>;

    CheckBox();
    ~CheckBox() override;
    // Null when the background or the check mark cannot be read; the other pictures are
    // optional (empty names: none).
    static std::unique_ptr<CheckBox> create(const std::string& background,
                                            const std::string& backgroundPressed,
                                            const std::string& cross,
                                            const std::string& backgroundDisabled = "",
                                            const std::string& crossDisabled = "");

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(Callback fn) { callback_ = std::move(fn); }

    void setContentSize(const Size& s) override;
    const char* typeName() const override { return "CheckBox"; }
    void describe(JsonWriter& out) const override;

  protected:
    void onReleased() override;
    void onPressStateChanged() override { showState(); }
    void onEnabledChanged() override { showState(); }

  private:
    void showState();

    Sprite* background_ = nullptr;
    Sprite* backgroundPressed_ = nullptr;
    Sprite* cross_ = nullptr;
    Sprite* backgroundDisabled_ = nullptr;
    Sprite* crossDisabled_ = nullptr;
    bool selected_ = false;
    Callback callback_;
};
