#pragma once
#include <cstdint>
#include <vector>

#include "model/grid.h"
#include "model/jc_do.h"
#include "screen/zub_canvas.h"

// The canvas of linked-number pages: the grid shows numbers, and the user joins two equal
// numbers n by dragging a path of exactly n cells through free cells without a number. The
// path follows the finger in L-shaped runs (first along the column of its last cell, then
// along the row of the finger) and gets shorter when the finger goes back over it; a valid
// path is committed to the page when the finger lifts. With the colour button selected, a
// touch on a covered cell removes its path, as does a right-button stroke over it. Numbers covered
// by paths are hidden, and a message tells when every number is covered.
class LinkedNumberKind;

class ZUBCanvasPhil : public ZUBCanvas {
  public:
    static constexpr int kNumberTag = 2000;  // + x + y * width: the number labels
    static constexpr int kLengthTag = 2000;  // the length indicator on the custom node

    ZUBCanvasPhil(JCData* page, JCOptions& options);

    void updatePicture() override;
    void initCustomDraw(DrawNode* node) override;
    void updateCustomDraw(DrawNode* node) override;
    void updateAfterChanged() override;
    void appendDrag() override {}
    void customTouchesBegan(ZUB::IntPoint p) override;
    void customTouchesMove(ZUB::IntPoint p) override;
    void customTouchesEnds(ZUB::IntPoint p) override;
    void onEnter() override;
    void update(float dt) override;
    // The right button removes the paths it passes over.
    RightStroke rightStroke() const override { return RightStroke::Erase; }
    bool paintsCells() const override { return false; }
    void eraseAt(ZUB::IntPoint p) override;
    // Removes the path covering cell `p` (one undo step that undo takes back); false when
    // none does.
    bool removePathAt(ZUB::IntPoint p);

    // Shows or hides the labels of the path's first and last cells.
    void updatePathLabels(const PhilPath& path, bool visible);
    // Redraws the committed paths.
    void drawPathLines();
    // Redraws the path being drawn (only when it changed since the last time).
    void drawCurPath();
    // Extends the path being drawn towards the finger's cell.
    void increaseDragPath();
    // Hands the path being drawn to the mid-end, which commits it when it is valid, then
    // forgets it.
    void assignDragPath();
    // The page's numbers by [x][y] (empty without a page).
    const Grid& numbers() const;

    const PhilPath& getCurPath() const { return curPath; }
    // The number label of a cell; null for a cell without a number.
    Label* numberLabel(int32_t x, int32_t y) const;

    const char* typeName() const override { return "ZUBCanvasPhil"; }
    void describe(JsonWriter& out) const override;

  private:
    // Whether the walk of increaseDragPath may take the cell.
    bool canTake(int32_t x, int32_t y) const;

    LinkedNumberKind* kind_ = nullptr;  // owned by the mid-end; null without a page
    PhilPath curPath;
    std::vector<Label*> labels_;  // by x + y * width, null where there is no number
    PhilPath drawnPath_;          // what drawCurPath drew last
    bool drawnRunning_ = false;
};
