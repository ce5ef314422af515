#include <gtest/gtest.h>

#include <sys/resource.h>
#include <algorithm>
#include <cmath>

#include "canvas_fixture.h"
#include "kit/screen_theme.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/label.h"
#include "settings/jc_options.h"

namespace {

const char* kBW = "16777215-0";
const char* kTwo = "16777215-255-65280";

using NonogramCanvas = CanvasTest;

// The labels of the labels layer with `tag`, as (text, cell x, cell y) by their centres.
struct Shown {
    std::string text;
    float cx, cy;
};
std::vector<Shown> labelsTagged(ZUBCanvasJC* canvas, int tag) {
    std::vector<Shown> out;
    const float s = canvas->drawing()._scale;
    for (const auto& c : canvas->getDrawingLayer(ZUBCanvas::LayerLabels)->getChildren()) {
        if (c->getTag() == tag) {
            auto* l = static_cast<Label*>(c.get());
            out.push_back(
                {l->getString(), l->getPosition().x / s - 0.5f, -l->getPosition().y / s - 0.5f});
        }
    }
    return out;
}

TEST_F(NonogramCanvas, RulersOfATwelveBySevenPage) {
    std::vector<std::string> rows(7, "100000000001");
    loadPages({pageXml(rows, 1, kBW)});
    openScreen();
    const auto rulers = labelsTagged(canvas, 0);
    const struct {
        const char* text;
        float cx, cy;
    } expected[] = {{"5", 5, 7}, {"10", 10 + 1.f / 6, 7}, {"5", 12, 4}};
    ASSERT_EQ(rulers.size(), 3u);
    for (size_t i = 0; i < rulers.size(); ++i) {
        EXPECT_EQ(rulers[i].text, expected[i].text);
        EXPECT_NEAR(rulers[i].cx, expected[i].cx, 1e-4) << i;
        EXPECT_NEAR(rulers[i].cy, expected[i].cy, 1e-4) << i;
    }
}

// The fill of clue cell (x, y) on the clue-area layer.
Color4F clueFill(ZUBCanvasJC* canvas, int x, int y) {
    const float s = canvas->drawing()._scale;
    for (const auto& shape : canvas->getDrawingLayer(ZUBCanvas::LayerNumFields)->shapes()) {
        if (shape.a == Vec2(x * s, -y * s) && shape.b == Vec2((x + 1) * s, -(y + 1) * s)) {
            return shape.color;
        }
    }
    ADD_FAILURE() << "no clue cell " << x << "," << y;
    return {};
}
Label* clueLabel(ZUBCanvasJC* canvas, int tag) {
    return static_cast<Label*>(canvas->getDrawingLayer(ZUBCanvas::LayerLabels)->getChildByTag(tag));
}

// The largest page an issue may hold, each cell a clue number of its own (a two-colour
// checkerboard, the most clues a page can have): a file of a few kilobytes like this, four
// times the size, took gigabytes on this screen.
TEST_F(NonogramCanvas, LargestPageOpensInBoundedMemory) {
    const int side = 256;
    ASSERT_EQ(uint64_t{side} * side, JCData::kMaxPageCells);
    std::vector<std::string> rows(side, std::string(side, '1'));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            rows[y][x] = static_cast<char>('1' + (x + y) % 2);
        }
    }
    loadPages({pageXml(rows, 2, kTwo)});
    rows.clear();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    openScreen();
    for (int i = 0; i < 3; ++i) {
        director->step(1.f / 30);
    }
    getrusage(RUSAGE_SELF, &after);
    const long grownMb = (after.ru_maxrss - before.ru_maxrss) >> 10;
    std::printf("peak growth opening a %d x %d checkerboard page: %ld MB\n", side, side, grownMb);
    EXPECT_LT(grownMb, 300);
    EXPECT_EQ(page().dx, uint64_t{side});  // every cell is a clue number
}

TEST_F(NonogramCanvas, ClueCellColoursMarkedAndUnmarked) {
    // Row 0 "11011" is mixed; row 1 "10100" ordinary. Columns: 0 "11", 1 "1", ...
    loadPages({pageXml({"11011", "10100"}, 1, kBW, "<line number=\"0\" dest=\"1\" mixed=\"1\"/>")});
    openScreen();
    const Color4F white(1, 1, 1, 1);
    const Color3B black3{0, 0, 0}, white3{255, 255, 255};
    const Color4F dark = canvas->drawing().getColor4F(1, 1);
    // Black mixed with white, as light as white digits allow.
    const Color4F grey = Color4F::from(Color3B{115, 115, 115});
    // Labels: columns first (5 columns, one clue each: tags 5000..5004), then rows.
    const int row0 = 5005, row1 = 5007;
    const struct {
        const char* what;
        int x, y, tag;
        Color4F fill;
        Color3B text;
    } before[] = {{"column clue", 0, -1, 5000, white, black3},
                  {"mixed row clue", -1, 0, row0, dark, white3},
                  {"ordinary row clue", -1, 1, row1, white, black3}};
    for (const auto& c : before) {
        EXPECT_EQ(clueFill(canvas, c.x, c.y), c.fill) << c.what;
        EXPECT_EQ(clueLabel(canvas, c.tag)->getColor(), c.text) << c.what;
    }
    page().setMark(true, 1, 0, true);  // the clue nearest row 1's end
    canvas->updateAfterChanged();
    EXPECT_EQ(clueFill(canvas, -1, 1), grey);
    // The marked clue's grey with its number white, at 4.5 : 1 or more.
    EXPECT_EQ(clueLabel(canvas, row1)->getColor(), white3);
    EXPECT_GE(ScreenTheme::contrast(Color3B{115, 115, 115}, white3), 4.5);
    EXPECT_EQ(canvas->clueFieldColor(16 + 1), grey);
}

TEST_F(NonogramCanvas, HideNumberFields) {
    JCOptions::instance().setInt(OptionKeys::kHideNumberFields, 1);
    loadPages({pageXml({"11011", "10100"}, 1, kBW)});
    openScreen();
    EXPECT_TRUE(canvas->getDrawingLayer(ZUBCanvas::LayerNumFields)->shapes().empty());
    EXPECT_EQ(clueLabel(canvas, 5000), nullptr);
    const float s = canvas->drawing()._scale;
    EXPECT_EQ(canvas->getBoundingBox(), Rect(0, -3 * s, 6 * s, 3 * s));
    canvas->updateAfterChanged();
    EXPECT_EQ(clueLabel(canvas, 5000), nullptr);
}

TEST_F(NonogramCanvas, BoundingBoxHoldsTheClueAreas) {
    loadPages({pageXml({"11011", "10100"}, 1, kBW)});  // dx 2, dy 1
    openScreen();
    const float s = canvas->drawing()._scale;
    EXPECT_EQ(canvas->getBoundingBox(), Rect(-2 * s, -3 * s, 8 * s, 4 * s));
}

TEST_F(NonogramCanvas, CursorBandLeavesFilledCellsClearlyFilled) {
    // The cursor row and column are drawn over the cells in the grid colour at alpha 0.2 on a
    // half-opaque layer (0.1 each): a filled cell under one band or both keeps its colour
    // within 0.15 on every channel.
    const struct {
        const char* what;
        const char* colours;
        int value;
        ZUB::IntPoint cell;
        int bands;
    } cases[] = {{"black, cursor row", kBW, 1, {0, 1}, 1},
                 {"black, cursor cell", kBW, 1, {3, 1}, 2},
                 {"colour 2, cursor cell", kTwo, 2, {3, 1}, 2}};
    for (const auto& c : cases) {
        loadPages({pageXml({"00000", "00000", "00000"}, 2, c.colours)});
        openScreen();
        canvas->setDrawValue(c.value);
        stroke({0, 1}, {3, 1});
        ASSERT_EQ(page().getField(static_cast<uint64_t>(c.cell.x), 1), c.value) << c.what;
        DrawNode* layer = canvas->getDrawingLayer(ZUBCanvas::LayerCurDrawing);
        const float s = canvas->drawing()._scale, opacity = layer->getOpacity() / 255.f;
        const Vec2 centre((c.cell.x + 0.5f) * s, -(c.cell.y + 0.5f) * s);
        const Color4F cell = canvas->drawing().getColor4F(c.value, 1);
        Color4F seen = cell;
        int bands = 0;
        for (const auto& child : layer->getChildren()) {
            const auto* band = static_cast<const DrawNode*>(child.get());
            for (const auto& shape : band->shapes()) {
                if (!shape.bounds.containsPoint(centre)) {
                    continue;
                }
                ++bands;
                const float a = shape.color.a * opacity;
                seen = Color4F(seen.r * (1 - a) + shape.color.r * a,
                               seen.g * (1 - a) + shape.color.g * a,
                               seen.b * (1 - a) + shape.color.b * a, 1);
            }
        }
        EXPECT_EQ(bands, c.bands) << c.what;
        EXPECT_NEAR(seen.r, cell.r, 0.15) << c.what;
        EXPECT_NEAR(seen.g, cell.g, 0.15) << c.what;
        EXPECT_NEAR(seen.b, cell.b, 0.15) << c.what;
    }
}

TEST_F(NonogramCanvas, PencilMarksApplyInOneStep) {
    loadPages({pageXml({"1100", "0011", "0000"}, 2, kTwo)});
    openScreen();
    const std::vector<std::string> start = {rowText(0), rowText(1), rowText(2)};
    const size_t history = page().solution.undoStack.size();
    canvas->toggleMarks(true);
    canvas->setDrawValue(1);
    stroke({0, 0}, {1, 0});
    canvas->setDrawValue(-1);
    stroke({2, 0}, {3, 0});
    EXPECT_EQ(rowText(0), start[0]) << "a pencil stroke changes no cell";
    EXPECT_EQ(canvas->getPomet().get(0, 0), 1);
    EXPECT_EQ(canvas->getPomet().get(3, 0), -1);
    canvas->applyMarks();
    EXPECT_EQ(rowText(0).substr(0, 2), "11");
    EXPECT_NE(rowText(0).substr(2, 2), "xx") << "crosses stay marks without ActiveEmptyPomet";
    EXPECT_EQ(page().solution.undoStack.size(), history + 1);
    EXPECT_FALSE(canvas->isMarksMode());
    canvas->undo();
    EXPECT_EQ(rowText(0), start[0]);
}

TEST_F(NonogramCanvas, ErasingPencilStrokeHidesTheMarksUnderIt) {
    loadPages({pageXml({"1100", "0011"}, 2, kTwo)});
    openScreen();
    canvas->toggleMarks(true);
    canvas->setDrawValue(2);
    stroke({0, 1}, {3, 1});
    director->step(0);
    EXPECT_EQ(canvas->getDrawingLayer(ZUBCanvas::LayerMarks)->getChildrenCount(), 4u);
    stroke({1, 1}, {2, 1}, false);  // starts on a mark of colour 2: erases
    director->step(0);
    EXPECT_EQ(canvas->getDrawingLayer(ZUBCanvas::LayerMarks)->getChildrenCount(), 2u);
}

TEST_F(NonogramCanvas, ClearInMarksModeDropsTheMarks) {
    loadPages({pageXml({"1100", "0011"}, 2, kTwo)});
    openScreen();
    hud->onToggle(ZUBCanvasHudLayer::kMarks, true);
    canvas->setDrawValue(1);
    stroke({0, 0}, {1, 0});
    hud->onClick(ZUBCanvasHudLayer::kClear);
    EXPECT_FALSE(canvas->isMarksMode());
    EXPECT_EQ(canvas->getPomet().get(0, 0), 0);
    EXPECT_EQ(rowText(0).substr(0, 2), "..");
}

using CornerHint = CanvasTest;

TEST_F(CornerHint, HiddenUntilTouchedThenShowsTheCursorClues) {
    // 6 x 6, colour 2 in row 4 at columns 5; column 3: "1" at rows 0-1, "2" at row 4.
    loadPages({pageXml({"000100", "000100", "000000", "000000", "222202", "000000"}, 2, kTwo)});
    openScreen();
    DrawNode* panel = hud->getCustomDrawNode();
    director->step(0);
    EXPECT_FALSE(panel->isVisible());
    stroke({3, 4}, {3, 4});
    director->step(0);
    EXPECT_TRUE(panel->isVisible());
    const auto& data = canvas->getAngleData();
    // Row 4 "222202": clues from the row's end: 1 (colour 2), 4 (colour 2).
    ASSERT_EQ(data.rowClues.size(), 2u);
    EXPECT_EQ(data.rowClues[0], std::make_pair(1, 2));
    EXPECT_EQ(data.rowClues[1], std::make_pair(4, 2));
    // Column 3 top to bottom: 2 (colour 1), 1 (colour 2).
    ASSERT_EQ(data.colClues.size(), 2u);
    EXPECT_EQ(data.colClues[0], std::make_pair(2, 1));
    EXPECT_EQ(data.colClues[1], std::make_pair(1, 2));
    // Slots: shown for the clues, hidden past them.
    const auto& rowSlots = canvas->getAngleSquares(true);
    ASSERT_GE(rowSlots.size(), 2u);
    EXPECT_TRUE(rowSlots[0].label->isVisible());
    EXPECT_EQ(rowSlots[0].label->getString(), "1");
    EXPECT_EQ(rowSlots[1].label->getString(), "4");
    for (size_t i = 2; i < rowSlots.size(); ++i) {
        EXPECT_FALSE(rowSlots[i].square->isVisible());
    }
}

TEST_F(CornerHint, RunLengthsNextToCellsOfTheSameColour) {
    // Row 2 has colour 2 at column 0; column 4 has colour 2 at rows 1 and 3.
    loadPages({pageXml({"000000", "000020", "200000", "000020", "000000"}, 2, kTwo)});
    openScreen();
    page().setFieldSingle(0, 2, 2);
    page().setFieldSingle(4, 1, 2);
    page().setFieldSingle(4, 3, 2);
    canvas->setDrawValue(2);
    // A running stroke of 4 cells in colour 2 from column 1 to 4 of row 2.
    stroke({1, 2}, {4, 2}, false);
    canvas->updateCustomDraw(hud->getCustomDrawNode());
    const struct {
        const char* what;
        int32_t len, colour;
    } cases[] = {{"horizontal", canvas->getRunLenH(), canvas->getRunColorH()},
                 {"vertical", canvas->getRunLenV(), canvas->getRunColorV()}};
    EXPECT_EQ(cases[0].len, 5) << cases[0].what;  // 4 drawn + the cell of colour 2 before
    EXPECT_EQ(cases[1].len, 3) << cases[1].what;  // 1 + the cells above and below
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour, 2) << c.what;
    }
    EXPECT_EQ(canvas->runSquare(true).label->getString(), "5");
    // An undecided cell between two filled ones: the length of the undecided stretch.
    director->touchesCancelled({touchAt(cellPoint(4, 2), Vec2())});
    canvas->setDrawValue(ZUBCanvas::kNoTool);
    stroke({2, 4}, {2, 4});
    canvas->updateCustomDraw(hud->getCustomDrawNode());
    EXPECT_EQ(canvas->getRunColorH(), 0);
    EXPECT_EQ(canvas->getRunLenH(), 6);
}

// After undo, redo and clear the run squares show the page under the cursor, not the stroke
// taken back.
TEST_F(CornerHint, RunsFollowThePageAfterUndoRedoAndClear) {
    loadPages({pageXml({"111000", "000000", "000222"}, 2, kTwo)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({0, 1}, {2, 1});
    const struct {
        const char* what;
        int tag;
        int32_t len, colour;
    } steps[] = {{"stroke", 0, 3, 1},
                 {"undo", ZUBCanvasHudLayer::kUndo, 6, 0},
                 {"redo", ZUBCanvasHudLayer::kRedo, 3, 1},
                 {"clear", ZUBCanvasHudLayer::kClear, 6, 0}};
    for (const auto& c : steps) {
        if (c.tag == ZUBCanvasHudLayer::kClear) {
            hud->onClick(c.tag);  // clear acts on the second tap
        }
        if (c.tag != 0) {
            hud->onClick(c.tag);
        }
        director->step(0);
        EXPECT_EQ(canvas->getRunLenH(), c.len) << c.what;
        EXPECT_EQ(canvas->getRunColorH(), c.colour) << c.what;
        EXPECT_EQ(canvas->runSquare(true).label->getString(), std::to_string(c.len)) << c.what;
    }
}

// The panel's own drawing in window pixels.
Rect inWindow(const Node* n) {
    const Rect r = n->contentBounds();
    const Vec2 a = n->convertToWorldSpace(r.origin);
    const Vec2 b = n->convertToWorldSpace(Vec2(r.maxX(), r.maxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Where the top-right place would cover clues on screen the panel goes to a corner where it
// covers none, its clues still in reading order; where it covers none it stays top right.
TEST_F(CornerHint, KeepsClearOfTheCluesOnScreen) {
    std::vector<std::string> rows;
    for (int y = 0; y < 20; ++y) {
        std::string row;
        for (int x = 0; x < 20; ++x) {
            row += (x * 7 + y * 3) % 5 < 2 ? '1' : '0';
        }
        rows.push_back(row);
    }
    loadPages({pageXml(rows, 1, kBW)});
    openScreen();
    const float s = canvas->drawing()._scale;
    // The clue cells on screen.
    auto clues = [&] {
        std::vector<Rect> out;
        const Vec2 o = canvas->convertToWorldSpace(Vec2());
        const float c = canvas->cellSize();
        auto add = [&](int cx, int cy) {
            const Rect r(o.x + cx * c, o.y - (cy + 1) * c, c, c);
            if (r.maxX() > 0 && r.minX() < 480 && r.maxY() > 0 && r.minY() < 800) {
                out.push_back(r);
            }
        };
        for (uint64_t x = 0; x < page().width; ++x) {
            for (size_t i = 0; i < page().getNumLine(false, x).dots.size(); ++i) {
                add(static_cast<int>(x), -1 - static_cast<int>(i));
            }
        }
        for (uint64_t y = 0; y < page().height; ++y) {
            for (size_t i = 0; i < page().getNumLine(true, y).dots.size(); ++i) {
                add(-1 - static_cast<int>(i), static_cast<int>(y));
            }
        }
        return out;
    };
    auto covered = [&] {
        int n = 0;
        for (const Rect& r : clues()) {
            for (const Node* strip : {static_cast<Node*>(canvas->getRowStrip()),
                                      static_cast<Node*>(canvas->getColStrip())}) {
                const Rect q = inWindow(strip);
                n += std::min(r.maxX(), q.maxX()) - std::max(r.minX(), q.minX()) > 0.5f &&
                     std::min(r.maxY(), q.maxY()) - std::max(r.minY(), q.minY()) > 0.5f;
            }
        }
        return n;
    };
    const struct {
        const char* what;
        Vec2 about;  // the cell zoomed about, by the factor
        float zoom;
        bool topRight;
    } cases[] = {
        {"the clues at the top, zoomed in", {17, -3}, 3, false},
        {"the grid's lower part, zoomed in", {10, 17}, 3, true},
    };
    for (const auto& c : cases) {
        canvas->restoreFirstLayout();
        canvas->zoomAbout(canvas->convertToWorldSpace(Vec2(c.about.x * s, -c.about.y * s)), c.zoom);
        stroke({12, 9}, {12, 9});
        director->step(0);
        ASSERT_TRUE(hud->getCustomDrawNode()->isVisible()) << c.what;
        EXPECT_EQ(canvas->getCorner() == ZUBCanvasJC::Corner::TopRight, c.topRight) << c.what;
        EXPECT_EQ(covered(), 0) << c.what;
        // Row 9's clues read left to right in the row strip, whichever way it runs.
        std::vector<std::pair<float, std::string>> shown;
        for (const auto& slot : canvas->getAngleSquares(true)) {
            if (slot.label->isVisible()) {
                shown.emplace_back(slot.label->getPosition().x, slot.label->getString());
            }
        }
        std::sort(shown.begin(), shown.end());
        const NumLine& row = page().getNumLine(true, 9);
        ASSERT_EQ(shown.size(), row.dots.size()) << c.what;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].second, std::to_string(row.dots[row.dots.size() - 1 - i].count))
                << c.what << " slot " << i;
        }
    }
}

// The first time the panel shows, a note beside it tells what it is, for a while; never again.
TEST_F(CornerHint, ExplainedTheFirstTimeItShows) {
    loadPages({pageXml({"1100", "0011"}, 2, kTwo)});
    for (int time = 0; time < 2; ++time) {
        openScreen();
        DrawNode* panel = hud->getCustomDrawNode();
        stroke({1, 1}, {1, 1});
        director->step(0);
        ASSERT_TRUE(panel->isVisible());
        Node* tip = panel->getChildByTag(ZUBCanvasJC::kCornerTipTag);
        EXPECT_EQ(tip != nullptr, time == 0) << "showing " << time;
        if (tip != nullptr) {
            const auto* label = dynamic_cast<Label*>(tip->getChildren().front().get());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString().rfind(ZUBCanvasJC::kCornerTip, 0), 0u);
            const Rect r = inWindow(tip);
            EXPECT_TRUE(r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= 480 && r.maxY() <= 800);
            director->step(ZUBCanvasJC::kCornerTipSeconds + 0.1f);
            EXPECT_EQ(panel->getChildByTag(ZUBCanvasJC::kCornerTipTag), nullptr);
        }
        EXPECT_TRUE(JCOptions::instance().is(OptionKeys::kCornerHintShown));
    }
}

TEST_F(CornerHint, OffWithIsPods) {
    JCOptions::instance().setInt(OptionKeys::kIsPods, 0);
    loadPages({pageXml({"1100", "0011"}, 2, kTwo)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({0, 0}, {0, 0});
    director->step(0);
    EXPECT_FALSE(hud->getCustomDrawNode()->isVisible());
}

TEST_F(CornerHint, SlotGeometry) {
    loadPages({pageXml({"1100", "0011"}, 2, kTwo)});
    openScreen();
    const float p = 24, f = 4;
    EXPECT_EQ(canvas->slotOrigin(0, 0), Vec2(480 - (p + 1) - f, 800 - f));
    EXPECT_EQ(canvas->slotOrigin(3, 0), Vec2(480 - 4 * (p + 1) - 2 * f, 800 - f));
    EXPECT_EQ(canvas->slotOrigin(0, 3), Vec2(480 - (p + 1) - f, 800 - 3 * (p + 1) - 2 * f));
}

// A drag step down a column changes the cursor's row and the new cell: the frame redraws those
// rows, not the cursor's column, which stayed where it was.
TEST_F(NonogramCanvas, ADragStepDownAColumnRedrawsTheRowsNotTheColumn) {
    loadPages({pageXml(std::vector<std::string>(10, "10000"), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    const Size win = director->getWinSizeInPixels();
    CairoRenderer renderer(static_cast<int>(win.width), static_cast<int>(win.height));
    const Vec2 a = cellPoint(0, 0), b = cellPoint(0, 1);
    director->touchesBegan({touchAt(a, a)});
    director->step(1.f / 30);
    renderer.renderFrame(*director);
    director->touchesMoved({touchAt(b, a)});
    director->step(1.f / 30);
    const float cell = canvas->cellSize();
    float tallest = 0;
    for (const Rect& r : renderer.renderFrame(*director)) {
        tallest = std::max(tallest, r.size.height);
    }
    EXPECT_GT(tallest, cell);
    EXPECT_LT(tallest, 3 * cell + 4);  // two rows and the regions' margins, not ten
    director->touchesEnded({touchAt(b, b)});
    director->step(1.f / 30);
    EXPECT_EQ(rowText(0), "1....");
    EXPECT_EQ(rowText(1), "1....");
}

}  // namespace
