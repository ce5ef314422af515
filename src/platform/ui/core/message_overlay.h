#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/core/message_box_look.h"
#include "platform/ui/core/node.h"
#include "platform/ui/core/touch_listener.h"

class Display;

// The modal message boxes: shown one at a time over the scene, in the order they came, each
// until it is dismissed. While one is shown it takes the touches, and only a tap that began
// on it dismisses it. The box itself is made by a factory the engine's user installs (the
// widgets' message box; the backends install it): without one a message is modal but shows
// nothing.
class MessageOverlay {
  public:
    // Makes the node that shows one message over a window of the given size, in the given look.
    using BoxFactory =
        std::function<std::unique_ptr<Node>(const std::string& text, const std::string& title,
                                            const Size& window, const MessageBoxLook& look)>;

    explicit MessageOverlay(const Display& display) : display_(display) {}

    void setBoxFactory(BoxFactory factory) { factory_ = std::move(factory); }

    void show(const std::string& text, const std::string& title);
    bool isShown() const { return !queued_.empty(); }
    // Dismisses the box on top and shows the next; false when none is shown.
    bool dismiss();
    // Told of every message shown (the headless runner logs them).
    void setObserver(std::function<void(const std::string&, const std::string&)> fn) {
        observer_ = std::move(fn);
    }
    // The root drawn over the scene; null until the first message.
    Node* getRoot() const { return root_.get(); }
    // The colours of the boxes shown from now on (a box on screen takes them at once).
    void setLook(const MessageBoxLook& look);
    const MessageBoxLook& getLook() const { return look_; }
    // Lays the shown box out again for the window's current size.
    void layOut();
    // Forgets every message and touch and releases the boxes.
    void clear();

    // The touches that began while a box was shown.
    void touchesBegan(const Touches& t);
    // Forgets the touches (ended or cancelled); true when one of them began on the box.
    bool forgetTouches(const Touches& t);

  private:
    void addBox();

    struct Pending {
        std::string text, title;
    };
    const Display& display_;
    std::unique_ptr<Node> root_;
    std::deque<Pending> queued_;
    std::set<int> boxTouches_;
    MessageBoxLook look_;
    std::function<void(const std::string&, const std::string&)> observer_;
    BoxFactory factory_;
};
