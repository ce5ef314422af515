#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/core/node.h"
#include "screen/drag_control.h"

class CheckBox;
class DrawNode;
class Label;
class Sprite;
class OpenGame;
class ZUBCanvas;

// The puzzle screen: the canvas of the current page under a row of square buttons along one
// edge (undo, redo, clear; for nonograms also pencil marks, cross and one button per colour),
// two draggable corner arrows that scroll the page, and the back key that saves and returns to
// the main screen. It shows the page being played of the open game, which saves while it shows.
class ZUBCanvasHudLayer : public Node, public DragControlMaster {
  public:
    enum Tags {
        kUndo = 6001,
        kRedo = 6002,
        kClear = 6003,
        kMarks = 6004,
        kCheck = 6005,      // check on demand, on pages with hints
        kCheckNote = 6006,  // what the check found
        kTime = 6007,       // the solving time
        kBack = 6008,       // back to the main screen, where there is no back key
        kFirstSteps =
            6009,  // the keys' first-steps line on a fresh page, where there is no back key
        kCross = 6999,
        kColor = 7000,  // + colour index
        kArrowBottomRight = 7100,
        kArrowTopLeft = 7101,
    };

    // The button the last tap on a puzzle screen went to. It outlives the screens: a tap on
    // clear, another screen, and a second tap on clear are a double tap.
    struct TapMemory {
        int lastTapTag = 0;
    };

    // The puzzle screen scene for the page being played of `game`; null without one.
    static std::unique_ptr<Scene> scene(OpenGame& game, TapMemory& taps);
    // Saves the open issue's solutions and shows the main screen.
    void returnToMainScene();

    ZUBCanvasHudLayer(OpenGame& game, TapMemory& taps);
    // Takes the window size and listens for the back key.
    bool init();
    // Attaches the canvas and builds the buttons.
    void setCanvas(ZUBCanvas* canvas);
    // Adds a button at `position`, which then moves on by one button.
    void addButton(const std::string& name, int tag, Vec2& position);
    void moved(Node* node, Vec2 delta) override;
    void update(float dt) override;
    void onExit() override;
    // Shows the wrong cells of the page for a while and tells how many there are; nothing
    // where the page has no hints.
    void runCheck();
    static constexpr const char* kNoErrors = "Ошибок нет";
    // "Ошибок: 3"
    static std::string errorsText(int count);

    ZUBCanvas* getCanvas() const { return canvas; }
    DrawNode* getCustomDrawNode() const { return customDrawNode; }
    // What a tap on the button `tag` does (the buttons' listeners call these).
    void onClick(int tag);
    void onToggle(int tag, bool selected);

    // A second tap on the button that reported the last one is a double tap.
    bool checkDoubleClick(int tag);

    // --- mouse and keys
    // What a key does on the puzzle screen: Ctrl+Z undo, Ctrl+Y and Ctrl+Shift+Z redo, 1 to 9
    // the colour's toggle, X the cross, P pencil marks, + and - zoom about the window's
    // centre, Home and 0 the first layout, Delete the clear button. On a nonogram the arrows
    // move the cell cursor (Ctrl: five cells, Shift: a run with the tool), and at the cursor
    // Space or Enter applies the tool, X crosses, Backspace clears; with Alt (and on the other
    // pages without it) the arrows move the page a cell. False when the key means nothing
    // here.
    bool onKey(const KeyEvent& e);
    // Taps the toggle `tag` as a finger would: false when there is none.
    bool pressToggle(int tag);
    // The name a button's tooltip shows ("" for none).
    static std::string buttonName(int tag);
    // The colour and cross buttons pulse once, to show where a tool is chosen; only the first
    // call of a page opening does anything.
    void pulseTools();
    int getToolPulses() const { return toolPulses_; }
    // Shown after the pointer rests on a button for this long.
    static constexpr const char* kFirstStepsText =
        "Стрелки — курсор, пробел — закрасить, X — крестик, Esc — назад";
    static constexpr float kTooltipDelay = 0.6f;
    static constexpr int kTooltipTag = 7200;

    const char* typeName() const override { return "ZUBCanvasHudLayer"; }
    void describe(JsonWriter& out) const override;

  private:
    // The tooltip follows the pointer from button to button.
    void hoverButtons(const MouseEvent& e);
    void showTooltip(int tag);
    void hideTooltip();
    // Where the device has no back key of its own, a nonogram page with no filled cell tells
    // its keys in a line at the bottom, until the first key or touch.
    void showFirstSteps();
    void hideFirstSteps();
    int buttonAt(Vec2 world) const;

    CheckBox* toggle(int tag) const;
    void placeArrows();
    // A new window size (width, height or both): background, corner hint and arrows are laid
    // out for it as on a screen opened at that size; the page too while it is at its first
    // layout, else it keeps the user's zoom and middle cell.
    void fitWindow(const Size& win);
    // The time label and the check note, placed for the window.
    void placeNotes();
    void showTime();

    OpenGame& game_;
    TapMemory& taps_;
    int buttonSize = 64;
    Size winSize;
    ZUBCanvas* canvas = nullptr;
    DrawNode* customDrawNode = nullptr;
    std::map<int, Sprite*> tints_;  // the colour under each colour button, by its tag
    int hoverTag_ = 0;              // the button under the pointer, 0 for none
    int toolPulses_ = 0;
    Label* timeLabel_ = nullptr;
    Node* checkNote_ = nullptr;
    Label* firstSteps_ = nullptr;
    int64_t shownSeconds_ = -1;  // the time the label shows
};
