#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/draw/sprite.h"
#include "ui_fixture.h"

namespace {

// Written as 0xRRGGBB without alpha, as rgb() returns a pixel. Black is also what a pixel reads
// when nothing was drawn there.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0;

class RenderTest : public UiTest {
  protected:
    // The parent takes ownership, so the returned pointer is good only while the node stays in the
    // tree. With the anchor left alone, x and y place the lower left corner in the parent's
    // coordinates.
    LayerColor* box(Node* parent, Color4B c, float x, float y, float w, float h, int z = 0) {
        LayerColor* l = parent->addChild(LayerColor::create(c, w, h), z);
        l->setPosition(x, y);
        return l;
    }
    // Pixel in window coordinates from the top-left.
    uint32_t at(int x, int y) { return rgb(r.pixel(x, y)); }
    // Drops the list of redrawn regions; tests that check it call renderFrame themselves.
    void frame() { r.renderFrame(*director); }
    CairoRenderer r{100, 80};
};

TEST_F(RenderTest, ChildrenDrawInZOrderThenInsertionOrder) {
    box(scene, {255, 0, 0, 255}, 0, 0, 60, 60, 1);    // red, on top of green
    box(scene, {0, 255, 0, 255}, 20, 20, 60, 60, 0);  // green, added later but lower
    box(scene, {0, 0, 255, 255}, 40, 40, 20, 20, 1);  // blue, same z as red, added after it
    frame();
    // Row 50 is about world y 30, where red (0..60) and green (20..80) both lie; green was added
    // later, so only its lower z puts it underneath.
    EXPECT_EQ(at(30, 50), kRed);    // red over green
    EXPECT_EQ(at(70, 50), kGreen);  // only green
    EXPECT_EQ(at(50, 30), kBlue);   // blue over red
    EXPECT_EQ(at(90, 75), kBlack);  // nothing
}

TEST_F(RenderTest, AnchorScaleAndNestedPlacement) {
    Node* holder = scene->addChild(Node::create());
    holder->setPosition(10, 0);
    LayerColor* l = box(holder, {255, 0, 0, 255}, 40, 40, 10, 10);
    // The box's middle, not its corner, now goes to (10 + 40, 0 + 40), and the scale grows it
    // about that point from 10 to 20 units a side.
    l->setAnchorPoint(Vec2(0.5f, 0.5f));
    l->setScale(2);
    frame();
    // World square 40..60 by 30..50: window x 40..60, y 30..50.
    EXPECT_EQ(at(41, 31), kRed);
    EXPECT_EQ(at(58, 48), kRed);
    EXPECT_EQ(at(38, 40), kBlack);
    EXPECT_EQ(at(62, 40), kBlack);
    EXPECT_EQ(at(50, 28), kBlack);
}

TEST_F(RenderTest, OpacityFadesTheNodeAndItsChildren) {
    box(scene, {255, 255, 255, 255}, 0, 0, 100, 80, -1);
    LayerColor* dim = box(scene, {0, 0, 0, 255}, 0, 0, 50, 80);
    // Black at 128/255 over white leaves 255 * (1 - 128/255) = 127 in each channel.
    dim->setOpacity(128);
    Node* parent = scene->addChild(Node::create());
    // The parent draws nothing itself, so a fade seen at the right half can only have come down to
    // its child.
    parent->setOpacity(128);
    box(parent, {255, 0, 0, 255}, 50, 0, 50, 80);
    frame();
    uint32_t grey = at(25, 40);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 127, 2);
    uint32_t pink = at(75, 40);
    // Red over white keeps the red channel at 255 whatever the opacity; only green and blue fall
    // to about 127.
    EXPECT_EQ(pink >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>(pink & 0xFF), 127, 2);
}

TEST_F(RenderTest, ShapesCutAtTheWindowEdge) {
    auto d = DrawNode::create(2);
    // Only the 20 x 20 part inside the window can show: columns 0..19, rows 60..79. The probes at
    // (19, 61) and (21, 58) lie on either side of its corner.
    d->drawSolidRect(Vec2(-50, -50), Vec2(20, 20), Color4F(0, 0, 1, 1));
    d->drawSolidRect(Vec2(500, 500), Vec2(900, 900), Color4F(1, 0, 0, 1));
    d->drawSegment(Vec2(-1000, 70), Vec2(1000, 70), 3, Color4F(0, 1, 0, 1));
    d->drawLine(Vec2(90, -100), Vec2(90, 1000), Color4F(1, 0, 0, 1));
    scene->addChild(std::move(d));
    frame();
    EXPECT_EQ(at(0, 79), kBlue);
    EXPECT_EQ(at(19, 61), kBlue);
    EXPECT_EQ(at(21, 58), kBlack);
    EXPECT_EQ(at(50, 10), kGreen);  // world y 70 is window row 10
    EXPECT_EQ(at(90, 40), kRed);
}

TEST_F(RenderTest, CyrillicLabelDraws) {
    auto label = Label::createWithTTF("Жук", "fonts/arial.ttf", 30);
    Label* raw = scene->addChild(std::move(label));
    raw->setAnchorPoint(Vec2(0.5f, 0.5f));
    raw->setPosition(50, 40);
    raw->setColor(Color3B{255, 255, 255});
    frame();
    Size s = raw->getContentSize();
    EXPECT_GT(s.width, 30);
    EXPECT_GT(s.height, 25);
    int ink = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The text is white on black, so the low byte alone tells how much of a pixel a glyph
            // covers; edge pixels at half cover or less are not counted.
            ink += (at(x, y) & 0xFF) > 128;
        }
    }
    EXPECT_GT(ink, 60);
    // Outside the label's box nothing is drawn.
    Rect box = raw->getBoundingBox();
    // Three columns of slack keep a softened glyph edge from failing the check.
    EXPECT_EQ(at(static_cast<int>(box.minX()) - 3, 40), kBlack);
}

TEST_F(RenderTest, LabelBoxAlignsText) {
    auto right = Label::createWithTTF("1", "fonts/arial.ttf", 20, Size(100, 40), TextHAlign::Right,
                                      TextVAlign::Bottom);
    right->setColor(Color3B{255, 255, 255});
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(0, 40);
    Label* raw = scene->addChild(std::move(right));
    EXPECT_EQ(raw->getContentSize(), Size(100, 40));
    frame();
    // The box is the window's top half; the digit sits in its lower right corner.
    int left = 0, rightInk = 0, top = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // A lit pixel adds one to a single counter: top for rows 0..14 whatever the column,
            // otherwise left or rightInk, split at column 80.
            bool lit = (at(x, y) & 0xFF) > 128;
            (y < 15 ? top : x < 80 ? left : rightInk) += lit;
        }
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_GT(rightInk, 10);
}

TEST_F(RenderTest, SpriteFromPngScales) {
    // A 4 x 4 red picture with a blue top-left quarter.
    Image img(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels are 0xAARRGGBB, row by row from the top, so the two values are opaque blue
            // and opaque red.
            img.pixels()[y * 4 + x] = (x < 2 && y < 2) ? 0xFF0000FF : 0xFFFF0000;
        }
    }
    std::string path = testing::TempDir() + "/e_sprite.png";
    // The file must exist before the checks below can read it back, so a failed write ends the
    // test here.
    ASSERT_TRUE(png_codec::encode(img, path));
    EXPECT_TRUE(FileUtils::isFileExist(path));
    EXPECT_FALSE(FileUtils::isFileExist(path + ".missing"));
    EXPECT_EQ(Sprite::create(path + ".missing"), nullptr);
    auto s = Sprite::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    s->setPosition(50, 40);
    // Four pixels times 5 make a 20 x 20 square about (50, 40): columns 40..59, rows 30..49, with
    // the blue quarter in columns 40..49, rows 30..39.
    s->setScale(5);
    scene->addChild(std::move(s));
    frame();
    EXPECT_EQ(at(43, 33), kBlue);  // the picture's top-left is the window's upper side
    EXPECT_EQ(at(57, 47), kRed);
    EXPECT_EQ(at(57, 33), kRed);
    EXPECT_EQ(at(38, 40), kBlack);
}

TEST_F(RenderTest, NinePartSpriteKeepsItsCorners) {
    // 6 x 6: blue 2-pixel border, red middle; stretched to 60 x 30.
    Image img(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool edge = x < 2 || y < 2 || x >= 4 || y >= 4;
            img.pixels()[y * 6 + x] = edge ? 0xFF0000FF : 0xFFFF0000;
        }
    }
    auto shared = std::make_shared<Image>(img);
    auto s = Scale9Sprite::createWithImage(shared, Rect(0, 0, 6, 6));
    s->setAnchorPoint(Vec2(0, 0));
    s->setContentSize(Size(60, 30));
    s->setPosition(20, 20);
    scene->addChild(std::move(s));
    frame();
    // Window rows 30..60, columns 20..80; borders stay 2 pixels wide.
    EXPECT_EQ(at(21, 45), kBlue);
    // Column 23 is the fourth from the left edge. Plain stretching would make the border 2 * 10 =
    // 20 columns wide and this pixel blue.
    EXPECT_EQ(at(23, 45), kRed);
    EXPECT_EQ(at(50, 31), kBlue);
    EXPECT_EQ(at(50, 33), kRed);
    EXPECT_EQ(at(78, 58), kBlue);
}

TEST_F(RenderTest, GradientRunsFromBottomToTop) {
    scene->addChild(
        LayerGradient::create(Color4B{255, 255, 255, 255}, Color4B{0, 0, 0, 255}, 100, 80));
    frame();
    // Going from 255 to 0 over 80 rows is about 3.2 a row, so row 1 should read near 250 and row
    // 78 near 5.
    EXPECT_GT(at(50, 1) & 0xFF, 240u);  // the start colour on top
    EXPECT_LT(at(50, 78) & 0xFF, 15u);
}

TEST_F(RenderTest, OnlyChangesAreDrawnAgain) {
    auto grid = DrawNode::create(1);
    for (int i = 0; i < 10; ++i) {
        grid->drawSolidRect(Vec2(i * 10.f, 0), Vec2(i * 10.f + 9, 9), Color4F(1, 0, 0, 1));
    }
    DrawNode* g = scene->addChild(std::move(grid));
    frame();
    // This needs the frame before it: the first one paints the grid, and only then is there
    // nothing left to redraw.
    EXPECT_TRUE(r.renderFrame(*director).empty());  // nothing changed

    // The layer drawn again with one cell different: only that cell's place is redrawn.
    g->clear();
    for (int i = 0; i < 10; ++i) {
        g->drawSolidRect(Vec2(i * 10.f, 0), Vec2(i * 10.f + 9, 9),
                         i == 4 ? Color4F(0, 0, 1, 1) : Color4F(1, 0, 0, 1));
    }
    auto regions = r.renderFrame(*director);
    ASSERT_EQ(regions.size(), 1u);
    // A cell is 9 wide, so 13 allows a small margin round it, while repainting the whole row of
    // cells would take 99.
    EXPECT_LE(regions[0].size.width, 13);
    EXPECT_EQ(at(45, 75), kBlue);
    EXPECT_EQ(at(55, 75), kRed);
}

// Boxes and gradients written into the image directly are what Cairo fills: opaque and
// translucent colours, a faded node, boxes that overlap, cross the region's edge or are too
// faint to show, over a gradient so that every channel varies; then a faded translucent
// gradient over them all, across the image's edge and inside a clip.
TEST_F(RenderTest, DirectFillsMatchCairo) {
    struct Box {
        Rect r;
        Color4F c;
        float opacity;
    };
    const Box boxes[] = {{{0, 0, 100, 80}, {0.2f, 0.4f, 0.6f, 1}, 1},
                         {{10, 10, 50, 30}, {1, 0, 0, 0.5f}, 1},
                         {{30, 20, 50, 50}, {0.1f, 0.9f, 0.3f, 0.2f}, 1},
                         {{35, 25, 3, 40}, {0, 0, 0, 0.7f}, 1},
                         {{-20, 60, 200, 5}, {1, 1, 1, 0.33f}, 0.5f},
                         {{5, 5, 90, 2}, {0.5f, 0.5f, 0.5f, 1}, 0.25f},
                         {{0, 0, 100, 80}, {1, 1, 0, 0.001f}, 1},
                         {{70, 5, 1, 71}, {0.9f, 0.2f, 0.7f, 0.6f}, 1},
                         {{80, 3, 2, 7}, {0.3f, 0.6f, 0.9f, 0.45f}, 1},
                         {{84, 40, 7, 37}, {0.05f, 0.1f, 0.95f, 0.8f}, 1}};
    auto draw = [&](CairoRenderer& into) {
        into.beginRegion(Rect(0, 0, 100, 80));
        into.setTransform(Xform{});
        into.setOpacity(1);
        into.verticalGradient(Rect(0, 0, 100, 80), Color4F(0, 0.3f, 1, 1),
                              Color4F(1, 0.8f, 0, 0.6f));
        for (const Box& b : boxes) {
            into.setOpacity(b.opacity);
            into.fillRect(b.r, b.c);
            into.strokeRect(b.r, 3, b.c);
        }
        into.save();
        into.clipRect(Rect(20, 10, 70, 55));
        into.setOpacity(0.7f);
        into.verticalGradient(Rect(-10, 5, 80, 70), Color4F(1, 0, 0.5f, 0.4f),
                              Color4F(0, 1, 0.2f, 0.9f));
        into.restore();
        into.endRegion();
    };
    CairoRenderer reference(100, 80);
    reference.setDirectFills(false);
    draw(r);
    draw(reference);
    EXPECT_EQ(std::memcmp(reference.data(), r.data(), static_cast<size_t>(r.stride()) * 80), 0);
}

// A shape added or removed near the start of a layer's list costs the place of that shape, not
// of every shape after it.
TEST_F(RenderTest, AShapeAddedEarlyRedrawsOnlyItsPlace) {
    // With extra set, a blue shape enters the list as number 1 and the nine red cells after it
    // move up one place, though none of them moves on screen.
    auto cells = [](DrawNode* g, bool extra) {
        g->clear();
        for (int i = 0; i < 10; ++i) {
            if (i == 1 && extra) {
                g->drawSolidRect(Vec2(10, 20), Vec2(19, 29), Color4F(0, 0, 1, 1));
            }
            g->drawSolidRect(Vec2(i * 10.f, 0), Vec2(i * 10.f + 9, 9), Color4F(1, 0, 0, 1));
        }
    };
    DrawNode* g = scene->addChild(DrawNode::create(1));
    cells(g, false);
    frame();
    // Adds the shape, then takes it away; each pass is measured against the frame the previous one
    // left.
    for (bool extra : {true, false}) {
        cells(g, extra);
        auto regions = r.renderFrame(*director);
        ASSERT_EQ(regions.size(), 1u) << extra;
        EXPECT_LE(regions[0].size.width, 13) << extra;
        EXPECT_EQ(at(15, 55), extra ? kBlue : kBlack);
    }
}

// Shapes drawn into a layer that showed nothing (a cursor's row and column appearing) redraw
// their own places, not the box round them; and so do they when they go again.
TEST_F(RenderTest, ShapesAppearingInAnEmptyLayerRedrawOnlyTheirPlaces) {
    DrawNode* g = scene->addChild(DrawNode::create(1));
    frame();
    for (bool shown : {true, false}) {
        g->clear();
        if (shown) {
            g->drawSolidRect(Vec2(0, 0), Vec2(9, 9), Color4F(1, 0, 0, 1));
            g->drawSolidRect(Vec2(90, 70), Vec2(99, 79), Color4F(0, 0, 1, 1));
        }
        auto regions = r.renderFrame(*director);
        ASSERT_EQ(regions.size(), 2u) << shown;
        for (const Rect& region : regions) {
            EXPECT_LE(region.size.width, 13) << shown;
        }
        EXPECT_EQ(at(5, 75), shown ? kRed : kBlack);
        EXPECT_EQ(at(95, 5), shown ? kBlue : kBlack);
    }
}

// Frames drawn piecemeal after changes look exactly like a frame drawn whole.
TEST_F(RenderTest, PartialFramesMatchWholeFrames) {
    // The fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 rng(7);
    std::vector<Node*> nodes;
    for (int i = 0; i < 12; ++i) {
        Node* n =
            box(scene, Color4B{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 60, 255},
                rng() % 90, rng() % 70, 5 + rng() % 30, 5 + rng() % 30, rng() % 3);
        nodes.push_back(n);
    }
    auto dn = DrawNode::create(2);
    // Hung under the last box, the shapes also move, fade, hide and scale whenever that box is
    // picked.
    DrawNode* d = nodes.back()->addChild(std::move(dn));
    Label* label = scene->addChild(Label::createWithTTF("12", "fonts/arial.ttf", 14));
    label->setPosition(30, 30);
    frame();
    for (int round = 0; round < 30; ++round) {
        Node* n = nodes[rng() % nodes.size()];
        switch (rng() % 7) {
            case 0:
                n->setPosition(rng() % 90, rng() % 70);
                break;
            case 1:
                n->setVisible(!n->isVisible());
                break;
            case 2:
                n->setOpacity(static_cast<uint8_t>(rng()));
                break;
            case 3:
                d->drawSolidRect(Vec2(rng() % 20, rng() % 20), Vec2(rng() % 40, rng() % 40),
                                 Color4F(1, 1, 1, 1));
                break;
            case 4:
                label->setString(std::to_string(rng() % 100));
                label->setPosition(rng() % 80, rng() % 60);
                break;
            case 5:
                n->setScale(0.5f + (rng() % 4) * 0.5f);
                break;
            case 6: {
                // The layer drawn again with a shape left out and another put in.
                const auto old = d->shapes();
                // An empty list would mean a remainder by zero; with 0 here the loop below simply
                // does not run.
                const size_t skip = old.empty() ? 0 : rng() % old.size();
                d->clear();
                for (size_t k = 0; k < old.size(); ++k) {
                    // The new shape goes in before the middle one, at place 2 of 5 for example;
                    // when skip is that same place, it replaces the old shape.
                    if (k == old.size() / 2) {
                        d->drawSolidRect(Vec2(rng() % 20, rng() % 20), Vec2(rng() % 40, rng() % 40),
                                         Color4F(0, 0, 1, 0.5f));
                    }
                    if (k != skip) {
                        d->drawSolidRect(old[k].a, old[k].b, old[k].color);
                    }
                }
                break;
            }
        }
        frame();
        CairoRenderer whole(100, 80);
        // Must follow frame(), so that the kept renderer has only this round's changes to paint.
        // Marking everything then makes the empty renderer draw the full picture and leaves no
        // damage for the next round.
        director->getDisplay().damageAll();
        whole.renderFrame(*director);
        // The kept picture is never repainted whole after the first frame, so a stale pixel would
        // carry into later rounds; the test stops at the first difference.
        ASSERT_EQ(std::memcmp(whole.data(), r.data(), static_cast<size_t>(r.stride()) * 80), 0)
            << "round " << round;
    }
}

}  // namespace
