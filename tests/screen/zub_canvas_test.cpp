#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "canvas_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/base/json_writer.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/check_box.h"
#include "settings/jc_options.h"

namespace {

// A 10 x 8 black-and-white page: row 0 is filled from column 2 to 5, the rest is empty.
std::vector<std::string> smallPage() {
    std::vector<std::string> rows(8, "0000000000");
    rows[0] = "0011110000";
    return rows;
}
const char* kBW = "16777215-0";
const char* kThree = "16777215-255-65280-16711680";

using CanvasLayout = CanvasTest;

TEST_F(CanvasLayout, ButtonPositions) {
    const struct {
        bool bottom;
        int colours;
        std::vector<int> tags;
    } cases[] = {
        {false, 3, {6001, 6002, 6003, 6004, 6999, 7001, 7002, 7003}},
        {true, 3, {6001, 6002, 6003, 6004, 6999, 7001, 7002, 7003}},
        {false, 1, {6001, 6002, 6003, 6004, 6999, 7001}},
    };
    for (const auto& c : cases) {
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
        JCOptions::instance().setInt(OptionKeys::kBottomButtons, c.bottom ? 1 : 0);
        std::vector<std::string> rows(4, "0123");
        loadPages({pageXml(rows, c.colours, c.colours == 3 ? kThree : kBW)});
        openScreen();
        for (size_t i = 0; i < c.tags.size(); ++i) {
            Node* b = hud->getChildByTag(c.tags[i]);
            ASSERT_NE(b, nullptr) << c.tags[i];
            const float along = 32 + 64 * static_cast<float>(i);
            EXPECT_EQ(b->getPosition(), c.bottom ? Vec2(along, 32) : Vec2(32, along))
                << "tag " << c.tags[i] << " bottom " << c.bottom;
        }
        EXPECT_EQ(hud->getChildByTag(7000 + c.colours + 1), nullptr);
        EXPECT_NE(hud->getChildByTag(ZUBCanvasHudLayer::kArrowBottomRight), nullptr);
        EXPECT_EQ(hud->getChildByTag(ZUBCanvasHudLayer::kArrowBottomRight)->getPosition(),
                  Vec2(480 - 32, 32));
        EXPECT_EQ(hud->getChildByTag(ZUBCanvasHudLayer::kArrowTopLeft)->getPosition(),
                  Vec2(32, 800 - 32));
    }
}

// Every canvas lays its page out and draws with its page's colours: the canvas of a page
// opened again fits as the first did, and a canvas made beside it for a colour page changes
// neither its colours nor its cell size.
TEST_F(CanvasLayout, EachCanvasKeepsItsOwnLayoutAndColours) {
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    loadPages({pageXml(smallPage(), 1, kBW), pageXml({"0123", "3210"}, 3, kThree)});
    openScreen();
    const float first = canvas->getScale();
    const Vec2 at = canvas->getPosition();
    const Color4F black = canvas->cellFill(1);
    openScreen();
    EXPECT_TRUE(canvas->atFirstLayout());
    EXPECT_FLOAT_EQ(canvas->getScale(), first);
    EXPECT_EQ(canvas->getPosition(), at);

    JCData colourPage = issue().pages[1];
    ZUBCanvasJC beside(&colourPage, game().options());
    EXPECT_NE(beside.cellFill(1), black);
    EXPECT_EQ(canvas->cellFill(1), black);
    EXPECT_FLOAT_EQ(beside.drawing()._scale, 0);  // not laid out yet
    EXPECT_FLOAT_EQ(canvas->drawing()._scale, 32);
    ScreenFactories::showMainScreen();
}

TEST_F(CanvasLayout, FirstLayoutFitsBesideTheButtons) {
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    EXPECT_FLOAT_EQ(canvas->drawing()._scale, 32);
    // Grid, clue areas (dx 1, dy 1) and the ruler bands fit the 416 x 800 beside the buttons,
    // a quarter button (16) in from its edges.
    const Rect box = canvas->getBoundingBox();
    const Vec2 a = canvas->convertToWorldSpace(box.origin);
    const Vec2 b = canvas->convertToWorldSpace(Vec2(box.maxX(), box.maxY()));
    EXPECT_NEAR(a.x, 64 + 16, 0.5);
    EXPECT_NEAR(b.x, 480 - 16, 0.5);
    EXPECT_GE(a.y, 16);
    EXPECT_LE(b.y, 800 - 16);
    EXPECT_NEAR((a.y + b.y) / 2, 400, 0.5);
    EXPECT_EQ(canvas->getDrawValue(), ZUBCanvas::kNoTool);
}

// A node's own drawing in window pixels (y up).
Rect windowRect(const Node* n) {
    const Rect r = n->contentBounds();
    const Vec2 p = n->convertToWorldSpace(r.origin);
    const Vec2 q = n->convertToWorldSpace(Vec2(r.maxX(), r.maxY()));
    return Rect(std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y));
}
std::string text(const Rect& r) {
    return std::to_string(r.minX()) + "," + std::to_string(r.minY()) + " to " +
           std::to_string(r.maxX()) + "," + std::to_string(r.maxY());
}

TEST_F(CanvasLayout, ArrowsCornerHintAndPageLieInsideTheWindow) {
    // Rows 1 to 3 alternate filled and empty cells (dx: half the width), column 0 also has
    // cells in rows 0 and 5 (dy 2); the cursor cell (2, 0) has fewer clues than both, so that
    // the corner hint's strips are shorter than at their longest.
    auto pairs = [](size_t width) {
        std::string row, first = "1" + std::string(width - 1, '0');
        for (size_t x = 0; x < width; ++x) {
            row += x % 2 == 0 ? '1' : '0';
        }
        return std::vector<std::string>{first, row, row, row, std::string(width, '0'), first};
    };
    const struct {
        float w, h;
        int button;
        bool bottom;
        size_t width;
        int32_t pods;  // the corner hint's cell size
    } cases[] = {
        {540, 960, 48, false, 8, 24},    {540, 960, 48, true, 8, 24},
        {1080, 1920, 64, false, 8, 24},  // the settings' size: a large window alone keeps it
        {1080, 1920, 64, true, 8, 24},   {1080, 1920, 128, false, 8, 48},  // doubled
        {540, 960, 48, false, 40, 19},  // 20 clues a row: smaller cells, the arrow left free
        {1080, 1920, 64, false, 40, 24}, {540, 960, 128, false, 8, 48},
        {540, 960, 128, false, 40, 15},  // doubled, then shrunk to fit
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.w)) + " B " +
                                 std::to_string(c.button) + (c.bottom ? " below" : " left") +
                                 " width " + std::to_string(c.width);
        director->setWinSizeInPixels(Size(c.w, c.h));
        JCOptions::instance().setInt(OptionKeys::kButtonSize, c.button);
        JCOptions::instance().setInt(OptionKeys::kBottomButtons, c.bottom ? 1 : 0);
        loadPages({pageXml(pairs(c.width), 1, kBW)});
        openScreen();
        const Rect win(0, 0, c.w, c.h);
        auto inside = [&](const Rect& r) {
            return r.minX() >= win.minX() && r.minY() >= win.minY() && r.maxX() <= win.maxX() &&
                   r.maxY() <= win.maxY();
        };
        for (int tag : {ZUBCanvasHudLayer::kArrowBottomRight, ZUBCanvasHudLayer::kArrowTopLeft}) {
            Node* arrow = hud->getChildByTag(tag);
            ASSERT_NE(arrow, nullptr) << what;
            for (const auto& sprite : arrow->getChildren()) {
                const Rect r = windowRect(sprite.get());
                EXPECT_TRUE(inside(r)) << what << " arrow " << tag << ": " << text(r);
                EXPECT_NEAR(r.size.width, c.button, 0.5) << what << " arrow " << tag;
            }
        }
        stroke({2, 0}, {2, 0});
        director->step(0);
        DrawNode* panel = hud->getCustomDrawNode();
        ASSERT_TRUE(panel->isVisible()) << what;
        EXPECT_EQ(canvas->getPodsM(), c.pods) << what;
        for (const auto& part : panel->getChildren()) {
            if (part->isVisible() && dynamic_cast<DrawNode*>(part.get()) != nullptr) {
                const Rect r = windowRect(part.get());
                EXPECT_TRUE(inside(r)) << what << " corner hint: " << text(r);
                // Clear of the top-left arrow's square.
                EXPECT_GE(r.minX(), c.button) << what << " corner hint: " << text(r);
            }
        }
        // The whole page with its clue areas keeps a quarter button from the window's edges and
        // from the buttons, however small its cells come out.
        const Rect box = canvas->getBoundingBox();
        const Vec2 a = canvas->convertToWorldSpace(box.origin);
        const Vec2 b = canvas->convertToWorldSpace(Vec2(box.maxX(), box.maxY()));
        const float m = static_cast<float>(c.button) / 4 - 0.5f;
        EXPECT_GE(a.x, (c.bottom ? 0 : c.button) + m) << what;
        EXPECT_GE(a.y, (c.bottom ? c.button : 0) + m) << what;
        EXPECT_LE(b.x, c.w - m) << what;
        EXPECT_LE(b.y, c.h - m) << what;
    }
}

// After a window change (width, height or both) the puzzle screen is what one opened at the
// new size shows: the background covers the window, the page is fitted again, the corner hint
// sits in the new corner and the arrows and buttons lie inside.
TEST_F(CanvasLayout, WindowChangeLaysTheScreenOutAsAtFirst) {
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    struct Look {
        Vec2 position;
        float scale = 0;
        Vec2 rowStrip;
        int32_t pods = 0;
    };
    auto open = [&](Size win) {
        director->setWinSizeInPixels(win);
        loadPages({pageXml(smallPage(), 1, kBW)});
        openScreen();
    };
    auto look = [&] {
        return Look{canvas->getPosition(), canvas->getScale(), canvas->getRowStrip()->getPosition(),
                    canvas->getPodsM()};
    };
    const Size sizes[] = {{1080, 1920}, {700, 1100}, {540, 700}, {1080, 960}, {960, 540}};
    for (const Size to : sizes) {
        const std::string what = std::to_string(static_cast<int>(to.width)) + "x" +
                                 std::to_string(static_cast<int>(to.height));
        open(to);
        const Look fresh = look();
        open(Size(540, 960));
        director->setWinSizeInPixels(to);
        director->step(0);
        const Look now = look();
        EXPECT_NEAR(now.scale, fresh.scale, 1e-5) << what;
        EXPECT_NEAR(now.position.x, fresh.position.x, 0.01) << what;
        EXPECT_NEAR(now.position.y, fresh.position.y, 0.01) << what;
        EXPECT_EQ(now.rowStrip, fresh.rowStrip) << what;
        EXPECT_EQ(now.pods, fresh.pods) << what;

        for (const auto& child : hud->getParent()->getChildren()) {
            if (auto* background = dynamic_cast<LayerGradient*>(child.get())) {
                const Rect r = windowRect(background);
                EXPECT_TRUE(r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= to.width &&
                            r.maxY() >= to.height)
                    << what << " background " << text(r);
            }
        }
        for (const auto& child : hud->getChildren()) {
            const int tag = child->getTag();
            if (tag < ZUBCanvasHudLayer::kUndo || tag > ZUBCanvasHudLayer::kArrowTopLeft) {
                continue;
            }
            // Buttons and arrows are placed by their centres.
            const Vec2 c = child->getPosition();
            EXPECT_TRUE(c.x - 24 >= 0 && c.y - 24 >= 0 && c.x + 24 <= to.width &&
                        c.y + 24 <= to.height)
                << what << " tag " << tag << " at " << c.x << "," << c.y;
        }
    }
}

// A page the user zoomed or moved keeps its zoom (within the new window's limits) and the cell
// in the middle of the window across a window change; the rest of the screen is laid out anew.
TEST_F(CanvasLayout, WindowChangeKeepsTheUsersZoom) {
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    const struct {
        Size from, to;
        float zoom;  // the user's zoom before the change, times the first layout's
        bool kept;   // the scale stays as it was
    } cases[] = {
        {{540, 960}, {700, 1100}, 2, true},   {{540, 960}, {1080, 1920}, 3, true},
        {{540, 960}, {960, 540}, 3, true},    {{1080, 1920}, {540, 960}, 6, false},
        {{540, 960}, {540, 700}, 1.5f, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.from.width)) + " to " +
                                 std::to_string(static_cast<int>(c.to.width)) + "x" +
                                 std::to_string(static_cast<int>(c.to.height));
        director->setWinSizeInPixels(c.to);
        loadPages({pageXml(std::vector<std::string>(30, std::string(30, '0')), 1, kBW)});
        openScreen();
        const Vec2 freshStrip = canvas->getRowStrip()->getPosition();

        director->setWinSizeInPixels(c.from);
        loadPages({pageXml(std::vector<std::string>(30, std::string(30, '0')), 1, kBW)});
        openScreen();
        canvas->zoomAbout(cellPoint(12, 9), c.zoom);
        const float k = canvas->getScale();
        const ZUB::IntPoint middle = canvas->cellAt(Vec2(c.from.width / 2, c.from.height / 2));
        EXPECT_FALSE(canvas->atFirstLayout()) << what;
        director->setWinSizeInPixels(c.to);
        director->step(0);
        const auto [lo, hi] = canvas->zoomLimits();
        EXPECT_NEAR(canvas->getScale(), std::clamp(k, lo, hi), 1e-5) << what;
        EXPECT_EQ(std::fabs(canvas->getScale() - k) < 1e-5f, c.kept) << what;
        EXPECT_EQ(canvas->cellAt(Vec2(c.to.width / 2, c.to.height / 2)), middle) << what;
        EXPECT_EQ(canvas->getRowStrip()->getPosition(), freshStrip) << what;
        for (const auto& child : hud->getChildren()) {
            const int tag = child->getTag();
            if (tag >= ZUBCanvasHudLayer::kUndo && tag <= ZUBCanvasHudLayer::kArrowTopLeft) {
                const Vec2 p = child->getPosition();
                EXPECT_TRUE(p.x >= 24 && p.y >= 24 && p.x <= c.to.width - 24 &&
                            p.y <= c.to.height - 24)
                    << what << " tag " << tag;
            }
        }
        // A second change keeps the view again; the first layout comes back only on demand.
        director->setWinSizeInPixels(c.from);
        director->step(0);
        EXPECT_EQ(canvas->cellAt(Vec2(c.from.width / 2, c.from.height / 2)), middle) << what;
        EXPECT_FALSE(canvas->atFirstLayout()) << what;
    }
}

// A point left of or above the grid lies in a clue column or row, not in the grid.
TEST_F(CanvasLayout, TouchToCellRoundsDown) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    const struct {
        float x, y;
        ZUB::IntPoint cell;
    } cases[] = {{0.5f, 0.5f, {0, 0}},    {-0.25f, 0.5f, {-1, 0}},
                 {0.5f, -0.25f, {0, -1}}, {-1.5f, 0.5f, {-2, 0}},
                 {9.5f, 7.5f, {9, 7}},    {3.2f, 2.9f, {3, 2}},
                 {10.25f, 0.5f, {10, 0}}, {1e9f, -1e9f, {1000000, -1000000}}};
    for (const auto& c : cases) {
        const float s = canvas->drawing()._scale;
        const Vec2 w = canvas->convertToWorldSpace(Vec2(c.x * s, -c.y * s));
        EXPECT_EQ(canvas->cellAt(w), c.cell) << c.x << "," << c.y;
    }
    // A tap a quarter cell left of the first column, or above the first row, fills nothing.
    canvas->setDrawValue(1);
    for (const Vec2 at : {Vec2(-0.75f, 3), Vec2(4, -0.75f)}) {
        const Vec2 p = cellPoint(at.x, at.y);
        director->touchesBegan({touchAt(p, p)});
        director->touchesEnded({touchAt(p, p)});
    }
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(rowText(y), "..........") << y;
    }
}

using CanvasStroke = CanvasTest;

TEST_F(CanvasStroke, StraightenedRuns) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    const struct {
        Vec2 from, to;
        ZUB::IntPoint end;
    } cases[] = {{{2, 5}, {6, 7}, {6, 5}}, {{2, 5}, {4, 7}, {2, 7}}, {{2, 5}, {4, 3}, {2, 3}}};
    canvas->setDrawValue(1);
    for (const auto& c : cases) {
        stroke(c.from, c.to, false);
        EXPECT_EQ(canvas->getDragCur(), c.end);
        director->touchesCancelled({touchAt(cellPoint(c.to.x, c.to.y), Vec2())});
    }
}

TEST_F(CanvasStroke, PaintEraseCrossAndNoTool) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    stroke({0, 3}, {4, 3});  // no tool: nothing changes
    EXPECT_EQ(rowText(3), "..........");
    canvas->setDrawValue(1);
    stroke({0, 3}, {4, 4});
    EXPECT_EQ(rowText(3), "11111.....");
    stroke({1, 3}, {2, 3});  // starts on colour 1: erases, and colour 1 stays the tool
    EXPECT_EQ(rowText(3), "1..11.....");
    EXPECT_EQ(canvas->getDrawValue(), 1);
    canvas->setDrawValue(-1);
    stroke({6, 3}, {8, 3});
    EXPECT_EQ(rowText(3), "1..11.xxx.");
    stroke({-3, 3}, {2, 3});  // begins outside the grid: nothing
    EXPECT_EQ(rowText(3), "1..11.xxx.");
    EXPECT_EQ(canvas->getDragStart(), ZUB::IntPoint());
}

// The mouse's strokes are states of the one stroke: cut off (cancelled) each leaves no state
// behind, the right button's cross gives the tool back, and the next stroke paints as usual.
// The mouse's left button with no tool chooses the first colour; a finger does not; a run of
// the keys is applied, as one step, before a touch.
TEST_F(CanvasStroke, MouseAndKeyStrokesShareOneCancelPathAndTheFirstClickFills) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    auto mouse = [&](Vec2 cell, PointerButton button, unsigned mods = kModNone) {
        Touch t = touchAt(cellPoint(cell.x, cell.y), cellPoint(cell.x, cell.y));
        t.button = button;
        t.mouse = true;
        t.mods = mods;
        return t;
    };
    struct Cut {
        const char* name;
        PointerButton button;
        unsigned mods;
    };
    for (const Cut& c : {Cut{"cross", PointerButton::Right, kModNone},
                         Cut{"middle", PointerButton::Middle, kModNone},
                         Cut{"space", PointerButton::Left, kModSpace}}) {
        canvas->setDrawValue(1);
        director->touchesBegan({mouse({0, 2}, c.button, c.mods)});
        director->touchesMoved({mouse({3, 2}, c.button, c.mods)});
        director->touchesCancelled({mouse({3, 2}, c.button, c.mods)});
        EXPECT_EQ(rowText(2), "..........") << c.name;
        EXPECT_EQ(canvas->getDrawValue(), 1) << c.name;
        stroke({0, 4}, {1, 4});
        EXPECT_EQ(rowText(4), "11........") << c.name;
        canvas->undo();
    }

    hud->onToggle(ZUBCanvasHudLayer::kColor + 1, false);
    ASSERT_EQ(canvas->getDrawValue(), ZUBCanvas::kNoTool);
    stroke({0, 5}, {2, 5});  // a finger: nothing
    EXPECT_EQ(rowText(5), "..........");
    director->touchesBegan({mouse({0, 5}, PointerButton::Left)});
    director->touchesEnded({mouse({0, 5}, PointerButton::Left)});
    EXPECT_EQ(rowText(5), "1.........");
    EXPECT_EQ(canvas->getDrawValue(), 1);

    canvas->moveCursor(0, 1, false);  // from (0, 5), where the click left the cursor
    EXPECT_EQ(canvas->getDragCur(), ZUB::IntPoint(0, 6));
    canvas->moveCursor(2, 0, true);
    EXPECT_TRUE(canvas->isKeyStrokeRunning());
    stroke({5, 1}, {5, 1});
    EXPECT_EQ(rowText(6), "111.......");
    EXPECT_EQ(rowText(1), ".....1....");
    canvas->undo();
    canvas->undo();
    EXPECT_EQ(rowText(6), "..........");
}

// The success is told once a solve, with its time, and the picture then shows clean until a
// touch brings the marks back; the error is told once a canvas.
TEST_F(CanvasStroke, CompletionMessages) {
    const std::string solved = "Решено без ошибок\nВремя: 0:00";
    const std::string wrong = "Ошибка в решении!";
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({2, 0}, {4, 0});
    EXPECT_TRUE(messages.empty()) << "unfinished";
    canvas->setDrawValue(-1);
    stroke({0, 0}, {0, 0});  // a cross the finished picture hides
    canvas->setDrawValue(1);
    stroke({5, 0}, {5, 0});
    ASSERT_EQ(messages, std::vector<std::string>{solved});
    EXPECT_TRUE(canvas->isCleanPicture());
    EXPECT_EQ(canvas->crossesDrawn(), 0);
    stroke({9, 7}, {9, 7});  // brings the marks back, paints nothing
    EXPECT_FALSE(canvas->isCleanPicture());
    EXPECT_EQ(canvas->crossesDrawn(), 1);
    EXPECT_EQ(rowText(7), "..........");
    stroke({9, 7}, {9, 7});  // a wrong colour
    stroke({9, 6}, {9, 6});
    EXPECT_EQ(messages, (std::vector<std::string>{solved, wrong}));  // the error once
    stroke({9, 7}, {9, 7});                                          // erased
    stroke({9, 6}, {9, 6});
    EXPECT_EQ(messages, (std::vector<std::string>{solved, wrong, solved})) << "a new solve";
    EXPECT_TRUE(canvas->isCleanPicture());
    stroke({9, 7}, {9, 7});  // the marks back
    // A cross on a cell the answer fills is an error, never a success.
    canvas->setDrawValue(-1);
    stroke({3, 0}, {3, 0});
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(canvas->isCleanPicture());
}

TEST_F(CanvasStroke, CrossOnAFilledAnswerCellIsNotSolved) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({2, 0}, {4, 0});
    canvas->setDrawValue(-1);
    stroke({5, 0}, {5, 0});
    EXPECT_EQ(messages, std::vector<std::string>{"Ошибка в решении!"});
}

TEST_F(CanvasStroke, UndoRedoClearByButtons) {
    loadPages({pageXml(smallPage(), 1, kBW, "", true)});
    openScreen();
    const std::string initial = rowText(0);  // with the dots of the first hint run
    const size_t history = page().solution.undoStack.size();
    canvas->setDrawValue(1);
    stroke({2, 0}, {5, 0});  // completes row 0: the hints cross out its other cells
    EXPECT_EQ(rowText(0), "xx1111xxxx");
    EXPECT_EQ(page().solution.undoStack.size(), history + 1) << "stroke and hints: one step";
    hud->onClick(ZUBCanvasHudLayer::kUndo);
    EXPECT_EQ(rowText(0), initial);
    hud->onClick(ZUBCanvasHudLayer::kRedo);
    EXPECT_EQ(rowText(0), "xx1111xxxx");
    hud->onClick(ZUBCanvasHudLayer::kClear);  // redo, clear: a single tap
    EXPECT_EQ(rowText(0), "xx1111xxxx");
    hud->onClick(ZUBCanvasHudLayer::kClear);  // clear, clear: a double tap
    EXPECT_EQ(rowText(0), "..........");
    hud->onClick(ZUBCanvasHudLayer::kUndo);
    EXPECT_EQ(rowText(0), "xx1111xxxx");
    hud->onClick(ZUBCanvasHudLayer::kClear);  // clear, undo, clear: no
    EXPECT_EQ(rowText(0), "xx1111xxxx");
}

// The last tap outlives its screen: clear, a new puzzle screen, clear is a double tap. A fresh
// memory holds no tap.
TEST_F(CanvasStroke, DoubleTapSpansPuzzleScreens) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({2, 0}, {4, 0});
    hud->onClick(ZUBCanvasHudLayer::kClear);
    EXPECT_EQ(rowText(0), "..111.....");
    openScreen();
    hud->onClick(ZUBCanvasHudLayer::kClear);
    EXPECT_EQ(rowText(0), "..........");

    canvas->setDrawValue(1);
    stroke({2, 0}, {4, 0});
    taps = ZUBCanvasHudLayer::TapMemory();
    openScreen();
    hud->onClick(ZUBCanvasHudLayer::kClear);
    EXPECT_EQ(rowText(0), "..111.....");
    ScreenFactories::showMainScreen();
}

TEST_F(CanvasStroke, TogglesSelectOneTool) {
    loadPages({pageXml({"0123"}, 3, kThree)});
    openScreen();
    auto box = [&](int tag) { return static_cast<CheckBox*>(hud->getChildByTag(tag)); };
    box(6999)->setSelected(true);
    hud->onToggle(6999, true);
    EXPECT_EQ(canvas->getDrawValue(), -1);
    box(7002)->setSelected(true);
    hud->onToggle(7002, true);
    EXPECT_EQ(canvas->getDrawValue(), 2);
    EXPECT_FALSE(box(6999)->isSelected());
    box(7002)->setSelected(false);
    hud->onToggle(7002, false);
    EXPECT_EQ(canvas->getDrawValue(), -2);
}

TEST_F(CanvasStroke, SetScaleRedrawsOnlyPastOneFifth) {
    struct Counting : ZUBCanvasJC {
        using ZUBCanvasJC::ZUBCanvasJC;
        int pictures = 0;
        void updatePicture() override {
            ++pictures;
            ZUBCanvasJC::updatePicture();
        }
    };
    loadPages({pageXml(smallPage(), 1, kBW)});
    Counting c(game().page(), game().options());
    c.setScale(1.0f, true);
    EXPECT_EQ(c.pictures, 1);
    c.setScale(1.15f, true);
    EXPECT_EQ(c.pictures, 1);
    c.setScale(1.25f, true);
    EXPECT_EQ(c.pictures, 2);
    c.setScale(3.0f, false);
    EXPECT_EQ(c.pictures, 2);
    EXPECT_FLOAT_EQ(c.getScale(), 3.0f);
}

TEST_F(CanvasStroke, PinchKeepsTheCellUnderTheFingers) {
    // Tall enough to stay larger than the window both ways once zoomed: nothing pulls back.
    loadPages({pageXml(std::vector<std::string>(30, "0000000000"), 1, kBW)});
    openScreen();
    const Vec2 m = cellPoint(6, 5);
    auto pair = [&](float d) {
        return Touches{touchAt(m - Vec2(d / 2, 0), m, 0), touchAt(m + Vec2(d / 2, 0), m, 1)};
    };
    const float k = canvas->getScale();
    // One step: the page at once larger than the window both ways, so that nothing pulls it
    // back.
    director->touchesBegan(pair(100));
    director->touchesMoved(pair(200));
    director->touchesEnded(pair(200));
    EXPECT_NEAR(canvas->getScale(), 2 * k, 1e-4);
    EXPECT_EQ(canvas->cellAt(m), ZUB::IntPoint(6, 5))
        << m.x << "," << m.y << " pos " << canvas->getPosition().x << "," << canvas->getPosition().y
        << " k " << k;
    EXPECT_EQ(rowText(5), "..........") << "a pinch draws nothing";
}

// A finger held in the bottom edge zone while painting scrolls the page a row at a time, paced
// by the frames: the wall clock set back an hour meanwhile does not pause it.
TEST_F(CanvasStroke, EdgeScrollKeepsItsPaceWhenTheWallClockIsSetBack) {
    Environment::current().clock.setVirtual(1700000000LL * 1000000);
    loadPages({pageXml(std::vector<std::string>(60, "0000000000"), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    canvas->setScale(2, true);  // the page runs on past the window's bottom
    const Vec2 from = cellPoint(1, 3);
    const Vec2 edge(from.x, 10);
    director->touchesBegan({touchAt(from, from)});
    director->touchesMoved({touchAt(edge, from)});
    int steps = 0;
    float y = canvas->getPosition().y;
    // Two seconds of frames of 1/20 s, the clocks going on as the headless runner moves them.
    for (int i = 0; i < 40; ++i) {
        Environment::current().clock.advance(50000);
        director->step(0.05f);
        if (i == 10) {
            Environment::current().clock.setVirtual(PlatformClock::micros() - 3600LL * 1000000);
        }
        director->touchesMoved({touchAt(edge, edge)});
        steps += canvas->getPosition().y != y ? 1 : 0;
        y = canvas->getPosition().y;
    }
    director->touchesEnded({touchAt(edge, edge)});
    // A row every 150 ms: the first step at 0.1 s past the one on entering the zone.
    EXPECT_EQ(steps, 13);
}

TEST_F(CanvasStroke, AutosaveEveryTwentySeconds) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    JCNumber& number = issue();
    number.path = dataDir + "/1-1-5.znum";
    number.setSolutionExtension("zjs");
    openScreen();
    canvas->setDrawValue(1);
    stroke({0, 3}, {0, 3});
    for (int i = 0; i < 19; ++i) {
        director->step(1);
    }
    EXPECT_FALSE(std::filesystem::exists(number.solutionPath));
    director->step(1.1f);
    EXPECT_TRUE(std::filesystem::exists(number.solutionPath));
}

TEST_F(CanvasStroke, DescribesItsGrid) {
    loadPages({pageXml(smallPage(), 1, kBW)});
    openScreen();
    JsonWriter out;
    out.beginObject();
    canvas->describe(out);
    out.endObject();
    const Vec2 g = canvas->gridOrigin();
    EXPECT_NEAR(g.x, canvas->convertToWorldSpace(Vec2()).x, 1e-3);
    EXPECT_NEAR(g.y, 800 - canvas->convertToWorldSpace(Vec2()).y, 1e-3);
    EXPECT_NEAR(canvas->cellSize(), 32 * canvas->getScale(), 1e-3);
    EXPECT_NE(out.text().find("\"page\":1,"), std::string::npos) << out.text();
    EXPECT_NE(out.text().find("\"drawValue\":-2"), std::string::npos) << out.text();
}

}  // namespace
