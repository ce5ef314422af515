#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/label.h"
#include "settings/jc_options.h"
#include "support/golden.h"

namespace {

// A heart on 9 x 7 cells.
std::vector<std::string> heart() {
    return {"011000110", "111101111", "111111111", "011111110",
            "001111100", "000111000", "000010000"};
}
const char* kBW = "16777215-0";

// The first node below `root` with that tag.
Node* findByTag(const Node& root, int tag) {
    for (const auto& c : root.getChildren()) {
        if (c->getTag() == tag) {
            return c.get();
        }
        if (Node* n = findByTag(*c, tag)) {
            return n;
        }
    }
    return nullptr;
}

using FinishedPicture = CanvasTest;

// The key C going down on the puzzle screen, as the window and the runner send it.
void pressC() {
    KeyEvent e;
    e.code = KeyCode::Char;
    e.ch = 'c';
    Director::getInstance()->keyPressed(e);
}

// Solved with crosses and hint dots on it, the page shows its picture alone; undo brings the
// marks back and takes back exactly the last stroke.
TEST_F(FinishedPicture, SolvedPageShowsCleanUntilUndo) {
    director->setWinSizeInPixels(Size(540, 960));
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    loadPages({pageXml(heart(), 1, kBW, "", true)});
    openScreen();
    canvas->setDrawValue(-1);
    stroke({0, 6}, {3, 6});
    canvas->setDrawValue(1);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (page().getIOField(x, y) > 0 && page().getField(x, y) <= 0) {
                stroke({static_cast<float>(x), static_cast<float>(y)},
                       {static_cast<float>(x), static_cast<float>(y)});
            }
        }
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Решено без ошибок\nВремя: ", 0), 0u) << messages[0];
    EXPECT_TRUE(canvas->isCleanPicture());
    EXPECT_EQ(canvas->crossesDrawn(), 0);
    director->getMessageOverlay().dismiss();
    director->step(0);
    EXPECT_FALSE(hud->getCustomDrawNode()->isVisible()) << "the corner hint goes with the marks";
    CairoRenderer renderer(540, 960);
    renderer.renderFrame(*director);
    EXPECT_TRUE(test_support::matchesGoldenPng("finished_picture_540x960", renderer));

    const std::string before = rowText(6);
    const size_t steps = page().solution.undoStack.size();
    hud->onClick(ZUBCanvasHudLayer::kUndo);
    EXPECT_FALSE(canvas->isCleanPicture());
    director->step(0);
    EXPECT_TRUE(hud->getCustomDrawNode()->isVisible()) << "and comes back with them";
    EXPECT_EQ(page().solution.undoStack.size(), steps - 1);
    EXPECT_GT(canvas->crossesDrawn(), 0);
    hud->onClick(ZUBCanvasHudLayer::kRedo);
    EXPECT_EQ(rowText(6), before);
    EXPECT_EQ(messages.size(), 1u);
}

// The check counts the filled cells the answer does not fill, shows them for two seconds and
// changes nothing; a page without hints has no check.
TEST_F(FinishedPicture, CheckOnDemand) {
    loadPages({pageXml(heart(), 1, kBW, "", true), pageXml(heart(), 1, kBW)});
    openScreen();
    canvas->setDrawValue(1);
    stroke({0, 0}, {0, 0});
    stroke({1, 0}, {1, 0});  // right
    stroke({0, 6}, {2, 6});  // three wrong
    const std::string cells = rowText(0) + rowText(6);
    const size_t steps = page().solution.undoStack.size();
    ASSERT_NE(hud->getChildByTag(ZUBCanvasHudLayer::kCheck), nullptr);
    hud->onClick(ZUBCanvasHudLayer::kCheck);
    EXPECT_EQ(canvas->shownWrongCells(), 4);  // (0, 0) too
    auto* note = dynamic_cast<Label*>(findByTag(*hud, ZUBCanvasHudLayer::kCheckNote));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), "Ошибок: 4");
    EXPECT_EQ(rowText(0) + rowText(6), cells);
    EXPECT_EQ(page().solution.undoStack.size(), steps);
    for (int i = 0; i < 130; ++i) {
        director->step(1.f / 60);
    }
    EXPECT_EQ(canvas->shownWrongCells(), -1);
    EXPECT_EQ(findByTag(*hud, ZUBCanvasHudLayer::kCheckNote), nullptr);
    pressC();
    EXPECT_EQ(canvas->shownWrongCells(), 4);

    ASSERT_TRUE(game().selectPage(1));
    openScreen();
    EXPECT_EQ(hud->getChildByTag(ZUBCanvasHudLayer::kCheck), nullptr);
    pressC();
    EXPECT_EQ(canvas->shownWrongCells(), -1);
    EXPECT_EQ(ZUBCanvasHudLayer::errorsText(0), "Ошибок нет");
}

}  // namespace
