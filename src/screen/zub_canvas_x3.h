#pragma once
#include <cstdint>
#include <vector>

#include "screen/zub_canvas.h"

// The digit way of playing a nonogram page: every cell shows a digit, and a stroke with the
// colour button opens a run of closed cells (each shows the colour it hides and loses its
// digit) or, when the run starts on an open cell, closes it again. The digits and hidden
// colours come from the page's picture through the seeded X3 engine, so a page always gets the
// same layout; the cells with digit 0 are open from the start.
class X3Kind;

class ZUBCanvasX3 : public ZUBCanvas {
  public:
    static constexpr int kDigitTag = 1000;  // + x + y * width: the digit labels

    ZUBCanvasX3(JCData* page, JCOptions& options);

    void updatePicture() override;
    void updateAfterChanged() override;
    void appendDrag() override;
    void onEnter() override;
    void update(float dt) override;
    // The digit way has no cross: the right button does nothing.
    RightStroke rightStroke() const override { return RightStroke::None; }

    // Builds the layout of the current page again and opens its digit-0 cells outside the
    // history (the mid-end's kind does it when the page opens and after a clear).
    void makeXa3aP();
    // Shows the digit of every closed cell and hides that of every open one.
    void updateLabels();

    // The layout: the digit of cell [x][y] and the colour opening it shows.
    const std::vector<std::vector<uint8_t>>& getDigitGrid() const;
    const std::vector<std::vector<uint8_t>>& getColorGrid() const;
    Label* digitLabel(int32_t x, int32_t y) const;

    const char* typeName() const override { return "ZUBCanvasX3"; }

  private:
    X3Kind* kind_ = nullptr;               // owned by the mid-end; null without a page
    std::vector<Label*> labels_;           // by x + y * width
    ZUB::IntPoint drawnStart_, drawnCur_;  // the stroke the preview shows
};
