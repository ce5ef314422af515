#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/touch_listener.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/widget.h"

class DrawNode;
class EditBox;
class Label;

// Told what happens to an edit box while the user types into it.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    // Editing finished: the return key, or a tap elsewhere took the focus away.
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

// A one-line text field on a stretched picture. A tap gives it the keyboard focus; typed
// text (the window's text input, the headless runner's `type`) is filtered by the input mode
// and flags and cut at the maximum length (in characters); the return key, the back key or a
// tap outside ends editing and tells the delegate. A line break or a tab in typed or pasted
// text becomes one space. Password boxes show a dot per character and never show or report
// their text anywhere but getText().
class EditBox : public Widget, public TextInputTarget {
  public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        None,
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class ReturnType { Default, Done, Send, Search, Go, Next };

    EditBox(const Size& size, std::unique_ptr<Scale9Sprite> background);
    ~EditBox() override;
    // Null when the background is missing.
    static std::unique_ptr<EditBox> create(const Size& size,
                                           std::unique_ptr<Scale9Sprite> background);

    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& fontFile);
    void setFontColor(const Color3B& c);
    void setPlaceholderFontColor(const Color3B& c);
    // At most this many characters; 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return flag_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }

    // Takes the keyboard focus (a tap does this).
    void openKeyboard();
    // Gives the focus back and tells the delegate that editing finished.
    void closeKeyboard();
    bool isEditing() const { return editing_; }
    // The back key while a box is being edited: that box's editing ends and keeps what was
    // typed, and the key goes no further. True when there was such a box; a screen's back-key
    // handler asks this first.
    static bool closeFocusedKeyboard();

    // TextInputTarget
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void enterPressed() override;

    // What the box shows: the text, or a dot per character for a password.
    std::string displayedText() const;

    void setContentSize(const Size& s) override;
    bool clipsChildren() const override { return true; }
    void onExit() override;
    const char* typeName() const override { return "EditBox"; }
    void describe(JsonWriter& out) const override;

  protected:
    void onReleased() override;

  private:
    // The text after the mode, the flags and the length limit.
    std::string accept(const std::string& current, const std::string& typed) const;
    void refresh();
    void makeLabels();

    Scale9Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    DrawNode* caret_ = nullptr;
    TouchListener* outside_ = nullptr;
    std::string text_;
    std::string placeholder_;
    std::string fontFile_ = "fonts/arial.ttf";
    float fontSize_;
    Color3B fontColor_{0, 0, 0};
    Color3B placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    InputMode mode_ = InputMode::SingleLine;
    InputFlag flag_ = InputFlag::None;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
};
