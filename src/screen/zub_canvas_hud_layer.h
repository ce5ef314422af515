#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/core/node.h"
#include "screen/drag_control.h"

class CheckBox;
class DrawNode;
class Label;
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
        kCross = 6999,
        kColor = 7000,  // + colour index
        kArrowBottomRight = 7100,
        kArrowTopLeft = 7101,
    };

    // The puzzle screen scene for the page being played of `game`; null without one.
    static std::unique_ptr<Scene> scene(OpenGame& game);
    // Saves the open issue's solutions and shows the main screen.
    void returnToMainScene();

    explicit ZUBCanvasHudLayer(OpenGame& game);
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

    // The last button that reported a tap; a second tap on the same one is a double tap.
    static int lastTapTag;
    static bool checkDoubleClick(int tag);

    const char* typeName() const override { return "ZUBCanvasHudLayer"; }

  private:
    CheckBox* toggle(int tag) const;
    void placeArrows();
    // A new window size (width, height or both): background, page, corner hint and arrows
    // are laid out for it as on a screen opened at that size.
    void fitWindow(const Size& win);
    // The time label and the check note, placed for the window.
    void placeNotes();
    void showTime();

    OpenGame& game_;
    int buttonSize = 64;
    Size winSize;
    ZUBCanvas* canvas = nullptr;
    DrawNode* customDrawNode = nullptr;
    Label* timeLabel_ = nullptr;
    Node* checkNote_ = nullptr;
    int64_t shownSeconds_ = -1;  // the time the label shows
};
