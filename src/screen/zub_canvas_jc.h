#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "screen/zub_canvas.h"

struct NumLine;
class JCData;

// The canvas of nonogram pages, black-and-white and colour: the clue areas left of and above
// the grid with their numbers and marks, rulers every five cells, the contest cells' labels,
// pencil marks, the hint run after every change, and the corner hint that repeats the cursor's
// clues in the top-right corner of the window.
class ZUBCanvasJC : public ZUBCanvas {
  public:
    // One slot of the corner hint: a framed square and its label.
    struct AnglePair {
        DrawNode* square = nullptr;
        Label* label = nullptr;
    };
    // The clues the corner hint shows: (count, visible value), nearest the corner first.
    struct AngleData {
        std::vector<std::pair<int32_t, int32_t>> rowClues;
        std::vector<std::pair<int32_t, int32_t>> colClues;
    };

    // Where the corner hint stands: the top-right corner of the window, unless the panel would
    // cover clues on screen there and another corner is free of them.
    enum class Corner { TopRight, TopLeft, BottomRight, BottomLeft };
    // What the corner hint is, told beside it the first time it shows.
    static constexpr const char* kCornerTip = "Уголок: числа строки и столбца клетки под курсором";
    static constexpr const char* kCornerTipRuns = ", у угла — длины отрезков через неё";
    static constexpr int kCornerTipTag = 7300;
    static constexpr float kCornerTipSeconds = 6;

    static constexpr int kClueTag = 5000;
    static constexpr int kPointTag = 15000;
    // The corner hint's cells never shrink below this to fit the window.
    static constexpr int32_t kMinPodsM = 12;

    // Plays the page as a nonogram (the mid-end runs the hints over the whole page, outside
    // the history).
    ZUBCanvasJC(JCData* page, JCOptions& options);

    bool isPageJC() const override { return true; }
    // Grid, clue areas and the bands right of and below the grid.
    Rect getBoundingBox() const override;
    int getTouchedDotColor(ZUB::IntPoint p) override;
    void updatePicture() override;
    void updateAfterChanged() override;
    void appendDrag() override;
    void update(float dt) override;
    void onEnter() override;

    // --- pencil marks
    void toggleMarks(bool on);
    void applyMarks();
    bool isMarksMode() const { return pomet.active; }
    const ZUB::Pomet& getPomet() const { return pomet; }

    // --- drawing
    void drawNumFields();
    void drawSingleNumField(DrawNode* node, int x, int y, int value);
    void updateNumFields();
    void drawLabels();
    void drawMarks();
    // The clue's colour, +16 when marked; 0 for an ordinary clue of a black-and-white page.
    int getVisibleColor(const NumLine& line, size_t index) const;
    // The colour a clue cell of visible value `value` is filled with.
    Color4F clueFieldColor(int value) const;
    // The widest text of the first `count` numbers of a clue line (digits are all as wide).
    static std::string widestText(const NumLine& line, size_t count);

    // --- corner hint
    void initCustomDraw(DrawNode* node) override;
    void updateCustomDraw(DrawNode* node) override;
    Label* drawAngleRect(DrawNode* node, int a, int b, AnglePair& pair);
    // The window point of slot (a, b)'s top-left corner.
    Vec2 slotOrigin(int a, int b) const;
    int32_t getRunLenH() const { return runLenH; }
    int32_t getRunColorH() const { return runColorH; }
    int32_t getRunLenV() const { return runLenV; }
    int32_t getRunColorV() const { return runColorV; }
    const AngleData& getAngleData() const { return angleData; }
    const std::vector<AnglePair>& getAngleSquares(bool row) const {
        return angleSquares[row ? 0 : 1];
    }
    AnglePair runSquare(bool horizontal) const {
        return horizontal ? AnglePair{runSquareH, runLabelH} : AnglePair{runSquareV, runLabelV};
    }
    DrawNode* getRowStrip() const { return rowStrip; }
    DrawNode* getColStrip() const { return colStrip; }
    Corner getCorner() const { return corner_; }
    int32_t getPodsM() const { return podsM; }

    const char* typeName() const override { return "ZUBCanvasJC"; }

  private:
    // The corner hint's clue lists and runs for the cursor cell.
    void computeCorner();
    // The corner hint's cell size and frame from the settings, scaled for the window.
    void fitCornerPanel(const JCData& page, int buttonSize);
    // The corner hint's strips, `rowLength` across and `colLength` down from the corner.
    void placeStrips(float rowLength, float colLength);
    // A rectangle of the panel in the top-right corner (window pixels), moved into `corner`:
    // mirrored, and a button in from the edges with the buttons and the corner arrows.
    Rect inCorner(const Rect& r, Corner corner) const;
    // The corner whose panel of these strip lengths covers no clue on screen: the top-right
    // one when it covers none, else the first free one, else the one farthest from the cursor.
    Corner chooseCorner(float rowLength, float colLength) const;
    // Puts every slot where the corner wants it.
    void placeSlots();
    // Tells what the panel is, the first time it shows.
    void showCornerTip(DrawNode* node);
    // What the panel's place depends on besides the cursor: the page's place on screen.
    struct ViewKey {
        Vec2 position;
        float scale = 0;
        bool operator==(const ViewKey&) const = default;
    };
    // The drawing state the per-frame layers were last drawn for.
    struct FrameKey {
        ZUB::IntPoint start, cur;
        int32_t drawValue = 0;
        bool marks = false;
        uint64_t marksVersion = 0;
        float scale = 0;
        bool keyCursor = false;  // the keys' cursor framed
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey frameKey() const;

    AngleData angleData;
    int32_t runLenH = 0, runColorH = 0, runLenV = 0, runColorV = 0;
    ZUB::IntPoint cornerCell;
    ZUB::Pomet pomet;
    std::vector<AnglePair> angleSquares[2];  // row slots, column slots
    DrawNode* runSquareH = nullptr;
    Label* runLabelH = nullptr;
    DrawNode* runSquareV = nullptr;
    Label* runLabelV = nullptr;
    DrawNode* rowStrip = nullptr;
    DrawNode* colStrip = nullptr;
    Size panelWin_;  // the window size the corner hint was built for
    Corner corner_ = Corner::TopRight;
    ViewKey viewKey_;
    int32_t cornerButton_ = 64;  // the buttons' size, which the other corners keep clear of
    int32_t podsM = 24;
    int32_t podsFrameM = 4;
    bool isPods = true;
    bool isPodsEmptyB = true;
    bool isPodsB = true;
    std::map<int, ZUB::IntPoint> pointLabels;

    // Clue labels in tag order (kClueTag + i), and the contest labels by tag.
    std::vector<Label*> clueLabels_;
    std::map<int, Label*> pointLabelNodes_;
    uint64_t marksVersion_ = 1;
    bool framesDrawn_ = false;
    FrameKey marksKey_, curKey_;
    bool hideNumberFields_ = false;
    bool largeDigits_ = false;  // clue numbers one step larger
    bool symbols_ = false;      // colour symbols on the clue cells and the corner hint
};
