// The corner hint of the nonogram canvas: the cursor row's clues in a strip running left from
// the window's top-right corner, the cursor column's in a strip running down from it, and the
// lengths of the runs of equal cells through the cursor. Coordinates are window pixels, y up.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "issue/jc_number.h"
#include "kit/color_symbols.h"
#include "model/jc_data.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "screen/zub_canvas_jc.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

// Scales podsM and podsFrameM in place, so both must hold the values from the options when it is
// called; a second call without reloading them would double them again.
void ZUBCanvasJC::fitCornerPanel(const JCData& pg, int buttonSize) {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    // Doubled for large buttons, which dense screens have.
    cornerButton_ = buttonSize;
    if (buttonSize > 64) {
        podsM *= 2;
        podsFrameM *= 2;
    }
    if (podsM <= 0) {
        return;
    }
    // The panel at its longest (every clue slot, the run squares and the gaps) leaves the
    // corner arrows' squares free: a page with many clues gets smaller slots rather than a
    // panel cut off by the window's edge.
    const float f = static_cast<float>(podsFrameM), b = static_cast<float>(buttonSize);
    // Solves the strip length 3 * f + (clues + 3) * (p + 1) for p, the three extra slots being the
    // corner, the run square and the gap. With 736 pixels of room, a frame of 4 and 17 clues, 724
    // / 20 is 36.2, so p is 35 and the strip takes 732.
    auto largest = [&](float room, int64_t clues) {
        const float slots = static_cast<float>(clues + 3);
        return static_cast<int32_t>(std::floor((room - 3 * f) / slots)) - 1;
    };
    // The slots are square and shared by both strips, so the tighter direction decides.
    const int32_t fits = std::min(largest(win.width - b, static_cast<int64_t>(pg.dx)),
                                  largest(win.height - b, static_cast<int64_t>(pg.dy)));
    // The minimum limits the shrinking but does not enlarge a smaller setting: 24 with room for 18
    // gives 18, 24 with room for 8 gives 12, and 10 with room for 8 stays 10.
    podsM = std::max(std::min(podsM, fits), std::min<int32_t>(podsM, kMinPodsM));
}

// Slot a counts along the row strip and b along the column strip, (0, 0) being the corner itself.
// Positions are worked out for the top-right corner and then moved by inCorner, so the result
// depends on corner_ and panelWin_.
Vec2 ZUBCanvasJC::slotOrigin(int a, int b) const {
    const Size win =
        panelWin_.width > 0 ? panelWin_ : Director::getInstance()->getWinSizeInPixels();
    const float p = static_cast<float>(podsM), f = static_cast<float>(podsFrameM);
    // Slots are p + 1 apart while the squares measure p + 2, so neighbours share a one-pixel
    // border. An extra frame width separates the corner slot from the rest. In an 800 by 600
    // window with p 24 and f 4, slot (1, 0) starts at (742, 596) and slot (0, 1) at (771, 567).
    const Vec2 o(win.width - (a + 1) * (p + 1) - f - (a >= 1 ? f : 0),
                 win.height - b * (p + 1) - f - (b >= 1 ? f : 0));
    // The square reaches right and down from its origin, its top-left corner.
    const Rect moved = inCorner(Rect(o.x, o.y - (p + 2), p + 2, p + 2), corner_);
    // With y up, the top-left corner is the smallest x and the largest y.
    return Vec2(moved.minX(), moved.maxY());
}

// Each axis is mirrored on its own, and the size is kept. In a window 800 wide with buttons of 64,
// a rectangle from x 700 to 800 moves to 64 to 164 for a left corner; for the top-right corner it
// comes back unchanged.
Rect ZUBCanvasJC::inCorner(const Rect& r, Corner corner) const {
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool bottom = corner == Corner::BottomRight || corner == Corner::BottomLeft;
    const float b = static_cast<float>(cornerButton_);
    const float x = left ? panelWin_.width - r.maxX() + b : r.minX();
    const float y = bottom ? panelWin_.height - r.maxY() + b : r.minY();
    return Rect(x, y, r.size.width, r.size.height);
}

// Needs both strip nodes, which initCustomDraw creates, and works from corner_, so a new corner
// has to be stored before the call.
void ZUBCanvasJC::placeStrips(float rowLength, float colLength) {
    // Each strip is drawn at the length it shows, from the corner of the window the panel was
    // built for, so that no part of it lies beyond the window's edge.
    const float f = static_cast<float>(podsFrameM), across = static_cast<float>(podsM) + 2 * f + 2;
    // A copy is made so that the transparency does not reach the line colour used by the rest of
    // the drawing.
    Color4F strip = drawing_._lineColor;
    strip.a = 0.7f;
    const float w = panelWin_.width, h = panelWin_.height;
    rowStrip->clear();
    rowStrip->drawSolidRect(Vec2(0, 0), Vec2(rowLength, across), strip);
    // The rectangle is drawn from the node's own origin, and the position alone puts it in the
    // right corner.
    rowStrip->setPosition(
        inCorner(Rect(w - rowLength, h - across, rowLength, across), corner_).origin);
    colStrip->clear();
    colStrip->drawSolidRect(Vec2(0, 0), Vec2(across, colLength), strip);
    colStrip->setPosition(
        inCorner(Rect(w - across, h - colLength, across, colLength), corner_).origin);
}

ZUBCanvasJC::Corner ZUBCanvasJC::chooseCorner(float rowLength, float colLength) const {
    JCData* pg = page();
    const float s = drawing_._scale;
    // With no page, no scale or hidden clue areas there is nothing the panel could cover, so it
    // stays in the first corner.
    if (pg == nullptr || s == 0 || hideNumberFields_) {
        return Corner::TopRight;
    }
    const float f = static_cast<float>(podsFrameM), across = static_cast<float>(podsM) + 2 * f + 2;
    const float w = panelWin_.width, h = panelWin_.height;
    // Both strips as they would lie top right; they have to match the rectangles in placeStrips,
    // or the test would be made for another place than the one drawn.
    const Rect row(w - rowLength, h - across, rowLength, across);
    const Rect col(w - across, h - colLength, across, colLength);
    const Rect window(0, 0, w, h);
    // The clue cells on screen, in window pixels.
    const Vec2 o = convertToWorldSpace(Vec2(0, 0));
    const float c = cellSize();
    std::vector<Rect> clues;
    auto add = [&](int cx, int cy) {
        // Cell rows go down while window y goes up, so the bottom edge uses cy + 1. With the
        // origin at (300, 400) and cells of 20, cell (2, -1) spans x 340 to 360 and y 400 to 420,
        // just above the grid.
        const Rect r(o.x + cx * c, o.y - (cy + 1) * c, c, c);
        // Clues scrolled out of the window are dropped, since the panel cannot hide them.
        if (r.maxX() > window.minX() && r.minX() < window.maxX() && r.maxY() > window.minY() &&
            r.minY() < window.maxY()) {
            clues.push_back(r);
        }
    };
    for (uint64_t x = 0; x < pg->width; ++x) {
        const size_t n = std::min<size_t>(pg->getNumLine(false, x).dots.size(), pg->dy);
        for (size_t i = 0; i < n; ++i) {
            add(static_cast<int>(x), -1 - static_cast<int>(i));
        }
    }
    for (uint64_t y = 0; y < pg->height; ++y) {
        const size_t n = std::min<size_t>(pg->getNumLine(true, y).dots.size(), pg->dx);
        for (size_t i = 0; i < n; ++i) {
            add(-1 - static_cast<int>(i), static_cast<int>(y));
        }
    }
    auto covers = [&](Corner k) {
        const Rect a = inCorner(row, k), b = inCorner(col, k);
        for (const Rect& r : clues) {
            // Touching edges is no cover: a clue cell beside the panel stays whole in view.
            auto meets = [&r](const Rect& q) {
                // The overlap must exceed half a pixel in both directions, which also absorbs
                // rounding: a cell ending at 700.3 beside a strip starting at 700 does not count.
                return std::min(r.maxX(), q.maxX()) - std::max(r.minX(), q.minX()) > 0.5f &&
                       std::min(r.maxY(), q.maxY()) - std::max(r.minY(), q.minY()) > 0.5f;
            };
            if (meets(a) || meets(b)) {
                return true;
            }
        }
        return false;
    };
    // The order of preference, for the search below as well as for ties in distance.
    const Corner order[] = {Corner::TopRight, Corner::TopLeft, Corner::BottomRight,
                            Corner::BottomLeft};
    for (Corner k : order) {
        if (!covers(k)) {
            return k;
        }
    }
    // Clues everywhere: out of the way of the cursor.
    const Vec2 cursor(o.x + (dragCur.x + 0.5f) * c, o.y - (dragCur.y + 0.5f) * c);
    // Starting from -1 lets the first corner win at once; the strict comparison then keeps the
    // earlier corner when two are equally far.
    Corner best = Corner::TopRight;
    float far = -1;
    for (Corner k : order) {
        // Distance is measured to the middle of the square where the two strips meet, not to the
        // strips' far ends.
        const Rect a = inCorner(Rect(w - across, h - across, across, across), k);
        const float d = cursor.distance(a.origin + Vec2(across / 2, across / 2));
        if (d > far) {
            far = d;
            best = k;
        }
    }
    return best;
}

// Moves the existing squares and labels after corner_ has changed. Run squares are null when the
// runs are switched off, and those are passed over.
void ZUBCanvasJC::placeSlots() {
    const float p = static_cast<float>(podsM);
    auto place = [&](AnglePair pair, int a, int b) {
        if (pair.square == nullptr) {
            return;
        }
        const Vec2 o = slotOrigin(a, b);
        pair.square->setPosition(o);
        if (pair.label != nullptr) {
            pair.label->setPosition(o.x + p / 2, o.y - p / 2);
        }
    };
    place(AnglePair{runSquareH, runLabelH}, 1, 0);
    place(AnglePair{runSquareV, runLabelV}, 0, 1);
    // With run squares, slot 0 is the corner, 1 the run and 2 a gap, so clues start at 3; without
    // them they start right after the corner. initCustomDraw uses the same numbering.
    const int r = isPodsEmptyB ? 3 : 1;
    for (size_t i = 0; i < angleSquares[0].size(); ++i) {
        place(angleSquares[0][i], r + static_cast<int>(i), 0);
    }
    for (size_t i = 0; i < angleSquares[1].size(); ++i) {
        place(angleSquares[1][i], 0, r + static_cast<int>(i));
    }
}

void ZUBCanvasJC::showCornerTip(DrawNode* node) {
    JCOptions& options = options_;
    if (options.is(OptionKeys::kCornerHintShown)) {
        return;
    }
    // Stored as soon as it shows: once for good.
    options.setInt(OptionKeys::kCornerHintShown, 1);
    std::string text = kCornerTip;
    if (isPodsEmptyB) {
        text += kCornerTipRuns;
    }
    const float b = static_cast<float>(cornerButton_);
    // Text grows with the buttons but not below 12: a button of 64 gives 19.2.
    const float font = std::max(12.f, b * 0.3f);
    const float pad = font * 0.4f;
    const float across = static_cast<float>(podsM + 2 * podsFrameM + 2);
    // The width is at most 16 font sizes, less where the strip and two buttons leave no room for
    // that, but at least 6. With a font of 19.2, a window of 800, a strip of 34 across and buttons
    // of 64, 638 is free and the text gets 307.2.
    const float room = std::max(font * 6, std::min(panelWin_.width - across - 2 * b, font * 16));
    auto label =
        Label::createWithTTF(text, "fonts/arial.ttf", font, Size(room, 0), TextHAlign::Center);
    // Measured only after the text was wrapped to its width, because the height of the box follows
    // from the number of lines.
    const Size size = label->getContentSize();
    const Size box(size.width + 2 * pad, size.height + 2 * pad);
    // In the panel's inner corner, clear of both strips.
    const float w = panelWin_.width, h = panelWin_.height;
    const Rect place = inCorner(
        Rect(w - across - pad - box.width, h - across - pad - box.height, box.width, box.height),
        corner_);
    auto tip = LayerColor::create(Color4B{40, 40, 40, 230}, box.width, box.height);
    tip->setPosition(place.origin);
    label->setColor(Color3B{255, 255, 255});
    label->setPosition(box.width / 2, box.height / 2);
    tip->addChild(std::move(label));
    node->addChild(std::move(tip), 10, kCornerTipTag);
    // The tip is looked up by its tag when the time is up, so no pointer to it is kept;
    // initCustomDraw may have removed it with the other children before then.
    scheduleOnce([node](float) { node->removeChildByTag(kCornerTipTag); }, kCornerTipSeconds,
                 "cornerTip");
}

// The node takes ownership of the square and the label, and the pair only keeps pointers to them.
// Colour 0 and the empty text are placeholders until updateCustomDraw fills the slot.
Label* ZUBCanvasJC::drawAngleRect(DrawNode* node, int a, int b, AnglePair& pair) {
    const float p = static_cast<float>(podsM);
    const Vec2 o = slotOrigin(a, b);
    auto square = drawing_.drawFramedSquare(p + 2, 0);
    square->setPosition(o);
    pair.square = node->addChild(std::move(square));
    pair.label = ZUBDrawing::createLabel(node, 0, Vec2(o.x, o.y - p), p);
    return pair.label;
}

void ZUBCanvasJC::initCustomDraw(DrawNode* node) {
    if (node == nullptr || page() == nullptr) {
        return;
    }
    JCData* pg = page();
    // Built anew for each window size: the slot size depends on the window too.
    node->removeAllChildren();
    JCOptions& options = options_;
    // Read afresh because the fitted values have replaced the settings; fitting them once more
    // would double them again with large buttons.
    podsM = options.get(OptionKeys::kPodsM);
    podsFrameM = options.get(OptionKeys::kPodsFrameM);
    fitCornerPanel(*pg, options.get(OptionKeys::kButtonSize));
    cornerCell = ZUB::IntPoint();
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float p = static_cast<float>(podsM), f = static_cast<float>(podsFrameM);
    const float dx = static_cast<float>(pg->dx), dy = static_cast<float>(pg->dy);

    // Must be set before the strips and slots are placed, as inCorner and slotOrigin measure from
    // this size.
    panelWin_ = win;
    corner_ = Corner::TopRight;
    viewKey_ = ViewKey{};
    // The strips are added first so that the slots lie on top of them.
    rowStrip = node->addChild(DrawNode::create(2));
    colStrip = node->addChild(DrawNode::create(2));
    // The full length, with every slot in use: p 24, f 4 and dx 10 give 12 + 13 * 25 = 337.
    // updateCustomDraw shortens the strips to the clues there are.
    placeStrips(3 * f + (dx + 3) * (p + 1), 3 * f + (dy + 3) * (p + 1));

    if (isPodsEmptyB) {
        AnglePair h, v;
        drawAngleRect(node, 1, 0, h);
        drawAngleRect(node, 0, 1, v);
        runSquareH = h.square;
        runLabelH = h.label;
        runSquareV = v.square;
        runLabelV = v.label;
    }
    const int r = isPodsEmptyB ? 3 : 1;
    // One slot for each place in the clue area, made once and reused for every cursor cell; those
    // not needed are hidden instead of destroyed.
    angleSquares[0].assign(pg->dx, AnglePair{});
    angleSquares[1].assign(pg->dy, AnglePair{});
    for (size_t i = 0; i < angleSquares[0].size(); ++i) {
        drawAngleRect(node, r + static_cast<int>(i), 0, angleSquares[0][i]);
    }
    for (size_t i = 0; i < angleSquares[1].size(); ++i) {
        drawAngleRect(node, 0, r + static_cast<int>(i), angleSquares[1][i]);
    }
    // Besides hiding the empty panel, this keeps updateCustomDraw from taking its early return, so
    // the first pass fills in everything.
    node->setVisible(false);
}

// Works out the clues and run lengths for the cursor cell from the page, the pencil marks and the
// running stroke. Outside the grid the runs stay 0 and the lists empty, which hides the slots.
void ZUBCanvasJC::computeCorner() {
    JCData* pg = page();
    runLenH = runLenV = 0;
    angleData.rowClues.clear();
    angleData.colClues.clear();
    // Stored before the early return too, so a cursor resting outside the grid is not computed
    // again on every frame.
    cornerCell = dragCur;
    if (pg == nullptr || dragCur.x == -1 || !isInside(dragCur)) {
        return;
    }
    const int x = dragCur.x, y = dragCur.y;
    // A pencil mark takes precedence over the page's cell below it.
    const int32_t mark = pomet.get(x, y);
    const int32_t v =
        mark != 0 ? mark : pg->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
    runColorH = runColorV = v;
    runLenH = runLenV = 1;
    int hx0 = x, hx1 = x, vy0 = y, vy1 = y;
    // A running stroke is not on the page yet, so its own cells count as already drawn and the
    // search goes on from its ends. Drawing from x 3 to 5 gives a length of 3, or 5 if the cells
    // at 2 and 6 have that colour.
    if (drawValue >= kCross && isStrokeRunning()) {
        runColorH = runColorV = drawValue;
        runLenH = std::abs(dragStart.x - dragCur.x) + 1;
        runLenV = std::abs(dragStart.y - dragCur.y) + 1;
        hx0 = std::min(dragStart.x, dragCur.x);
        hx1 = std::max(dragStart.x, dragCur.x);
        vy0 = std::min(dragStart.y, dragCur.y);
        vy1 = std::max(dragStart.y, dragCur.y);
    }
    // A cell belongs to the run if the page or a mark has the colour. The test for a nonzero mark
    // keeps an unmarked cell from counting as a mark when the run is of empty cells.
    auto same = [&](int cx, int cy, int32_t colour) {
        const int32_t m = pomet.get(cx, cy);
        return pg->getField(static_cast<uint64_t>(cx), static_cast<uint64_t>(cy)) == colour ||
               (m != 0 && m == colour);
    };
    for (int cx = hx0 - 1; cx >= 0 && same(cx, y, runColorH); --cx) {
        ++runLenH;
    }
    for (int cx = hx1 + 1; cx < fieldWidth && same(cx, y, runColorH); ++cx) {
        ++runLenH;
    }
    for (int cy = vy0 - 1; cy >= 0 && same(x, cy, runColorV); --cy) {
        ++runLenV;
    }
    for (int cy = vy1 + 1; cy < fieldHeight && same(x, cy, runColorV); ++cy) {
        ++runLenV;
    }
    const NumLine& rowLine = pg->getNumLine(true, static_cast<size_t>(y));
    for (size_t i = 0; i < rowLine.dots.size(); ++i) {
        angleData.rowClues.emplace_back(rowLine.dots[i].count, getVisibleColor(rowLine, i));
    }
    const NumLine& colLine = pg->getNumLine(false, static_cast<size_t>(x));
    for (size_t i = 0; i < colLine.dots.size(); ++i) {
        angleData.colClues.emplace_back(colLine.dots[i].count, getVisibleColor(colLine, i));
    }
    // Lines store the clue next to the grid first, which for a column is the lowest. A column
    // reading 1, 2, 3 downwards is held as 3, 2, 1 and turned here, so the first slot below the
    // corner shows 1. Row clues need no turning, as their first one is the rightmost, like the
    // first slot.
    std::reverse(angleData.colClues.begin(), angleData.colClues.end());
}

void ZUBCanvasJC::updateCustomDraw(DrawNode* node) {
    if (!isPods || node == nullptr || rowStrip == nullptr) {
        return;
    }
    // Not over the finished picture, nor without a cursor.
    if (isCleanPicture() || (!isStrokeRunning() && dragCur.x < 0)) {
        node->setVisible(false);
        return;
    }
    // Resetting cornerCell elsewhere counts as a move too, which is how changes to the page or the
    // marks get here.
    const bool moved = !(dragCur == cornerCell);
    if (moved) {
        computeCorner();
    }
    const ViewKey view{getPosition(), getScale()};
    // Panning or zooming changes the view and has the corner chosen again without recomputing the
    // clues. A hidden panel also goes on, to be filled and shown again.
    if (!moved && node->isVisible() && view == viewKey_) {
        return;  // nothing the panel shows, nor its place, has changed
    }
    viewKey_ = view;
    const float p = static_cast<float>(podsM), f = static_cast<float>(podsFrameM);
    const float z = isPodsEmptyB ? 1 : 0;
    // The numbers of a strip in one size, as on the canvas.
    auto lookOf = [&](const std::vector<std::pair<int32_t, int32_t>>& clues) {
        std::string widest = " ";
        for (const auto& [count, colour] : clues) {
            std::string text = count < 0 ? "*" : std::to_string(count);
            if (text.size() > widest.size()) {
                widest = std::move(text);
            }
        }
        // One look is worked out from the longest text, so the numbers of a strip do not differ in
        // size.
        return ZUBDrawing::clueLook(widest, p, largeDigits_, symbols_);
    };
    // One slot: its square in the colour, the number on it, the colour's symbol.
    auto showSlot = [&](DrawNode* square, Label* label, int32_t count, int32_t colour,
                        const ZUBDrawing::ClueLook& look) {
        // The order matters: the square is redrawn before the symbol goes onto the same node, and
        // the label gets its new text before its look is applied.
        drawing_.redrawFramedSquare(square, p + 2, colour);
        updateLabel(label, ZUB::CNDot{count, colour});
        if (largeDigits_ || symbols_) {
            ZUBDrawing::applyClueLook(label, square->getPosition(), p, look);
        }
        if (symbols_) {
            const Color3B ink =
                ZUBDrawing::textColorOn(Color4F::from(drawing_.framedSquareColor(colour)));
            ColorSymbols::drawInCorner(square, Vec2(0, 0), p, colour % 16, Color4F::from(ink));
        }
    };
    const float n = static_cast<float>(angleData.rowClues.size());
    const float m = static_cast<float>(angleData.colClues.size());
    // The corner slot is counted, plus two for the run and the gap when runs are shown. With p 24,
    // f 4 and 5 clues that makes 12 + 8 * 25 = 212, or 12 + 6 * 25 = 162 without runs.
    const float rowLength = 3 * f + (n + 1 + 2 * z) * (p + 1);
    const float colLength = 3 * f + (m + 1 + 2 * z) * (p + 1);
    if (const Corner want = chooseCorner(rowLength, colLength); want != corner_) {
        // The corner is stored and the slots moved before anything is filled in, because showSlot
        // takes the position of each square to place its number.
        corner_ = want;
        placeSlots();
    }
    placeStrips(rowLength, colLength);
    if (isPodsEmptyB) {
        auto showRun = [&](DrawNode* square, Label* label, int32_t len, int32_t colour) {
            const bool on = len != 0;
            square->setVisible(on);
            label->setVisible(on);
            if (on) {
                showSlot(square, label, len, colour, lookOf({{len, colour}}));
            }
        };
        showRun(runSquareH, runLabelH, runLenH, runColorH);
        showRun(runSquareV, runLabelV, runLenV, runColorV);
    }
    auto showSlots = [&](std::vector<AnglePair>& slots,
                         const std::vector<std::pair<int32_t, int32_t>>& clues) {
        const ZUBDrawing::ClueLook look = lookOf(clues);
        for (size_t i = 0; i < slots.size(); ++i) {
            // Slots beyond the last clue and clues of count 0 are hidden; an unused slot must be
            // switched off here, since it may still show the previous cell's number.
            const bool on = i < clues.size() && clues[i].first != 0;
            slots[i].square->setVisible(on);
            slots[i].label->setVisible(on);
            if (on) {
                showSlot(slots[i].square, slots[i].label, clues[i].first, clues[i].second, look);
            }
        }
    };
    // The clues read from left to right and from top to bottom, the first slot at the corner.
    const bool left = corner_ == Corner::TopLeft || corner_ == Corner::BottomLeft;
    const bool bottom = corner_ == Corner::BottomRight || corner_ == Corner::BottomLeft;
    // Copies are turned, not angleData itself, which is reused while the cursor rests; turning it
    // in place would flip the numbers each time the view moved.
    auto rowShown = angleData.rowClues, colShown = angleData.colClues;
    // In a left corner the first slot is the leftmost and in a bottom one the lowest, the opposite
    // of the stored order. A row 1, 2, 3 is held as 3, 2, 1 and has to go into the slots as 1, 2,
    // 3.
    if (left) {
        std::reverse(rowShown.begin(), rowShown.end());
    }
    if (bottom) {
        std::reverse(colShown.begin(), colShown.end());
    }
    showSlots(angleSquares[0], rowShown);
    showSlots(angleSquares[1], colShown);
    node->setVisible(true);
    showCornerTip(node);
}
