#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/ui/core/display.h"
#include "platform/ui/core/event_dispatcher.h"
#include "platform/ui/core/message_overlay.h"
#include "platform/ui/core/node.h"
#include "platform/ui/core/scheduler.h"

class Environment;
class TextInputTarget;

// The one director of the process: runs exactly one scene, owns the timers, the event
// dispatcher, the display and the modal message boxes, and steps frames. A replaced scene is
// released at the end of the frame that replaced it.
class Director {
  public:
    static Director* getInstance();
    // The director when one exists, else null (never creates one).
    static Director* peek();
    // Releases the scene and everything else (tests start each case afresh).
    static void destroyInstance();

    ~Director();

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

  private:
    Director();
    void installScene(std::unique_ptr<Scene> scene);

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
};
