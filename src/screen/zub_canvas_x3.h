#pragma once
#include <cstdint>
#include <vector>

#include "screen/zub_canvas.h"

// The digit way of playing a nonogram page: every cell shows a digit, and a stroke with the
// colour button opens a run of closed cells (each shows the colour it hides and loses its
// digit) or, when the run starts on an open cell, closes it again. The digits and hidden
// colours come from the page's picture through the seeded X3 engine, so a page always gets the
// same layout; the cells with digit 0 are open from the start.
class ZUBCanvasX3 : public ZUBCanvas {
  public:
    static constexpr int kDigitTag = 1000;  // + x + y * width: the digit labels

    explicit ZUBCanvasX3(JCData* page);

    void updatePicture() override;
    void clearSol() override;
    void updateAfterChanged() override;
    void appendDrag() override;
    void onEnter() override;
    void update(float dt) override;
    // The digit way has no cross: the right button does nothing.
    RightStroke rightStroke() const override { return RightStroke::None; }

    // Builds the layout of the current page and opens its digit-0 cells outside the history.
    void makeXa3aP();
    // Shows the digit of every closed cell and hides that of every open one.
    void updateLabels();

    const std::vector<std::vector<uint8_t>>& getDigitGrid() const { return digitGrid; }
    const std::vector<std::vector<uint8_t>>& getColorGrid() const { return colorGrid; }
    Label* digitLabel(int32_t x, int32_t y) const;

    const char* typeName() const override { return "ZUBCanvasX3"; }

  private:
    std::vector<std::vector<uint8_t>> digitGrid;  // [x][y], 0 to 9
    std::vector<std::vector<uint8_t>> colorGrid;  // [x][y], the colour opening the cell shows
    std::vector<Label*> labels_;                  // by x + y * width
    ZUB::IntPoint drawnStart_, drawnCur_;         // the stroke the preview shows
};
