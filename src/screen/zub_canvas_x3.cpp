/*
 * Builds a digit and a hidden colour for each cell of a page, and lets strokes open or close
 * cells. makeXa3aP packs both into one value per cell, colour in the high four bits and digit in
 * the low four, then splits them into colorGrid and digitGrid. Whether a cell is open is not
 * stored here: it is the page's field, where 0 means closed. So each change writes to the page
 * first and then calls updateAfterChanged to bring labels and squares into line.
 */
#include "screen/zub_canvas_x3.h"

#include <algorithm>
#include <utility>

#include "model/jc_data.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_drawing.h"
#include "solver/x3_random.h"
#include "solver/xa3ap.h"

namespace {

constexpr uint32_t kColorBits = 0xF0;
constexpr int kTries = 9;

// Gives every cell without a colour the colour of a random neighbour that has one, pass after
// pass, continuing the engine's random sequence. A page without any coloured cell has nothing
// to give, and its empty cells stay without a colour.
void colourEmptyCells(std::vector<uint32_t>& cells, int32_t width, int32_t height) {
    const bool anyColour =
        std::any_of(cells.begin(), cells.end(), [](uint32_t v) { return (v & kColorBits) != 0; });
    // Without this return the loop below would not end, because no cell could find a colour to
    // take.
    if (!anyColour) {
        return;
    }
    bool again = true;
    while (again) {
        again = false;
        for (int32_t i = 0; i < width * height; ++i) {
            // Above 15 means some colour bit is set, so the cell is finished. Colours are written
            // in place, so a cell filled early in a pass can already pass its colour on to later
            // ones.
            if (cells[i] > 15) {
                continue;
            }
            const int32_t x = i % width, y = i / width;
            bool done = false;
            for (int t = 0; t < kTries && !done; ++t) {
                // The remainders 0, 1 and 2 become steps of -1, 0 and 1. Both numbers are drawn
                // before any test, so a rejected try uses up two as well; drawing fewer would
                // shift the sequence and change the layout.
                const int32_t dx = X3Random::next() % 3 - 1;
                const int32_t dy = X3Random::next() % 3 - 1;
                const int32_t nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const uint32_t bits = cells[ny * width + nx] & kColorBits;
                if (bits != 0) {
                    // Adding is enough because the cell has no colour bits yet: digit 3 beside a
                    // cell of 0x25 becomes 0x23.
                    cells[i] += bits;
                    done = true;
                }
            }
            again = again || !done;
        }
    }
}

}  // namespace

ZUBCanvasX3::ZUBCanvasX3(JCData* shown) : ZUBCanvas(shown) {
    if (page() != nullptr) {
        makeXa3aP();
    }
}

void ZUBCanvasX3::onEnter() {
    ZUBCanvas::onEnter();
    scheduleUpdate();
}

void ZUBCanvasX3::update(float /*dt*/) {
    // The run the finger spans, shown until it lifts; drawn again only when it changed.
    if (dragStart == drawnStart_ && dragCur == drawnCur_) {
        return;
    }
    drawnStart_ = dragStart;
    drawnCur_ = dragCur;
    drawCurDrawing(false);
}

// Page values of 0 or less enter as 0. The engine has to run before colourEmptyCells, which
// continues its random numbers.
void ZUBCanvasX3::makeXa3aP() {
    JCData* p = page();
    if (p == nullptr || p->width == 0 || p->height == 0) {
        return;
    }
    const auto w = static_cast<int32_t>(p->width);
    const auto h = static_cast<int32_t>(p->height);
    std::vector<uint32_t> cells(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t a = p->getIOField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
            cells[x + y * w] = a > 0 ? static_cast<uint32_t>(a) : 0;
        }
    }
    { xa3ap engine(w, cells); }
    colourEmptyCells(cells, w, h);

    digitGrid.assign(w, std::vector<uint8_t>(h, 0));
    colorGrid.assign(w, std::vector<uint8_t>(h, 0));
    std::vector<std::pair<int32_t, int32_t>> open;
    for (int32_t i = 0; i < w * h; ++i) {
        // cells runs row by row while the grids are indexed [x][y]: with w = 5, index 7 is x = 2,
        // y = 1. A value of 0x23 there gives digit 3 and colour 2.
        const int32_t x = i % w, y = i / w;
        digitGrid[x][y] = static_cast<uint8_t>(cells[i] & 0x0F);
        colorGrid[x][y] = static_cast<uint8_t>(cells[i] >> 4);
        if (digitGrid[x][y] == 0) {
            open.emplace_back(x, y);
        }
    }
    p->openSolAvoidUndo(open);
}

Label* ZUBCanvasX3::digitLabel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= fieldWidth || y >= fieldHeight) {
        return nullptr;
    }
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * fieldWidth;
    return i < labels_.size() ? labels_[i] : nullptr;
}

void ZUBCanvasX3::updatePicture() {
    testScale();
    drawMainField();
    drawNetLines();
    DrawNode* layer = getDrawingLayer(LayerLabels);
    // Reset before the layer check and before the old labels are destroyed, so digitLabel cannot
    // return a pointer to a removed label.
    labels_.assign(static_cast<size_t>(fieldWidth) * static_cast<size_t>(fieldHeight), nullptr);
    if (layer == nullptr) {
        return;
    }
    layer->removeAllChildren();
    const int32_t w = static_cast<int32_t>(digitGrid.size());
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < static_cast<int32_t>(digitGrid[x].size()); ++y) {
            if (x < fieldWidth && y < fieldHeight) {
                // Open cells get a label as well, because closing one later only switches its
                // visibility.
                labels_[x + y * fieldWidth] = layer->addChild(ZUBDrawing::createNumLabel(
                    digitGrid[x][y], x, y, digitColor(), kDigitTag + x + y * w));
            }
        }
    }
    // Open cells show no digit from the first frame on, also on a page opened half done.
    updateLabels();
}

void ZUBCanvasX3::updateLabels() {
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    for (int32_t x = 0; x < fieldWidth; ++x) {
        for (int32_t y = 0; y < fieldHeight; ++y) {
            if (Label* label = digitLabel(x, y)) {
                label->setVisible(p->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y)) ==
                                  0);
            }
        }
    }
}

void ZUBCanvasX3::updateAfterChanged() {
    updateLabels();
    drawMainField();
}

void ZUBCanvasX3::appendDrag() {
    JCData* p = page();
    if (p == nullptr || !isStrokeRunning() || colorGrid.empty()) {
        return;
    }
    // The group makes the whole stroke a single undo step, however many cells it spans.
    p->beginUndoGroup();
    const int32_t x0 = std::min(dragStart.x, dragCur.x), x1 = std::max(dragStart.x, dragCur.x);
    const int32_t y0 = std::min(dragStart.y, dragCur.y), y1 = std::max(dragStart.y, dragCur.y);
    // Read once before any cell is written, from the corner with the smallest x and y, whichever
    // way the finger moved: a drag from (5,2) to (3,2) looks at (3,2). All cells of the span then
    // go the same way, so a mixed run ends up uniform.
    const bool close = getTouchedDotColor(ZUB::IntPoint(x0, y0)) != 0;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            p->setFieldSingle(static_cast<uint64_t>(x), static_cast<uint64_t>(y),
                              close ? 0 : colorGrid[x][y]);
        }
    }
    p->endUndoGroup();
    updateAfterChanged();
}

void ZUBCanvasX3::clearSol() {
    if (JCData* p = page()) {
        p->clearSol();
        // Clearing also closes the digit-0 cells, so the layout is built again to reopen them. The
        // labels are not recreated, which relies on the digits coming out the same.
        makeXa3aP();
        updateAfterChanged();
    }
}
