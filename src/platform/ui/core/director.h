#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/ui/core/display.h"
#include "platform/ui/core/event_dispatcher.h"
#include "platform/ui/core/message_overlay.h"
#include "platform/ui/core/node.h"
#include "platform/ui/core/scheduler.h"

class Environment;
class TextInputTarget;

// The engine's one context: runs exactly one scene, owns the timers, the event dispatcher, the
// display, the modal message boxes and the objects of the layers above (`context<T>()`), and
// steps frames. A replaced scene is released at the end of the frame that replaced it.
//
// One director lives at a time. The app's `main` makes it and owns it for the run; while it
// lives it is the installed one. Where nobody made one (tests, benchmarks, tools),
// getInstance() makes one on first use, which destroyInstance() releases.
class Director {
  public:
    // Installs itself as the process's director (none may be installed yet).
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The installed director; when there is none, one made here on first use.
    static Director* getInstance();
    // The director when one exists, else null (never creates one).
    static Director* peek();
    // Releases the director made on first use: its scene and everything else it owns (tests
    // start each case afresh). A director made by its owner goes with its owner.
    static void destroyInstance();

    // --- scenes
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const { return scene_.get(); }

    // --- window
    Display& getDisplay() { return display_; }
    const Display& getDisplay() const { return display_; }
    // Resizes the display, the running scene and the shown message box.
    void setWinSizeInPixels(const Size& s);
    Size getWinSizeInPixels() const { return display_.getSizeInPixels(); }
    // Whether the window has the keyboard focus (the backends report it; true at start).
    void setWindowFocused(bool focused) { windowFocused_ = focused; }
    bool isWindowFocused() const { return windowFocused_; }
    // Whether the device has a back key of its own, as a phone has (true unless told): where it
    // has none, screens show a back button.
    void setHardwareBackKey(bool has) { hardwareBackKey_ = has; }
    bool hasHardwareBackKey() const { return hardwareBackKey_; }

    // --- frames
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Ends the app after the current frame (the back key on the main screen).
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // One frame of work: the main-thread queue, the timers, then releases of removed nodes.
    void step(float dt);
    // The frames' time: the steps' `dt` summed, in microseconds from the first. It follows the
    // steady clock in the window and the virtual clock in the headless runner, and never goes
    // back when the wall clock is set back.
    int64_t frameMicros() const { return frameMicros_; }
    // Destroys nodes removed since the last frame.
    void releasePending();
    void releaseLater(std::unique_ptr<Node> node);

    Scheduler& getScheduler() { return scheduler_; }

    // --- input from the backend
    void touchesBegan(const Touches& t);
    void touchesMoved(const Touches& t);
    void touchesEnded(const Touches& t);
    void touchesCancelled(const Touches& t);
    void keyReleased(KeyCode key);
    // Desktop input: the mouse with no button, the wheel and keys going down. None reaches the
    // scene while a message box is shown (Enter then dismisses it), and keys none while an edit
    // box has the focus (false: nobody took it).
    void pointerHovered(const MouseEvent& e);
    bool mouseWheel(const MouseEvent& e);
    bool keyPressed(const KeyEvent& e);
    // Typed text and the return key go to the focused node, if any.
    void setTextInputFocus(Node* node, TextInputTarget* target);
    Node* getTextInputFocusNode() const { return focusNode_; }
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    bool enterPressed();

    // --- modal message boxes, drawn over the scene until dismissed
    MessageOverlay& getMessageOverlay() { return messages_; }
    const MessageOverlay& getMessageOverlay() const { return messages_; }

    // --- the objects of the layers above, which the core does not know
    // The director's one T (the drawing layer's text shaper and picture cache, the kit's
    // caches), default-made on first use and destroyed with the director after its scene, the
    // last made first. So they live as long as the scenes they serve, and a test that destroys
    // the director starts with none of them.
    template <class T>
    T& context();

    // A number no touch listener made under this director had before.
    unsigned newListenerId() { return nextListenerId_++; }

  private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Held : Slot {
        T value;
    };

    // Uninstalls the director when it goes, after all its other members: their destructors
    // still find it, as everything its destructor releases does.
    struct Installation {
        bool installed = false;
        ~Installation();
    };

    void installScene(std::unique_ptr<Scene> scene);

    Installation installation_;
    bool madeOnFirstUse_ = false;
    // In order of first use.
    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> context_;

    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Node>> pendingRelease_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    Display display_;
    MessageOverlay messages_{display_};
    // The environment installed when the director was made, whose message box handler shows
    // the overlay while the director lives, and the handler that was there before.
    Environment& handlerEnvironment_;
    MessageBox::Handler replacedHandler_;
    double interval_ = 1.0 / 60;
    int64_t frameMicros_ = 0;
    bool animating_ = true;
    bool ending_ = false;
    bool windowFocused_ = true;
    bool hardwareBackKey_ = true;
    Node* focusNode_ = nullptr;
    TextInputTarget* focusTarget_ = nullptr;
    unsigned nextListenerId_ = 1;
};

template <class T>
T& Director::context() {
    for (auto& [type, slot] : context_) {
        if (type == std::type_index(typeid(T))) {
            return static_cast<Held<T>*>(slot.get())->value;
        }
    }
    auto held = std::make_unique<Held<T>>();
    T& value = held->value;
    context_.emplace_back(std::type_index(typeid(T)), std::move(held));
    return value;
}
