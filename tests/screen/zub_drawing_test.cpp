/*
 * Checks the labels, colours and shapes that ZUBDrawing produces: a test calls a method, then
 * reads back the label's fields or the shape list of a DrawNode. The fixture sets the cell size to
 * 32 and a three-entry palette, and the expected pixels and colours follow from these. The redraw
 * methods replace what a node held, while drawNetLine adds to it, so the order of calls on a
 * shared node decides the expected counts.
 */
#include <gtest/gtest.h>

#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_drawing.h"

namespace {

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        drawing._scale = 32;
        // Background white, colour 1 dark red, colour 2 light yellow.
        drawing.setPageColors({0xFFFFFF, 0x000080, 0x80FFFF}, 2, ScreenTheme::palette(false));
    }
    ZUBDrawing drawing;
};

TEST_F(DrawingTest, LabelTexts) {
    // A given text wins over the number, so 3 with "A" shows "A"; without one, -1 becomes a star
    // and 0 a blank.
    const struct {
        int number;
        const char* text;
        std::string shown;
    } cases[] = {{-1, nullptr, "*"}, {0, nullptr, " "}, {12, nullptr, "12"}, {3, "A", "A"}};
    for (const auto& c : cases) {
        auto label = ZUBDrawing::createLabel(c.number, Vec2(10, 20), 32, c.text);
        EXPECT_EQ(label->getString(), c.shown) << c.number;
        EXPECT_EQ(label->getPosition(), Vec2(26, 36));
        EXPECT_FLOAT_EQ(label->getFontSize(), 0.8f * 32);
    }
    EXPECT_EQ(ZUBDrawing::createLabel(nullptr, 1, Vec2(), 32), nullptr);
    auto num = drawing.createNumLabel(7, 2, 3, Color3B{1, 2, 3}, 5001);
    EXPECT_EQ(num->getTag(), 5001);
    // Pixel y falls as the row number rises, so row 3 is centred at -(3 * 32 + 16) = -112.
    EXPECT_EQ(num->getPosition(), Vec2(2 * 32 + 16, -4 * 32 + 16));  // centre of cell (2, 3)
}

TEST_F(DrawingTest, ColourLookupsStayInsideTheTables) {
    const Color3B white{255, 255, 255}, black{0, 0, 0}, one{0x80, 0, 0};
    // The expected values fit an index taken modulo 16: 17 gives colour 1, and 1000000 = 16 *
    // 62500 gives the background. Indexes 5 and 40 (remainder 8) lie past the three entries and
    // fall back to the background, as do the negative ones.
    const struct {
        int index;
        Color3B colour, inverse;
    } cases[] = {{1, one, white},    {17, one, white},      {0, white, black},
                 {5, white, black},  {-1, white, black},    {-17, white, black},
                 {40, white, black}, {1000001, one, white}, {1000000, white, black}};
    for (const auto& c : cases) {
        EXPECT_EQ(drawing.getColor3B(c.index), c.colour) << c.index;
        EXPECT_EQ(drawing.getColorInverse3B(c.index), c.inverse) << c.index;
    }
    EXPECT_EQ(ZUBDrawing::getColor(2, drawing._pageColors, black), (Color3B{255, 255, 0x80}));
    EXPECT_EQ(ZUBDrawing::getColor(3, drawing._pageColors, black), black);
}

// The inverse colour is the one of more contrast: a mid grey, pure blue and pure red take
// white or black by their luminance, not by the sum of their bytes.
TEST_F(DrawingTest, InverseColourByContrast) {
    // Blue and red both sum to 255 yet need opposite answers, and green summing to 200 takes black
    // while a grey summing to 300 takes white. Greys 117 and 119 hold the switch-over point
    // between them.
    const struct {
        Color3B colour;
        Color3B inverse;
    } cases[] = {{{250, 250, 250}, {0, 0, 0}},       {{100, 100, 100}, {255, 255, 255}},
                 {{117, 117, 117}, {255, 255, 255}}, {{119, 119, 119}, {0, 0, 0}},
                 {{0, 0, 255}, {255, 255, 255}},     {{255, 0, 0}, {0, 0, 0}},
                 {{0, 200, 0}, {0, 0, 0}},           {{32, 32, 32}, {255, 255, 255}}};
    for (const auto& c : cases) {
        // Red goes into the low byte, as in the fixture, where 0x000080 is dark red.
        const int64_t v = c.colour.r | (c.colour.g << 8) | (c.colour.b << 16);
        drawing.setPageColors({0xFFFFFF, v}, 1, ScreenTheme::palette(false));
        EXPECT_EQ(drawing.getColorInverse3B(1), c.inverse) << int(c.colour.r);
    }
}

TEST_F(DrawingTest, MarkedSquareOnADarkColour) {
    DrawNode node;
    // 17 is the marked form of colour 1. With 1 as the last argument the half-transparent colour
    // lies on an opaque backing of its inverse, white here; with 0.5 the backing is left out.
    drawing.redrawDotSquare(&node, 32, 17, 1);
    ASSERT_EQ(node.shapes().size(), 2u);
    EXPECT_EQ(node.shapes()[0].color, Color4F(1, 1, 1, 1));
    EXPECT_EQ(node.shapes()[1].color, Color4F::from(Color3B{0x80, 0, 0}, 0.5f));
    drawing.redrawDotSquare(&node, 32, 17, 0.5f);
    ASSERT_EQ(node.shapes().size(), 1u);
    EXPECT_EQ(node.shapes()[0].color, Color4F::from(Color3B{0x80, 0, 0}, 0.5f));
    // The marked look of the background (white) is backed by black.
    drawing.redrawDotSquare(&node, 32, 16, 1);
    EXPECT_EQ(node.shapes()[0].color, Color4F(0, 0, 0, 1));
}

TEST_F(DrawingTest, DotShapes) {
    DrawNode node(2);
    drawing.redrawDot(&node, -1, 1, false, ScreenTheme::palette(false));  // the cross: two segments
    ASSERT_EQ(node.shapes().size(), 2u);
    EXPECT_EQ(node.shapes()[0].kind, DrawNode::Kind::Segment);
    EXPECT_EQ(node.shapes()[0].a, Vec2(8, -8));
    EXPECT_EQ(node.shapes()[0].b, Vec2(24, -24));
    drawing.redrawDot(&node, 2, 1, true,
                      ScreenTheme::palette(false));  // the diamond: filled, outlined
    ASSERT_EQ(node.shapes().size(), 2u);
    EXPECT_EQ(node.shapes()[0].kind, DrawNode::Kind::SolidPoly);
    EXPECT_EQ(node.shapes()[1].kind, DrawNode::Kind::Poly);
    EXPECT_FLOAT_EQ(node.shapes()[1].width, 1);
    drawing.redrawDot(&node, 2, 1, false, ScreenTheme::palette(false));
    ASSERT_EQ(node.shapes().size(), 1u);
    EXPECT_EQ(node.shapes()[0].kind, DrawNode::Kind::SolidRect);
}

TEST_F(DrawingTest, FramedSquare) {
    auto node = drawing.drawFramedSquare(26, 1);
    ASSERT_EQ(node->shapes().size(), 2u);
    EXPECT_EQ(node->shapes()[0].color, drawing._lineColor);
    EXPECT_EQ(node->shapes()[1].a, Vec2(1, -1));
    EXPECT_EQ(node->shapes()[1].b, Vec2(24, -24));
    drawing.redrawFramedSquare(node.get(), 26, 18);  // marked: the marked look, opaque
    ASSERT_EQ(node->shapes().size(), 2u);
    EXPECT_EQ(node->shapes()[1].color, Color4F::from(drawing.markedColor(18)));
}

TEST_F(DrawingTest, PathsAndGridLines) {
    DrawNode node(2);
    drawing.drawPath(&node, {{1, 1}}, false);
    EXPECT_TRUE(node.shapes().empty());
    drawing.drawPath(&node, {{0, 0}, {1, 0}}, true);
    ASSERT_EQ(node.shapes().size(), 1u);
    EXPECT_EQ(node.shapes()[0].color, Color4F(1, 0, 0, 0.8f));
    EXPECT_EQ(node.polyPoints()[0], Vec2(16, -16));
    // Grid lines are added to what the node holds, so a path left here would make the count 3.
    node.clear();
    drawing.drawNetLine(&node, 0, 0, 5, 0, 1, drawing._lineColor);
    // The second pair of numbers is an extent, not an end point: (5, 0) plus (0, 5) ends at (5,
    // 5), which is (160, -160) with no half-cell shift. Width 1 gives a Line, width 3 a Segment.
    drawing.drawNetLine(&node, 5, 0, 0, 5, 3, drawing._lineColor);
    ASSERT_EQ(node.shapes().size(), 2u);
    EXPECT_EQ(node.shapes()[0].kind, DrawNode::Kind::Line);
    EXPECT_EQ(node.shapes()[1].kind, DrawNode::Kind::Segment);
    EXPECT_EQ(node.shapes()[1].b, Vec2(160, -160));
}

}  // namespace
