/*
 * Draws a nonogram page with its clue areas, rulers and labels, and turns finished strokes into
 * pencil marks or moves. A full redraw goes through updatePicture and a change to the page through
 * updateAfterChanged, while update repaints the mark and stroke layers once their key differs.
 * While marking, appendDrag only fills pomet, and applyMarks later plays the gathered marks as a
 * single move; otherwise a stroke is played at once. Cells count y downwards with the clue areas
 * at negative indices, but nodes have y up, hence the negated y in the drawing code.
 */
#include "screen/zub_canvas_jc.h"

#include <algorithm>
#include <cstdlib>

#include "game/nonogram_kind.h"
#include "kit/color_symbols.h"
#include "kit/screen_theme.h"
#include "model/jc_data.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

namespace {

// The text colour of a clue cell of that visible value.
Color3B clueTextColor(const ZUBCanvasJC& canvas, int visible) {
    return ZUBDrawing::textColorOn(canvas.clueFieldColor(visible));
}

// The page's cell, 0 outside the grid.
int32_t cellValue(const JCData& page, int32_t x, int32_t y) {
    // Must come before the casts: -1 turned into an unsigned 64-bit number would be a huge index.
    if (x < 0 || y < 0) {
        return 0;
    }
    return page.getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
}

}  // namespace

// Compares by number of characters, the first of equally long texts winning: counts 3, 12 and -1
// give "12". A negative count is shown as "*" and a zero as a space. The result is at least one
// character long even for a line without clues, so a size can be worked out from it.
std::string ZUBCanvasJC::widestText(const NumLine& line, size_t count) {
    std::string widest;
    for (size_t i = 0; i < count && i < line.dots.size(); ++i) {
        const int32_t n = line.dots[i].count;
        std::string text = n < 0 ? "*" : n == 0 ? " " : std::to_string(n);
        if (text.size() > widest.size()) {
            widest = std::move(text);
        }
    }
    return widest.empty() ? " " : widest;
}

// Without a page the object keeps its member defaults: no marks grid, no game kind and no
// per-frame update are set up.
ZUBCanvasJC::ZUBCanvasJC(JCData* shown, JCOptions& options) : ZUBCanvas(shown, options) {
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    cornerCell = ZUB::IntPoint();
    pomet.reset(fieldWidth, fieldHeight);
    // Both sizes have to be loaded before fitCornerPanel, which scales them in place.
    podsM = options.get(OptionKeys::kPodsM);
    podsFrameM = options.get(OptionKeys::kPodsFrameM);
    fitCornerPanel(*p, options.get(OptionKeys::kButtonSize));
    isPods = options.is(OptionKeys::kIsPods);
    isPodsEmptyB = options.is(OptionKeys::kIsPodsEmptyB);
    isPodsB = options.is(OptionKeys::kIsPodsB);
    hideNumberFields_ = options.is(OptionKeys::kHideNumberFields);
    largeDigits_ = options.is(OptionKeys::kLargeDigits);
    symbols_ = ColorSymbols::shownFor(colorCount, options);
    playAs(std::make_unique<NonogramKind>(options));
    scheduleUpdate();
}

// Clearing the flag makes the next update draw both per-frame layers, even if their keys still
// match.
void ZUBCanvasJC::onEnter() {
    ZUBCanvas::onEnter();
    framesDrawn_ = false;
}

// The grid hangs below the origin, so the box starts one band under it. With a 20 by 10 grid, clue
// areas 4 wide and 3 high and a scale of 10, x runs from -40 to 210 and y from -110 to 30.
Rect ZUBCanvasJC::getBoundingBox() const {
    const float s = drawing_._scale;
    const Size field = getFieldSize(), full = getFullSize();
    const float w = field.width, h = field.height;
    const float nx = full.width - w, ny = full.height - h;
    return Rect(-nx * s, -(h + 1) * s, (w + 1 + nx) * s, (h + 1 + ny) * s);
}

int ZUBCanvasJC::getTouchedDotColor(ZUB::IntPoint p) {
    // While marking, the colour under the pointer is taken from the marks alone, not from the page
    // below them.
    if (pomet.active) {
        return pomet.get(p.x, p.y);
    }
    return ZUBCanvas::getTouchedDotColor(p);
}

void ZUBCanvasJC::updatePicture() {
    testScale();
    drawMainField();
    drawNetLines();
    drawCurDrawing(pomet.active);
    drawNumFields();
    drawLabels();
    // Only the stroke layer was drawn here, so only its key is stored; marksKey_ stays as it was
    // and update still notices that the marks need drawing, for example at a new scale.
    curKey_ = frameKey();
}

void ZUBCanvasJC::updateAfterChanged() {
    // The corner hint follows the page (an undo, a redo or a clear change it under the cursor).
    cornerCell = ZUB::IntPoint();
    // The clue cells are repainted, but their labels are kept and only recoloured, since a change
    // may mark clues or alter the text contrast without changing the numbers.
    drawNumFields();
    updateNumFields();
    drawMainField();
    drawMarks();
    marksKey_ = frameKey();
}

// Everything the two per-frame layers depend on, gathered into one comparable value. marksVersion_
// stands in for the content of pomet, so code that changes the marks has to raise it.
ZUBCanvasJC::FrameKey ZUBCanvasJC::frameKey() const {
    return FrameKey{dragStart,     dragCur,         drawValue,       pomet.active,
                    marksVersion_, drawing_._scale, keyCursorShown()};
}

void ZUBCanvasJC::update(float /*dt*/) {
    // Both layers depend only on the stroke, the tool and the marks: an idle frame draws
    // nothing again.
    const FrameKey key = frameKey();
    // Each layer has its own key because other methods may have redrawn just one of them since the
    // last frame.
    if (!framesDrawn_ || !(key == marksKey_)) {
        drawMarks();
        marksKey_ = key;
    }
    if (!framesDrawn_ || !(key == curKey_)) {
        drawCurDrawing(pomet.active);
        curKey_ = key;
    }
    framesDrawn_ = true;
}

// --- strokes and marks

void ZUBCanvasJC::appendDrag() {
    // Makes the corner hint recompute even if the cursor stays on its cell, as the runs through
    // that cell may have grown.
    cornerCell = ZUB::IntPoint();
    if (midEnd() == nullptr || !isInside(dragStart) || !isInside(dragCur)) {
        return;
    }
    wxRect run;
    // Both ends belong to the run, whichever way it was drawn: from (7, 2) to (4, 2) gives x 4, y
    // 2, width 4 and height 1.
    run.x = std::min(dragStart.x, dragCur.x);
    run.y = std::min(dragStart.y, dragCur.y);
    run.width = std::abs(dragStart.x - dragCur.x) + 1;
    run.height = std::abs(dragStart.y - dragCur.y) + 1;
    // Marks stay in the canvas and leave the page untouched until applyMarks; any other stroke
    // goes through the mid-end as a move.
    if (pomet.active) {
        for (int x = run.x; x < run.x + run.width; ++x) {
            for (int y = run.y; y < run.y + run.height; ++y) {
                pomet.set(x, y, drawValue);
            }
        }
        ++marksVersion_;
    } else {
        PuzzleMove move;
        move.run = run;
        move.value = drawValue;
        midEnd()->play(move);
    }
    updateAfterChanged();
}

// Switching in either direction drops the marks made so far; applyMarks is the way to keep them.
// As pomet is empty by then, drawMarks just clears the layer.
void ZUBCanvasJC::toggleMarks(bool on) {
    pomet.clear();
    pomet.active = on;
    ++marksVersion_;
    cornerCell = ZUB::IntPoint();
    drawMarks();
}

void ZUBCanvasJC::applyMarks() {
    if (midEnd() == nullptr) {
        return;
    }
    PuzzleMove move;
    move.type = PuzzleMove::Type::Marks;
    // The marks are copied into the move before pomet is cleared, and travel together as one move
    // rather than one per cell.
    for (const auto& [cell, mark] : pomet.getAll()) {
        move.cells.emplace_back(wxPoint{cell.x, cell.y}, mark);
    }
    midEnd()->play(move);
    pomet.clear();
    // Has to be off before updateAfterChanged, whose drawMarks then leaves the layer empty instead
    // of drawing marks over the new page cells.
    pomet.active = false;
    ++marksVersion_;
    cornerCell = ZUB::IntPoint();
    updateAfterChanged();
}

// --- clue areas and labels

int ZUBCanvasJC::getVisibleColor(const NumLine& line, size_t index) const {
    const NumLine::NumDot& dot = line.dot(index);
    // The mark is a flag added to the colour: a marked clue of colour 3 becomes 19, and value % 16
    // gives 3 again as long as colours stay below 16.
    int value = dot.color + (dot.marked ? 16 : 0);
    // Tested after the flag is added, so on a one-colour page a plain clue of colour 1 turns into
    // 0 while a marked one stays 17.
    if (!line.mixed && value == 1 && colorCount == 1) {
        value = 0;
    }
    return value;
}

Color4F ZUBCanvasJC::clueFieldColor(int value) const {
    return Color4F::from(drawing_.framedSquareColor(value));
}

// Takes cell coordinates, negative ones lying in the clue areas. At a scale of 20, cell (2, -1)
// fills the square from (40, 20) to (60, 0), right above the grid.
void ZUBCanvasJC::drawSingleNumField(DrawNode* node, int x, int y, int value) {
    const float s = drawing_._scale;
    const Color4F fill = clueFieldColor(value);
    node->drawSolidRect(Vec2(x * s, -y * s), Vec2((x + 1) * s, -(y + 1) * s), fill);
    if (symbols_) {
        // The remainder drops the mark flag, so a marked clue keeps the symbol of its colour.
        ColorSymbols::drawInCorner(node, Vec2(x * s, -y * s), s, value % 16,
                                   Color4F::from(ZUBDrawing::textColorOn(fill)));
    }
}

void ZUBCanvasJC::drawNumFields() {
    if (hideNumberFields_) {
        return;
    }
    DrawNode* node = getDrawingLayer(LayerNumFields);
    JCData* p = page();
    if (node == nullptr || p == nullptr) {
        return;
    }
    const float s = drawing_._scale;
    const float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
    const float nx = static_cast<float>(p->dx), ny = static_cast<float>(p->dy);
    node->clear();
    // Both areas are filled with the line colour first; it remains in slots for which a line has
    // no clue.
    node->drawSolidRect(Vec2(0, 0), Vec2(-nx * s, -h * s), drawing_._lineColor);
    node->drawSolidRect(Vec2(0, 0), Vec2(w * s, ny * s), drawing_._lineColor);
    for (uint64_t x = 0; x < p->width; ++x) {
        const NumLine& line = p->getNumLine(false, x);
        // Clue 0 lies next to the grid and later ones further out. The second bound keeps a line
        // longer than the clue area from being drawn outside it.
        for (size_t i = 0; i < line.dots.size() && i < p->dy; ++i) {
            drawSingleNumField(node, static_cast<int>(x), -1 - static_cast<int>(i),
                               getVisibleColor(line, i));
        }
    }
    for (uint64_t y = 0; y < p->height; ++y) {
        const NumLine& line = p->getNumLine(true, y);
        for (size_t j = 0; j < line.dots.size() && j < p->dx; ++j) {
            drawSingleNumField(node, -1 - static_cast<int>(j), static_cast<int>(y),
                               getVisibleColor(line, j));
        }
    }
}

void ZUBCanvasJC::drawLabels() {
    DrawNode* node = getDrawingLayer(LayerLabels);
    JCData* p = page();
    if (node == nullptr || p == nullptr) {
        return;
    }
    // The node owns the labels, and the two containers hold plain pointers to them, so they are
    // emptied together with it; otherwise updateNumFields would recolour destroyed labels.
    node->removeAllChildren();
    clueLabels_.clear();
    pointLabelNodes_.clear();
    const float s = drawing_._scale;
    const int w = fieldWidth, h = fieldHeight;
    const Color3B ruler = ScreenTheme::palette(options_).rulerText;
    if (w > 5) {
        // The last line gets no number when the size is a multiple of five: a width of 20 has 5,
        // 10 and 15.
        for (int k = 5; k < w; k += 5) {
            auto label = drawing_.createNumLabel(k, k, h, ruler, 0);
            label->setTag(0);
            if (k >= 10) {
                label->setPosition(label->getPosition() + Vec2(s / 6, 0));
            }
            node->addChild(std::move(label));
        }
    }
    if (h > 5) {
        for (int k = 5; k < h; k += 5) {
            auto label = drawing_.createNumLabel(k, w, k - 1, ruler, 0);
            label->setTag(0);
            node->addChild(std::move(label));
        }
    }
    if (!hideNumberFields_) {
        // Tags and clueLabels_ run on through all columns and then all rows. If two columns have 2
        // and 1 clues, the first row clue gets tag 5003 and index 3. updateNumFields relies on
        // this order to find a label.
        int tag = kClueTag;
        for (int row = 0; row < 2; ++row) {
            const uint64_t count = row == 0 ? p->width : p->height;
            const uint64_t depth = row == 0 ? p->dy : p->dx;
            for (uint64_t n = 0; n < count; ++n) {
                const NumLine& line = p->getNumLine(row == 1, n);
                const size_t shown = std::min<size_t>(line.dots.size(), depth);
                // One size for the whole line, the one its widest number takes.
                ZUBDrawing::ClueLook look;
                if (largeDigits_ || symbols_) {
                    look = ZUBDrawing::clueLook(widestText(line, shown), s, largeDigits_, symbols_);
                }
                for (size_t i = 0; i < shown; ++i) {
                    // The same index i grows upwards for a column and leftwards for a row,
                    // starting from the cell beside the grid.
                    const int cx = row == 0 ? static_cast<int>(n) : -1 - static_cast<int>(i);
                    const int cy = row == 0 ? -1 - static_cast<int>(i) : static_cast<int>(n);
                    const int visible = getVisibleColor(line, i);
                    auto label = drawing_.createNumLabel(line.dots[i].count, cx, cy,
                                                         clueTextColor(*this, visible), tag++);
                    if (largeDigits_ || symbols_) {
                        ZUBDrawing::applyClueLook(label.get(), Vec2(cx * s, -cy * s), s, look);
                    }
                    clueLabels_.push_back(node->addChild(std::move(label)));
                }
            }
        }
    }
    pointLabels.clear();
    int tag = kPointTag;
    for (const JCData::konkursPoint& point : p->getKonkursPoints()) {
        // The two maps share their keys: this one gives the cell of a contest label,
        // pointLabelNodes_ the label itself, so updateNumFields can match them.
        pointLabels[tag] = ZUB::IntPoint(point.point.x, point.point.y);
        Label* label = ZUBDrawing::createLabel(
            node, 0, Vec2(point.point.x * s, (-1 - point.point.y) * s), s, point.label.c_str());
        label->setTag(tag);
        label->setColor(
            ZUBDrawing::textColorOn(cellFill(cellValue(*p, point.point.x, point.point.y))));
        pointLabelNodes_[tag] = label;
        ++tag;
    }
}

// Recolours the labels drawLabels made, without building new ones. It must visit columns, rows and
// clues in the same order and with the same limits, or k would point at another clue's label.
void ZUBCanvasJC::updateNumFields() {
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    if (!hideNumberFields_) {
        size_t k = 0;
        for (int row = 0; row < 2; ++row) {
            const uint64_t count = row == 0 ? p->width : p->height;
            const uint64_t depth = row == 0 ? p->dy : p->dx;
            for (uint64_t n = 0; n < count; ++n) {
                const NumLine& line = p->getNumLine(row == 1, n);
                for (size_t i = 0; i < line.dots.size() && i < depth; ++i, ++k) {
                    // The labels may not have been built yet, or fewer of them; those lacking are
                    // skipped.
                    if (k < clueLabels_.size()) {
                        clueLabels_[k]->setColor(clueTextColor(*this, getVisibleColor(line, i)));
                    }
                }
            }
        }
    }
    // A contest label sits on a grid cell, so its colour has to follow the fill whenever that cell
    // changes.
    for (const auto& [tag, cell] : pointLabels) {
        auto it = pointLabelNodes_.find(tag);
        if (it != pointLabelNodes_.end()) {
            it->second->setColor(ZUBDrawing::textColorOn(cellFill(cellValue(*p, cell.x, cell.y))));
        }
    }
}

void ZUBCanvasJC::drawMarks() {
    DrawNode* node = getDrawingLayer(LayerMarks);
    if (node == nullptr) {
        return;
    }
    node->removeAllChildren();
    // Checked after the layer was emptied, so leaving the marks mode also wipes what was drawn.
    if (!pomet.active || pomet.cells.empty()) {
        return;
    }
    // During an erasing stroke the marks in its rectangle are only left out of the drawing; pomet
    // changes in appendDrag, and a mark shows again if the stroke moves off it.
    const bool erasing = drawValue == kErase && isStrokeRunning();
    const int x0 = std::min(dragStart.x, dragCur.x), x1 = std::max(dragStart.x, dragCur.x);
    const int y0 = std::min(dragStart.y, dragCur.y), y1 = std::max(dragStart.y, dragCur.y);
    for (const auto& [cell, mark] : pomet.getAll()) {
        if (erasing && cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1) {
            continue;
        }
        drawing_.drawDot(node, cell.x, cell.y, mark, 1, true, ScreenTheme::palette(options_));
    }
}
