/*
 * Shows a digit on each closed cell and lets a stroke open or close a run of cells. The kind holds
 * the layout of digits and colours, while this canvas holds the labels. updatePicture builds the
 * labels and updateLabels then shows or hides them by the page's field. A stroke becomes one move
 * in appendDrag, and the screen is refreshed if the mid-end applied it.
 */
#include "screen/zub_canvas_x3.h"

#include <algorithm>
#include <utility>

#include "game/x3_kind.h"
#include "model/jc_data.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_drawing.h"

ZUBCanvasX3::ZUBCanvasX3(JCData* shown, JCOptions& options) : ZUBCanvas(shown, options) {
    // The kind lays the page out as it opens.
    kind_ = static_cast<X3Kind*>(playAs(std::make_unique<X3Kind>()));
}

const std::vector<std::vector<uint8_t>>& ZUBCanvasX3::getDigitGrid() const {
    static const std::vector<std::vector<uint8_t>> none;
    return kind_ != nullptr ? kind_->digits() : none;
}

const std::vector<std::vector<uint8_t>>& ZUBCanvasX3::getColorGrid() const {
    static const std::vector<std::vector<uint8_t>> none;
    return kind_ != nullptr ? kind_->colours() : none;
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

// The test of kind_ also guards the page access, as there is no kind without a page. Nothing is
// redrawn here, so the labels keep their old digits until updatePicture runs.
void ZUBCanvasX3::makeXa3aP() {
    if (kind_ != nullptr) {
        kind_->makeLayout(*page());
    }
}

// The bounds are those of the field, whose width also sets the index. Before updatePicture has
// run, labels_ is empty and the result is null.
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
    labels_.assign(static_cast<size_t>(fieldWidth) * static_cast<size_t>(fieldHeight), nullptr);
    if (layer == nullptr) {
        return;
    }
    layer->removeAllChildren();
    const std::vector<std::vector<uint8_t>>& digitGrid = getDigitGrid();
    const int32_t w = static_cast<int32_t>(digitGrid.size());
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < static_cast<int32_t>(digitGrid[x].size()); ++y) {
            // labels_ is sized by the field, so a layout cell beyond it is skipped; otherwise the
            // index would run into another row or past the end.
            if (x < fieldWidth && y < fieldHeight) {
                labels_[x + y * fieldWidth] = layer->addChild(drawing_.createNumLabel(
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
    if (midEnd() == nullptr || !isStrokeRunning()) {
        return;
    }
    PuzzleMove move;
    // The finger may move either way, so the run starts at the smaller coordinate, and both end
    // cells count, hence the + 1. A stroke from (5, 2) to (3, 2) gives x = 3, width 3 and height
    // 1.
    move.run.x = std::min(dragStart.x, dragCur.x);
    move.run.y = std::min(dragStart.y, dragCur.y);
    move.run.width = std::abs(dragStart.x - dragCur.x) + 1;
    move.run.height = std::abs(dragStart.y - dragCur.y) + 1;
    move.value = drawValue;
    if (midEnd()->play(move).applied) {
        updateAfterChanged();
    }
}
