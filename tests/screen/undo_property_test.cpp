// Every move on every kind of canvas is one undo step that undo takes back exactly: random
// strokes of every button and random keys, then undo back to the start and redo to the end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "settings/jc_options.h"

namespace {

// The page as the user sees it: every cell, every clue mark and the committed paths.
std::string pageState(const JCData& page) {
    std::string s;
    for (uint64_t y = 0; y < page.height; ++y) {
        for (uint64_t x = 0; x < page.width; ++x) {
            s += std::to_string(page.getField(x, y)) + ",";
        }
        s += "/";
    }
    for (uint64_t x = 0; x < page.width; ++x) {
        for (const auto& dot : page.getNumLine(false, x).dots) {
            s += dot.marked ? 'm' : '-';
        }
    }
    for (uint64_t y = 0; y < page.height; ++y) {
        for (const auto& dot : page.getNumLine(true, y).dots) {
            s += dot.marked ? 'm' : '-';
        }
    }
    for (const PhilPath& path : page.solution.getPhilPathes()) {
        s += "|";
        for (const wxPoint& p : path) {
            s += std::to_string(p.x) + ":" + std::to_string(p.y) + " ";
        }
    }
    return s;
}

class UndoProperty : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        director->setWinSizeInPixels(Size(540, 960));
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
        JCOptions::instance().setInt(OptionKeys::kOpt, 3);
    }
    ZUBCanvas* shown() const { return hud->getCanvas(); }
    Vec2 at(int x, int y) const {
        const float s = shown()->drawing()._scale;
        return shown()->convertToWorldSpace(Vec2((x + 0.5f) * s, -(y + 0.5f) * s));
    }
    static void key(char ch, unsigned mods = kModNone) {
        KeyEvent e;
        e.code = KeyCode::Char;
        e.ch = ch;
        e.mods = mods;
        Director::getInstance()->keyPressed(e);
    }
    // A drag of `button` through the cells, one move per cell.
    void drag(const std::vector<std::pair<int, int>>& cells, PointerButton button) {
        Vec2 last = at(cells.front().first, cells.front().second);
        Touch t = touchAt(last, last);
        t.button = button;
        director->touchesBegan({t});
        for (size_t i = 1; i < cells.size(); ++i) {
            const Vec2 p = at(cells[i].first, cells[i].second);
            t = touchAt(p, last);
            t.button = button;
            director->touchesMoved({t});
            last = p;
        }
        t = touchAt(last, last);
        t.button = button;
        director->touchesEnded({t});
        director->step(1.f / 30);
    }

    using Cells = std::vector<std::pair<int, int>>;
    // `steps` random moves: strokes of the left, right and middle buttons between random
    // cells (through the cells between, in an L) or along one of `strokes` (and then clear
    // too), tool keys, pencil marks, undo and redo. Every move that changes the page must be one
    // step: each undo brings back the page as it was before the last such move, each redo as it was
    // after. Returns the number of steps that undo can take back; `moves` counts the moves that
    // changed the page.
    size_t playRandomly(unsigned seed, int steps, const std::string& toolKeys,
                        const std::vector<Cells>& strokes, int& moves) {
        std::mt19937 random(seed);
        const int w = static_cast<int>(page().width), h = static_cast<int>(page().height);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<std::string> before, after;  // the expected undo and redo
        std::string now = pageState(page());
        for (int i = 0; i < steps; ++i) {
            const int what = pick(strokes.empty() ? 10 : 13);
            if (what == 12) {
                // A double tap on clear: on a linked-number page one step like any other.
                hud->onClick(ZUBCanvasHudLayer::kClear);
                hud->onClick(ZUBCanvasHudLayer::kClear);
            } else if (what >= 10) {
                drag(strokes[static_cast<size_t>(pick(static_cast<int>(strokes.size())))],
                     PointerButton::Left);
            } else if (what < 7) {
                const int x0 = pick(w), y0 = pick(h), x1 = pick(w), y1 = pick(h);
                Cells cells{{x0, y0}};
                for (int y = y0; y != y1; y += y1 > y0 ? 1 : -1) {
                    cells.emplace_back(x0, y + (y1 > y0 ? 1 : -1));
                }
                for (int x = x0; x != x1; x += x1 > x0 ? 1 : -1) {
                    cells.emplace_back(x + (x1 > x0 ? 1 : -1), y1);
                }
                const PointerButton button = what < 4   ? PointerButton::Left
                                             : what < 6 ? PointerButton::Right
                                                        : PointerButton::Middle;
                drag(cells, button);
            } else if (what == 7) {
                key(toolKeys[static_cast<size_t>(pick(static_cast<int>(toolKeys.size())))]);
            } else {
                const bool undo = what == 8;
                key(undo ? 'z' : 'y', kModCtrl);
                std::vector<std::string>& from = undo ? before : after;
                std::vector<std::string>& to = undo ? after : before;
                if (!from.empty()) {
                    to.push_back(now);
                    now = from.back();
                    from.pop_back();
                }
                EXPECT_EQ(pageState(page()), now)
                    << "seed " << seed << ", move " << i << (undo ? ": undo" : ": redo");
                now = pageState(page());
                continue;
            }
            director->step(1.f / 30);
            const std::string changed = pageState(page());
            if (changed != now) {
                ++moves;
                before.push_back(now);
                after.clear();
                now = changed;
            }
        }
        return before.size();
    }

    // The moves of all runs that changed the page: the runs must have done something.
    int movesMade = 0;

    void checkUndoRedo(unsigned seed, const std::string& toolKeys,
                       const std::vector<Cells>& strokes = {}) {
        const std::string start = pageState(page());
        int moves = 0;
        size_t steps = playRandomly(seed, 80, toolKeys, strokes, moves);
        movesMade += moves;
        if (canvas != nullptr && canvas->isMarksMode()) {
            const std::string marksPending = pageState(page());
            key('p');  // the pending marks go to the page as one step
            steps += pageState(page()) != marksPending ? 1 : 0;
        }
        const std::string end = pageState(page());
        for (size_t i = 0; i < steps; ++i) {
            key('z', kModCtrl);
        }
        EXPECT_EQ(pageState(page()), start) << "seed " << seed << ", " << steps << " undos";
        for (size_t i = 0; i < steps; ++i) {
            key('y', kModCtrl);
        }
        EXPECT_EQ(pageState(page()), end) << "seed " << seed;
    }
};

// Two colours, with hints: strokes paint, cross (right button) and erase, and their hint runs
// belong to their step; pencil marks are applied as one step.
TEST_F(UndoProperty, NonogramStrokesAndKeys) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        loadPages({pageXml({"011210", "112211", "020020", "111111", "001100"}, 2, "16777215-0-255",
                           "", true)});
        openScreen();
        checkUndoRedo(seed, "12xp");
    }
    EXPECT_GT(movesMade, 60);
}

TEST_F(UndoProperty, X3StrokesAndKeys) {
    JCOptions::instance().setInt(OptionKeys::kCurType, 1);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        loadPages({pageXml({"011010", "111011", "010010", "111111", "001100"}, 1, "16777215-0")});
        openScreen();
        checkUndoRedo(seed, "1");
    }
    EXPECT_GT(movesMade, 60);
}

// Paths drawn by the left button, removed by a touch with the colour button, by the right
// button or by clear; each stroke and each clear is one step.
TEST_F(UndoProperty, LinkedNumberStrokesAndKeys) {
    const std::string phil =
        "<phil x=\"0\" y=\"0\" number=\"3\"/><phil x=\"2\" y=\"0\" number=\"3\"/>"
        "<phil x=\"0\" y=\"1\" number=\"2\"/><phil x=\"1\" y=\"1\" number=\"2\"/>"
        "<phil x=\"3\" y=\"0\" number=\"1\"/><phil x=\"0\" y=\"2\" number=\"4\"/>"
        "<phil x=\"3\" y=\"2\" number=\"4\"/><phil x=\"2\" y=\"1\" number=\"2\"/>"
        "<phil x=\"3\" y=\"1\" number=\"2\"/>";
    for (unsigned seed = 1; seed <= 8; ++seed) {
        loadPages({pageXml({"1111", "1111", "1111"}, 1, "16777215-0", phil)});
        openScreen();
        checkUndoRedo(seed, "1",
                      {{{0, 0}, {1, 0}, {2, 0}},
                       {{0, 1}, {1, 1}},
                       {{2, 1}, {3, 1}},
                       {{3, 0}},
                       {{0, 2}, {1, 2}, {2, 2}, {3, 2}}});
    }
    EXPECT_GT(movesMade, 80);
}

// The reported case: a 3-path, then a 2-path; the right button across the 3-path removes it,
// and undo brings the 3-path back, not the 2-path away.
TEST_F(UndoProperty, RightButtonRemovalIsUndoneFirst) {
    loadPages(
        {pageXml({"1111", "1111"}, 1, "16777215-0",
                 "<phil x=\"0\" y=\"0\" number=\"3\"/><phil x=\"2\" y=\"0\" number=\"3\"/>"
                 "<phil x=\"0\" y=\"1\" number=\"2\"/><phil x=\"1\" y=\"1\" number=\"2\"/>")});
    openScreen();
    drag({{0, 0}, {1, 0}, {2, 0}}, PointerButton::Left);
    drag({{0, 1}, {1, 1}}, PointerButton::Left);
    const std::string both = pageState(page());
    drag({{2, 1}, {2, 0}, {3, 0}}, PointerButton::Right);
    ASSERT_EQ(page().solution.getPhilPathes().size(), 1u);
    key('z', kModCtrl);
    EXPECT_EQ(pageState(page()), both);
    key('y', kModCtrl);
    EXPECT_EQ(page().solution.getPhilPathes(), (std::vector<PhilPath>{{{0, 1}, {1, 1}}}));
}

}  // namespace
