#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/event_dispatcher.h"
#include "platform/ui/core/node.h"
#include "platform/ui/core/scheduler.h"

class MessageBoxLayer;
class TextInputTarget;

// The one director of the process: runs exactly one scene, owns the timers, the event
// dispatcher and the modal message box, and steps frames. A replaced scene is released at the
// end of the frame that replaced it.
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
    void setWinSizeInPixels(const Size& s);
    Size getWinSizeInPixels() const { return winSize_; }
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setDpi(float dpi) { dpi_ = dpi; }
    float getDpi() const { return dpi_; }
    void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    // Whether the window has the keyboard focus (the backends report it; true at start).
    void setWindowFocused(bool focused) { windowFocused_ = focused; }
    bool isWindowFocused() const { return windowFocused_; }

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
    // Destroys nodes removed since the last frame.
    void releasePending();
    void releaseLater(std::unique_ptr<Node> node);

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // --- input from the backend
    void touchesBegan(const Touches& t);
    void touchesMoved(const Touches& t);
    void touchesEnded(const Touches& t);
    void touchesCancelled(const Touches& t);
    void keyReleased(KeyCode key);
    // Desktop input: the mouse with no button, the wheel and keys going down. None reaches the
    // scene while a message box is shown, and keys none while an edit box has the focus
    // (false: nobody took it).
    void pointerHovered(const MouseEvent& e);
    bool mouseWheel(const MouseEvent& e);
    bool keyPressed(const KeyEvent& e);
    // Typed text and the return key go to the focused node, if any.
    void setTextInputFocus(Node* node, TextInputTarget* target);
    Node* getTextInputFocusNode() const { return focusNode_; }
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    bool enterPressed();

    // --- modal message box, drawn over the scene until dismissed
    void showMessage(const std::string& text, const std::string& title);
    bool isMessageShown() const;
    // Dismisses the box on top; false when none is shown.
    bool dismissMessage();
    // Told of every message shown (the headless runner logs them).
    void setMessageObserver(std::function<void(const std::string&, const std::string&)> fn) {
        messageObserver_ = std::move(fn);
    }
    Node* getOverlay() const;

    // --- drawing bookkeeping
    // A rectangle of the window (world coordinates) to draw again in the next frame.
    void addDamage(const Rect& worldRect);
    std::vector<Rect> takeDamage();
    void damageAll() { fullDamage_ = true; }
    bool takeFullDamage();

  private:
    Director();
    void installScene(std::unique_ptr<Scene> scene);

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Node> overlayRoot_;
    MessageBoxLayer* messageLayer_ = nullptr;
    std::vector<std::unique_ptr<Node>> pendingRelease_;
    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    Size winSize_{480, 800};
    float dpi_ = 160;
    std::string viewName_;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ending_ = false;
    bool windowFocused_ = true;
    Node* focusNode_ = nullptr;
    TextInputTarget* focusTarget_ = nullptr;
    std::function<void(const std::string&, const std::string&)> messageObserver_;
    std::vector<Rect> damage_;
    bool fullDamage_ = true;
};
