/*
 * Lets the user join equal numbers by dragging, and shows the paths already joined. The touch
 * handlers gather cells in curPath; when the finger lifts, assignDragPath plays them as one
 * AddPath move through the mid-end, and the committed paths are then read back from the page's
 * solution. The path in progress has a layer of its own, which update refreshes frame by frame.
 * labels_ follows the layout of numbers() and is filled by updatePicture, so labels can be looked
 * up once that has run.
 */
#include "screen/zub_canvas_phil.h"

#include <algorithm>
#include <string>

#include "game/linked_number_kind.h"
#include "kit/png_helper.h"
#include "model/jc_data.h"
#include "platform/base/json_writer.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

namespace {

wxPoint toPoint(ZUB::IntPoint p) {
    return {p.x, p.y};
}

}  // namespace

// A null result from playAs stays null through the cast, and numbers() then falls back to an empty
// grid.
ZUBCanvasPhil::ZUBCanvasPhil(JCData* shown, JCOptions& options) : ZUBCanvas(shown, options) {
    // The kind lays the page's numbers out as it opens.
    kind_ = static_cast<LinkedNumberKind*>(playAs(std::make_unique<LinkedNumberKind>()));
}

const Grid& ZUBCanvasPhil::numbers() const {
    // Static because the method returns a reference, which has to outlive the call.
    static const Grid none;
    return kind_ != nullptr ? kind_->numbers() : none;
}

void ZUBCanvasPhil::onEnter() {
    ZUBCanvas::onEnter();
    // Without this, update would not run each frame and the path under the finger would not appear
    // while it is dragged.
    scheduleUpdate();
}

void ZUBCanvasPhil::update(float /*dt*/) {
    drawCurPath();
}

// Checks the cell against the grid before the index is built: with a negative or too large x, the
// index could land on a label of another row. The second check covers a call made before
// updatePicture has filled labels_. In a grid 5 wide, cell (2, 3) has index 2 + 3 * 5 = 17.
Label* ZUBCanvasPhil::numberLabel(int32_t x, int32_t y) const {
    const Grid& numberGrid = numbers();
    if (!numberGrid.contains(x, y)) {
        return nullptr;
    }
    const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * numberGrid.width();
    return i < labels_.size() ? labels_[i] : nullptr;
}

// --- drawing

void ZUBCanvasPhil::updatePicture() {
    testScale();
    drawMainField();
    drawNetLines();
    const Grid& numberGrid = numbers();
    DrawNode* layer = getDrawingLayer(LayerLabels);
    // Reset before the layer drops its children, so that no pointer to a removed label stays
    // behind, and done even when there is no layer.
    labels_.assign(numberGrid.width() * numberGrid.height(), nullptr);
    if (layer != nullptr) {
        layer->removeAllChildren();
        const auto width = static_cast<int>(numberGrid.width());
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < static_cast<int>(numberGrid.height()); ++y) {
                const int32_t n = numberGrid[x][y];
                if (n != 0) {
                    labels_[x + y * width] = layer->addChild(
                        drawing_.createNumLabel(n, x, y, digitColor(), kNumberTag + x + y * width));
                }
            }
        }
    }
    // The labels have just been made anew, so the ends of the paths committed earlier must be
    // hidden again.
    if (JCData* p = page()) {
        const std::vector<PhilPath> paths = p->solution.getPhilPathes();
        for (const PhilPath& path : paths) {
            updatePathLabels(path, false);
        }
    }
    drawPathLines();
    if (DrawNode* cur = getDrawingLayer(LayerCurDrawing)) {
        cur->setOpacity(255);
    }
}

// The empty check comes first because front() and back() are undefined on an empty path. In a path
// of one cell both ends are the same label, which is harmlessly set twice.
void ZUBCanvasPhil::updatePathLabels(const PhilPath& path, bool visible) {
    if (path.empty()) {
        return;
    }
    for (const wxPoint& end : {path.front(), path.back()}) {
        if (Label* label = numberLabel(end.x, end.y)) {
            label->setVisible(visible);
        }
    }
}

// Works out each label from the page's field and not from the move that was played, so the same
// pass serves after a path is added and after one is removed.
void ZUBCanvasPhil::updateAfterChanged() {
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    const Grid& numberGrid = numbers();
    for (size_t x = 0; x < numberGrid.width(); ++x) {
        for (size_t y = 0; y < numberGrid.height(); ++y) {
            if (numberGrid[x][y] > 0) {
                if (Label* label = numberLabel(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
                    label->setVisible(p->getField(x, y) == 0);
                }
            }
        }
    }
    drawMainField();
    drawPathLines();
}

void ZUBCanvasPhil::drawPathLines() {
    DrawNode* layer = getDrawingLayer(LayerPaths);
    JCData* p = page();
    if (layer == nullptr || p == nullptr) {
        return;
    }
    layer->removeAllChildren();
    // The node joins the layer before anything is drawn into it, because drawPath uses the node's
    // parent to convert the points.
    DrawNode* node = layer->addChild(DrawNode::create(2));
    const std::vector<PhilPath> paths = p->solution.getPhilPathes();
    for (const PhilPath& path : paths) {
        drawing_.drawPath(node, path, false);
    }
}

void ZUBCanvasPhil::drawCurPath() {
    DrawNode* layer = getDrawingLayer(LayerCurDrawing);
    if (layer == nullptr) {
        return;
    }
    const bool running = isStrokeRunning();
    // Skips the frame when no stroke ran before or now, or when the same stroke still has the same
    // path. When a stroke ends, the two flags differ, so the code below clears the layer once and
    // draws nothing new.
    if (running == drawnRunning_ && (!running || curPath == drawnPath_)) {
        return;  // nothing new to show: the frame draws nothing again
    }
    layer->removeAllChildren();
    drawnRunning_ = running;
    drawnPath_ = curPath;
    if (running) {
        DrawNode* node = layer->addChild(DrawNode::create(2));
        drawing_.drawPath(node, curPath, true);
    }
}

void ZUBCanvasPhil::initCustomDraw(DrawNode* node) {
    if (node == nullptr) {
        return;
    }
    node->removeAllChildren();
    // The indicator fills a square of side b in the top right corner of the window. With a window
    // of 800 by 600 and b = 40, the sprite is centred on (780, 580).
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const auto b = static_cast<float>(options_.get(OptionKeys::kButtonSize));
    PngHelper png;
    if (auto sprite = png.createSprite(static_cast<long>(b), "_gbutton.png")) {
        const Color4F& line = drawing_._lineColor;
        sprite->setColor(Color3B{static_cast<uint8_t>(line.r * 255),
                                 static_cast<uint8_t>(line.g * 255),
                                 static_cast<uint8_t>(line.b * 255)});
        sprite->setPosition(win.width - b / 2, win.height - b / 2);
        sprite->setOpacity(127);
        node->addChild(std::move(sprite));
    }
    // Here the position is the lower left corner of the square, and createLabel adds half the
    // size, so the text shares the sprite's centre. Number 0 gives a blank until updateCustomDraw
    // finds the label by its tag and writes the length.
    if (Label* label =
            ZUBDrawing::createLabel(node, 0, Vec2(win.width - b, win.height - b), b, nullptr)) {
        label->setColor(Color3B{255, 255, 255});
        label->setTag(kLengthTag);
    }
}

void ZUBCanvasPhil::updateCustomDraw(DrawNode* node) {
    if (node == nullptr) {
        return;
    }
    // Hidden unless a stroke has at least two cells, so a mere touch on a number shows no length.
    node->setVisible(false);
    if (isStrokeRunning() && curPath.size() >= 2) {
        if (auto* label = dynamic_cast<Label*>(node->getChildByTag(kLengthTag))) {
            // Capped to stay a single digit: a path of 12 cells shows 9.
            label->setString(std::to_string(std::min<size_t>(curPath.size(), 9)));
        }
        node->setVisible(true);
    }
}

// --- touches

void ZUBCanvasPhil::customTouchesBegan(ZUB::IntPoint p) {
    if (!isInside(p)) {
        dragStart = dragCur = ZUB::IntPoint();
        return;
    }
    dragStart = dragCur = p;
    JCData* pg = page();
    if (pg == nullptr) {
        return;
    }
    // Tested before the number, since a covered end cell still has its number in the grid and
    // would otherwise start a new path.
    if (getTouchedDotColor(p) == drawValue) {
        // The colour button is selected and the cell is covered: the touch removes its path.
        removePathAt(p);
        dragStart = ZUB::IntPoint();
        return;
    }
    if (numbers()[p.x][p.y] == 0) {
        return;  // a path starts only on a number (or goes on from where it was left)
    }
    // Replaces whatever the path held, so the start number is the front cell that canTake compares
    // with.
    curPath.assign(1, toPoint(p));
}

void ZUBCanvasPhil::customTouchesMove(ZUB::IntPoint p) {
    dragCur = isInside(p) ? p : ZUB::IntPoint();
    if (isStrokeRunning()) {
        increaseDragPath();
    }
}

// The cell under the lifting finger is not added here; what gets committed is the path that
// customTouchesMove has built up.
void ZUBCanvasPhil::customTouchesEnds(ZUB::IntPoint p) {
    if (!isStrokeRunning()) {
        return;
    }
    dragCur = isInside(p) ? p : ZUB::IntPoint();
    assignDragPath();
    dragStart = ZUB::IntPoint();
}

// The move names just a cell, so this method does not know which numbers come free; that is why
// the whole grid is refreshed afterwards. A refused move leaves the picture alone.
bool ZUBCanvasPhil::removePathAt(ZUB::IntPoint p) {
    if (midEnd() == nullptr || !isInside(p)) {
        return false;
    }
    PuzzleMove move;
    move.type = PuzzleMove::Type::RemovePath;
    move.cell = toPoint(p);
    if (!midEnd()->play(move).applied) {
        return false;
    }
    // The freed numbers show again.
    updateAfterChanged();
    return true;
}

// The result is dropped on purpose: a stroke may pass over cells that no path covers.
void ZUBCanvasPhil::eraseAt(ZUB::IntPoint p) {
    removePathAt(p);
}

// Needs a non-empty curPath, as it reads the front cell; increaseDragPath checks that first. The
// search through the path must come before the number rule, which would usually refuse the start
// cell.
bool ZUBCanvasPhil::canTake(int32_t x, int32_t y) const {
    // Going back over the path, the start cell included, always shortens it.
    if (std::find(curPath.begin(), curPath.end(), wxPoint{x, y}) != curPath.end()) {
        return true;
    }
    JCData* pg = page();
    if (pg == nullptr || pg->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y)) != 0) {
        return false;
    }
    const Grid& numberGrid = numbers();
    const int32_t n = numberGrid[x][y];
    const int32_t start = numberGrid[curPath.front().x][curPath.front().y];
    // A number is taken just as the closing cell of the right length: from a start of 4, another 4
    // is accepted when the path has 3 cells (3 + 1 = 4) and refused when it has 2. Cells without a
    // number are not limited by length here; the mid-end judges the finished path.
    return n == 0 || (n == start && n == static_cast<int32_t>(curPath.size()) + 1);
}

void ZUBCanvasPhil::increaseDragPath() {
    // A stroke begun on a cell without a number can have an empty path, which has no back cell to
    // go on from. With the finger off the grid the path stays as it is.
    if (curPath.empty() || !isInside(dragCur)) {
        return;
    }
    // A copy, not a reference, because the walk below grows and shrinks curPath.
    const wxPoint last = curPath.back();
    const int32_t cx = dragCur.x, cy = dragCur.y;
    if (last.x == cx && last.y == cy) {
        return;
    }
    const int32_t sx = cx >= last.x ? 1 : -1;
    const int32_t sy = cy >= last.y ? 1 : -1;
    // The walk visits cells in line with the one taken last. From (2, 1) to a finger at (4, 3) it
    // takes (2, 2) and (2, 3), then (3, 3) and (4, 3).
    wxPoint taken = last;
    // Down the column of the last cell to the finger's row, then along that row to the finger.
    // The walk stops at the first cell it cannot take, so a path never jumps over a cell.
    for (int32_t x = last.x;; x += sx) {
        for (int32_t y = taken.y;; y += sy) {
            const bool inLine = x == taken.x || y == taken.y;
            if (inLine && !(x == taken.x && y == taken.y)) {
                if (!canTake(x, y)) {
                    return;
                }
                const wxPoint cell{x, y};
                const auto found = std::find(curPath.begin(), curPath.end(), cell);
                if (found != curPath.end()) {
                    // Cuts everything after the cell the finger returned to: A B C D becomes A B
                    // on reaching B. The cell itself stays, so the path cannot become empty here.
                    curPath.erase(found + 1, curPath.end());
                } else {
                    curPath.push_back(cell);
                }
                taken = cell;
            }
            if (y == cy) {
                break;
            }
        }
        if (x == cx) {
            break;
        }
    }
}

// The move gets its own copy of the path, and curPath is cleared whether or not the move was
// applied, so a refused path disappears and cannot leak into the next stroke.
void ZUBCanvasPhil::assignDragPath() {
    if (midEnd() != nullptr) {
        PuzzleMove move;
        move.type = PuzzleMove::Type::AddPath;
        move.path = curPath;
        if (midEnd()->play(move).applied) {
            updatePathLabels(move.path, false);
            checkIsSolutionComplete();
            updateAfterChanged();
        }
    }
    curPath.clear();
}

// Adds to the base canvas's fields the length of the path in progress, 0 when there is none.
void ZUBCanvasPhil::describe(JsonWriter& out) const {
    ZUBCanvas::describe(out);
    out.field("pathLength", static_cast<int64_t>(curPath.size()));
}
