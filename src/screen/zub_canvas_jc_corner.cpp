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
#include "screen/zub_canvas_jc.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

void ZUBCanvasJC::fitCornerPanel(const JCData& pg, int buttonSize) {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    // Doubled for large buttons, which dense screens have.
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
    auto largest = [&](float room, int64_t clues) {
        const float slots = static_cast<float>(clues + 3);
        return static_cast<int32_t>(std::floor((room - 3 * f) / slots)) - 1;
    };
    const int32_t fits = std::min(largest(win.width - b, static_cast<int64_t>(pg.dx)),
                                  largest(win.height - b, static_cast<int64_t>(pg.dy)));
    podsM = std::max(std::min(podsM, fits), std::min<int32_t>(podsM, kMinPodsM));
}

Vec2 ZUBCanvasJC::slotOrigin(int a, int b) const {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float p = static_cast<float>(podsM), f = static_cast<float>(podsFrameM);
    return Vec2(win.width - (a + 1) * (p + 1) - f - (a >= 1 ? f : 0),
                win.height - b * (p + 1) - f - (b >= 1 ? f : 0));
}

void ZUBCanvasJC::placeStrips(float rowLength, float colLength) {
    // Each strip is drawn at the length it shows, from the corner of the window the panel was
    // built for, so that no part of it lies beyond the window's edge.
    const float f = static_cast<float>(podsFrameM), across = static_cast<float>(podsM) + 2 * f + 2;
    Color4F strip = ZUBDrawing::_lineColor;
    strip.a = 0.7f;
    rowStrip->clear();
    rowStrip->drawSolidRect(Vec2(0, 0), Vec2(rowLength, across), strip);
    rowStrip->setPosition(panelWin_.width - rowLength, panelWin_.height - across);
    colStrip->clear();
    colStrip->drawSolidRect(Vec2(0, 0), Vec2(across, colLength), strip);
    colStrip->setPosition(panelWin_.width - across, panelWin_.height - colLength);
}

Label* ZUBCanvasJC::drawAngleRect(DrawNode* node, int a, int b, AnglePair& pair) {
    const float p = static_cast<float>(podsM);
    const Vec2 o = slotOrigin(a, b);
    auto square = ZUBDrawing::drawFramedSquare(p + 2, 0);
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
    JCOptions& options = JCOptions::instance();
    podsM = options.get(OptionKeys::kPodsM);
    podsFrameM = options.get(OptionKeys::kPodsFrameM);
    fitCornerPanel(*pg, options.get(OptionKeys::kButtonSize));
    cornerCell = ZUB::IntPoint();
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float p = static_cast<float>(podsM), f = static_cast<float>(podsFrameM);
    const float dx = static_cast<float>(pg->dx), dy = static_cast<float>(pg->dy);

    panelWin_ = win;
    rowStrip = node->addChild(DrawNode::create(2));
    colStrip = node->addChild(DrawNode::create(2));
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
    angleSquares[0].assign(pg->dx, AnglePair{});
    angleSquares[1].assign(pg->dy, AnglePair{});
    for (size_t i = 0; i < angleSquares[0].size(); ++i) {
        drawAngleRect(node, r + static_cast<int>(i), 0, angleSquares[0][i]);
    }
    for (size_t i = 0; i < angleSquares[1].size(); ++i) {
        drawAngleRect(node, 0, r + static_cast<int>(i), angleSquares[1][i]);
    }
    node->setVisible(false);
}

void ZUBCanvasJC::computeCorner() {
    JCData* pg = page();
    runLenH = runLenV = 0;
    angleData.rowClues.clear();
    angleData.colClues.clear();
    cornerCell = dragCur;
    if (pg == nullptr || dragCur.x == -1 || !isInside(dragCur)) {
        return;
    }
    const int x = dragCur.x, y = dragCur.y;
    const int32_t mark = pomet.get(x, y);
    const int32_t v =
        mark != 0 ? mark : pg->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
    runColorH = runColorV = v;
    runLenH = runLenV = 1;
    int hx0 = x, hx1 = x, vy0 = y, vy1 = y;
    if (drawValue >= kCross && isStrokeRunning()) {
        runColorH = runColorV = drawValue;
        runLenH = std::abs(dragStart.x - dragCur.x) + 1;
        runLenV = std::abs(dragStart.y - dragCur.y) + 1;
        hx0 = std::min(dragStart.x, dragCur.x);
        hx1 = std::max(dragStart.x, dragCur.x);
        vy0 = std::min(dragStart.y, dragCur.y);
        vy1 = std::max(dragStart.y, dragCur.y);
    }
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
    std::reverse(angleData.colClues.begin(), angleData.colClues.end());
}

void ZUBCanvasJC::updateCustomDraw(DrawNode* node) {
    if (!isPods || node == nullptr || rowStrip == nullptr) {
        return;
    }
    if (!isStrokeRunning() && dragCur.x < 0) {
        node->setVisible(false);
        return;
    }
    const bool moved = !(dragCur == cornerCell);
    if (moved) {
        computeCorner();
    } else if (node->isVisible()) {
        return;  // nothing the panel shows has changed
    }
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
        return ZUBDrawing::clueLook(widest, p, largeDigits_, symbols_);
    };
    // One slot: its square in the colour, the number on it, the colour's symbol.
    auto showSlot = [&](DrawNode* square, Label* label, int32_t count, int32_t colour,
                        const ZUBDrawing::ClueLook& look) {
        ZUBDrawing::redrawFramedSquare(square, p + 2, colour);
        updateLabel(label, ZUB::CNDot{count, colour});
        if (largeDigits_ || symbols_) {
            ZUBDrawing::applyClueLook(label, square->getPosition(), p, look);
        }
        if (symbols_) {
            const Color3B ink =
                ZUBDrawing::textColorOn(Color4F::from(ZUBDrawing::framedSquareColor(colour)));
            ColorSymbols::drawInCorner(square, Vec2(0, 0), p, colour % 16, Color4F::from(ink));
        }
    };
    const float n = static_cast<float>(angleData.rowClues.size());
    const float m = static_cast<float>(angleData.colClues.size());
    placeStrips(3 * f + (n + 1 + 2 * z) * (p + 1), 3 * f + (m + 1 + 2 * z) * (p + 1));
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
            const bool on = i < clues.size() && clues[i].first != 0;
            slots[i].square->setVisible(on);
            slots[i].label->setVisible(on);
            if (on) {
                showSlot(slots[i].square, slots[i].label, clues[i].first, clues[i].second, look);
            }
        }
    };
    showSlots(angleSquares[0], angleData.rowClues);
    showSlots(angleSquares[1], angleData.colClues);
    node->setVisible(true);
}
