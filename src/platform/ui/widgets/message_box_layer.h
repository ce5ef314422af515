#pragma once
#include <string>

#include "platform/ui/core/message_box_look.h"
#include "platform/ui/core/message_overlay.h"
#include "platform/ui/core/node.h"

// The modal message box: a dimmed window with a panel holding the title, the text and an "OK"
// button. It takes every touch while shown; a tap (or the back key) dismisses it.
class MessageBoxLayer : public Node {
  public:
    MessageBoxLayer(const std::string& text, const std::string& title, Size window,
                    const MessageBoxLook& look = {});
    const std::string& getText() const { return text_; }
    const std::string& getTitle() const { return title_; }
    const char* typeName() const override { return "MessageBox"; }
    void describe(JsonWriter& out) const override;
    // The message overlay's factory of these boxes.
    static MessageOverlay::BoxFactory factory();

  private:
    std::string text_;
    std::string title_;
};
