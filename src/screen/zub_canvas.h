#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/mid_end.h"
#include "platform/ui/core/touch_listener.h"
#include "platform/ui/widgets/widget.h"
#include "screen/zub_drawing.h"
#include "screen/zub_types.h"

class DrawNode;
class JCData;
class JCOptions;
class Label;
class SolvingClock;

// The widget that shows a page and turns touches into moves: the common base of the nonogram,
// linked-number and X3 canvases. It lays the page out to fit the window, zooms by pinching,
// scrolls at the window's edges, keeps the one-finger stroke (straightened to one row or
// column) and checks the page after each stroke.
//
// Drawing space: cell (x, y) covers (x * s, -(y + 1) * s) to ((x + 1) * s, -y * s), s being
// drawing()._scale; zooming scales the node and never changes s.
class ZUBCanvas : public Widget {
  public:
    enum DrawingLayers {
        LayerNumFields = 0,
        LayerMainField = 1,
        LayerNetLines = 2,
        LayerMarks = 3,
        LayerPaths = 4,
        LayerLabels = 5,
        LayerCurDrawing = 6,
    };

    // The draw values besides colours 1, 2, ...
    static constexpr int32_t kNoTool = -2;
    static constexpr int32_t kCross = -1;
    static constexpr int32_t kErase = 0;
    // How long the cells a check found wrong stay red.
    static constexpr float kCheckSeconds = 2;
    static constexpr const char* kSolvedTitle = MidEnd::kSolvedTitle;
    static constexpr const char* kSolvedText = MidEnd::kSolvedText;
    static constexpr const char* kWrongText = MidEnd::kWrongText;

    using SolutionState = PageStatus;

    // The canvas of `page` (the page being played), laid out, drawn and played as the
    // settings in `options` say; without a page it shows nothing.
    ZUBCanvas(JCData* page, JCOptions& options);
    ~ZUBCanvas() override;

    // --- touches (every event reaching the canvas is consumed)
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);

    // The grid plus the one-cell band right of and below it, in the canvas's space.
    Rect getBoundingBox() const override;
    virtual bool isPageJC() const { return false; }
    // Scales the node; with `redraw`, redraws when the scale moved by more than 20 % since
    // the last redraw it asked for.
    using Node::setScale;
    virtual void setScale(float scale, bool redraw);
    // Lays out and redraws everything.
    virtual void updatePicture() = 0;
    // The canvas's own drawing on a node of the puzzle screen, over the canvas (corner hint).
    virtual void initCustomDraw(DrawNode* /*node*/) {}
    virtual void updateCustomDraw(DrawNode* /*node*/) {}
    // Clear, undo and redo go through the mid-end; the canvas redraws.
    void clearSol();
    void undo();
    void redo();
    // Redraws what a change of the page affects.
    virtual void updateAfterChanged() = 0;
    virtual int getTouchedDotColor(ZUB::IntPoint p);
    // Hands the finished stroke to the mid-end as a move.
    virtual void appendDrag() = 0;
    // Asks the mid-end whether the stroke solved the page and shows what it says.
    void checkIsSolutionComplete();
    // The page's cells against what solves it.
    SolutionState solutionState() const;
    // Shows the box the mid-end asks for; a solved nonogram then shows its clean picture.
    void showReport(const MoveReport& report);
    // The counting of the page's solving time; null when nothing counts it.
    void setClock(SolvingClock* clock);
    // The mid-end that plays the page; null without a page.
    MidEnd* midEnd() const { return midEnd_.get(); }

    // --- the finished picture: crosses, dots, pencil marks and the cursor hidden
    void setCleanPicture(bool clean);
    bool isCleanPicture() const { return clean_; }

    // --- check on demand: the filled cells whose colour the answer does not have
    std::vector<ZUB::IntPoint> wrongCells() const;
    // Shows the wrong cells in red for kCheckSeconds; their number. No cell changes.
    int showWrongCells();
    int shownWrongCells() const { return shownWrong_; }
    // Crosses the last drawing of the grid's cells drew.
    int crossesDrawn() const { return crossesDrawn_; }
    virtual void customTouchesBegan(ZUB::IntPoint p);
    virtual void customTouchesMove(ZUB::IntPoint p);
    virtual void customTouchesEnds(ZUB::IntPoint p);

    // (width, height) of the current page.
    Size getFieldSize() const;
    // The grid plus the clue areas (nonogram canvas unless "HideNumberFields"), in cells.
    Size getFullSize() const;
    DrawNode* getDrawingLayer(DrawingLayers layer);
    void updateDrawingLayer(DrawingLayers layer, std::unique_ptr<DrawNode> node);
    // The first layout: the page with its clue areas fits the window and is centred.
    void testScale();
    // The node scale of the first layout in the window as it is now.
    float firstLayoutScale() const;
    // The page is still where and as large as its first layout put it.
    bool atFirstLayout() const;
    // After the window changed from `before` to its size now: keeps the scale (within the zoom
    // limits of the new window) and the cell at the window's centre at the new centre.
    void keepViewAcross(Size before);
    // Pulls the canvas back towards the window when it drifted out.
    void checkFitness();
    // Pinch zoom with two or more touches.
    void makeScaling(const Touches& touches, bool redraw);
    // Edge scrolling while one finger rests near or moves into an edge of the window.
    void checkIfOnEdge(const Touches& touches);
    // The cell under the first touch; (-1, -1) without one.
    ZUB::IntPoint getTouchedDot(const Touches& touches) const;
    // The cell under a point of the window (world coordinates, y up).
    ZUB::IntPoint cellAt(Vec2 world) const;
    bool isInside(ZUB::IntPoint p) const;
    void drawMainField();
    void drawNetLines();
    void drawCurDrawing(bool diamond);

    // Shows the dot's number on a framed square of its colour, in the colour that reads best
    // there.
    void updateLabel(Label* label, const ZUB::CNDot& dot) const;
    // The colour a grid cell of that value is filled with.
    Color4F cellFill(int32_t value) const;
    // The colour of the numbers in undecided cells (X3 and linked-number pages): the page's
    // first colour, or in the dark theme what reads on the dark cells.
    Color3B digitColor() const;
    // The cell size and colour tables of this canvas's page, for what draws for it.
    const ZUBDrawing& drawing() const { return drawing_; }

    // The page the canvas shows; null without one.
    JCData* page() const { return page_; }

    // --- state the screen and the tests read
    int32_t getDrawValue() const { return drawValue; }
    void setDrawValue(int32_t v) { drawValue = v; }
    int32_t getColorCount() const { return colorCount; }
    ZUB::IntPoint getDragStart() const { return dragStart; }
    ZUB::IntPoint getDragCur() const { return dragCur; }
    bool isStrokeRunning() const { return isInside(dragStart) && isInside(dragCur); }
    // Window pixels of one cell at the current zoom.
    float cellSize() const;
    // The grid's top-left corner in window pixels from the window's top-left corner.
    Vec2 gridOrigin() const;

    // --- mouse and keys. A right-button stroke is a stroke with the cross for that stroke
    // only (see rightStroke()); a middle-button drag, or a left drag with the space bar held,
    // moves the page; the wheel zooms about the pointer, with Ctrl it scrolls; with no button
    // pressed the cursor cell follows the pointer over the grid.
    enum class RightStroke { Cross, Erase, None };
    virtual RightStroke rightStroke() const { return RightStroke::Cross; }
    // Strokes paint cells with the tool (the linked-number canvas draws paths instead): the
    // mouse's left button and the keys then fill with the first colour when no tool is chosen.
    virtual bool paintsCells() const { return true; }
    // What a right-button stroke does over cell `p` on a canvas whose strokes erase.
    virtual void eraseAt(ZUB::IntPoint /*p*/) {}
    // Zooms by `factor` about a window point (world coordinates), within zoomLimits().
    void zoomAbout(Vec2 world, float factor);
    // The node scales zooming keeps between: half the first layout's, and a cell of a third
    // of the window's shorter side (never less than the first layout's).
    std::pair<float, float> zoomLimits() const;
    float clampZoom(float scale) const;
    // Lays the page out again as the screen first showed it.
    void restoreFirstLayout();
    // Moves the page by `delta` (world pixels, y up), pulled back as the corner arrows do.
    void panBy(Vec2 delta);
    void hoverAt(const MouseEvent& e);
    bool wheelAt(const MouseEvent& e);
    // Called when a stroke with no tool chosen would have changed cells.
    void setStrokeWithoutToolHandler(std::function<void()> fn) {
        strokeWithoutTool_ = std::move(fn);
    }
    // Chooses the first colour as the tool, as its button would (the screen lights it): asked
    // when the mouse or the keys paint with no tool chosen.
    void setChooseToolHandler(std::function<void()> fn) { chooseTool_ = std::move(fn); }

    // --- keys: a cell cursor on the nonogram canvas. The cursor is the cell the pointer's
    // tint shows; the keys act on it once they moved it (a pointer moved to another cell, or a
    // touch, hands it back to the pointer).
    bool hasKeyCursor() const { return isPageJC(); }
    bool keyCursorShown() const;
    // Moves the cursor by (dx, dy) cells (rows counted down), kept inside the grid; the page
    // follows it out of view. A cursor not shown yet shows first, at the pointer's cell or the
    // top-left cell in view, without moving. With `run`, the cells from the cursor where the
    // run began to the cursor are one stroke with the tool, applied by endKeyStroke().
    void moveCursor(int dx, int dy, bool run);
    void endKeyStroke();
    bool isKeyStrokeRunning() const { return stroke_ == Stroke::Keys; }
    // At the cursor, as a tap there would: the tool (the first colour when none is chosen),
    // the cross for that cell only (a crossed cell loses its cross), or the cell cleared. False
    // when no cursor is shown.
    bool applyAtCursor();
    bool crossAtCursor();
    bool clearAtCursor();

    const char* typeName() const override { return "ZUBCanvas"; }
    void describe(JsonWriter& out) const override;

  protected:
    // Plays the page as `kind` (nothing without a page); the kind, or null.
    PuzzleKind* playAs(std::unique_ptr<PuzzleKind> kind);
    // The part of the window the first layout fits the page into: beside the puzzle screen's
    // buttons (left or bottom edge), a quarter button in from every edge.
    Rect freeWindowArea() const;
    // The stroke was cut off by a second finger.
    void cancelStroke();

    JCOptions& options_;
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
    ZUB::IntPoint dragStart;
    ZUB::IntPoint dragCur;
    int32_t drawValue = kNoTool;
    int32_t savedDrawValue = kNoTool;
    int32_t colorCount = 0;
    Vec2 pinchMid;
    Vec2 pinchPos;
    float pinchBase = 0;
    float edgeZone = 32;
    Vec2 scrollDir;
    int64_t lastScrollTime = -1;  // the director's frame time in microseconds; -1 = none yet
    std::map<DrawingLayers, DrawNode*> layers;
    ZUBDrawing drawing_;

  private:
    // The one stroke logic. None: fingers and the left button stroke with the tool, or pinch.
    // Besides, one at a time: the middle button or Space with the left moves the page (Pan);
    // the right button strokes with the cross (Cross: the usual stroke, the tool back at its
    // end), erases paths (Erase) or does nothing (Ignored); Shift with the arrows draws a run
    // from the cursor (Keys). Every touch event comes through these.
    enum class Stroke { None, Pan, Cross, Erase, Ignored, Keys };
    void strokeBegan(const Touches& touches);
    void strokeMoved(const Touches& touches);
    void strokeEnded(const Touches& touches, bool cancelled);
    // The one way touches are given up (cancelled, or cut off by a message box).
    void cancelTouches(const Touches& touches);
    // Asks for the first colour when nothing is chosen and a stroke from `cell` would paint.
    void chooseToolFor(ZUB::IntPoint cell);
    // One cell stroke at the cursor with the draw value `value`; the tool stays.
    void cellStroke(int32_t value);
    // A cell stroke at a shown cursor: `value`, or the tool for kNoTool (the first colour when
    // none is chosen); kErase only on a cell that holds something.
    bool atCursor(int32_t value);
    ZUB::IntPoint clampToGrid(ZUB::IntPoint c) const;
    // The top-left grid cell in the part of the window the buttons leave free.
    ZUB::IntPoint firstCellInView() const;
    // Moves the page so that the cursor cell is in that part of the window.
    void followCursor();

    Stroke stroke_ = Stroke::None;
    int strokeId_ = -1;  // the touch of a mouse stroke
    int32_t toolBeforeCross_ = kNoTool;
    ZUB::IntPoint erasedAt_;
    bool keyCursor_ = false;   // the keys moved the cursor last
    ZUB::IntPoint keyTarget_;  // where the arrows took a key run, before straightening
    float firstScale_ = 0;     // the node scale of the first layout
    // The first layout's position; none once the page shows a view of the user's.
    std::optional<Vec2> firstPosition_;
    std::function<void()> strokeWithoutTool_;
    std::function<void()> chooseTool_;

    JCData* page_ = nullptr;
    std::unique_ptr<MidEnd> midEnd_;
    bool clean_ = false;
    bool swallowStroke_ = false;  // the touch that brought the marks back paints nothing
    DrawNode* checkLayer_ = nullptr;
    int shownWrong_ = -1;  // wrong cells shown now; -1 when none are shown
    int crossesDrawn_ = 0;
    // Fingers now down, by id: a second finger that arrives in an event of its own still
    // makes a pinch.
    std::map<int, Touch> down_;
    bool multiTouch_ = false;
    int pageNumber_ = 0;
    float oldScale_ = 0;  // the scale of the last redraw setScale asked for; 0 before one
};
