// Text drawn from the renderer's glyph cache against text drawn by Cairo itself (the
// renderer with the cache off), and frames
// after the cache has seen other scales and texts against frames of a fresh renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "ui_fixture.h"

namespace {

constexpr int kW = 240, kH = 160;

struct Sample {
    std::string text;
    float size;
    Vec2 topLeft;
    Color4F color;
};

class TextCacheTest : public UiTest {
  protected:
    // The samples drawn at scale k through the renderer and through Cairo, on one background;
    // true when every byte is the same.
    bool sameAsCairo(const std::vector<Sample>& samples, float k, Vec2 shift) {
        const Color4F paper(0.98f, 0.97f, 0.9f, 1);
        const Xform node{k, k, shift.x, shift.y};
        r.beginRegion(Rect(0, 0, kW, kH));
        r.setTransform(Xform{});
        r.fillRect(Rect(0, 0, kW, kH), paper);
        r.setTransform(node);
        for (const Sample& s : samples) {
            layouts.push_back(TextShaper::of(*Director::getInstance())
                                  .layout("fonts/arial.ttf", s.size, s.text, 0, TextHAlign::Left));
            r.text(*layouts.back(), s.topLeft, s.color);
        }
        r.endRegion();

        CairoRenderer ref(kW, kH);
        ref.setCachedText(false);
        ref.beginRegion(Rect(0, 0, kW, kH));
        ref.setTransform(Xform{});
        ref.fillRect(Rect(0, 0, kW, kH), paper);
        ref.setTransform(node);
        for (size_t i = 0; i < samples.size(); ++i) {
            ref.text(*layouts[layouts.size() - samples.size() + i], samples[i].topLeft,
                     samples[i].color);
        }
        ref.endRegion();
        bool same = std::memcmp(ref.data(), r.data(), static_cast<size_t>(r.stride()) * kH) == 0;
        return same;
    }
    std::vector<Sample> samples() const {
        std::vector<Sample> out;
        for (int i = 0; i < 40; ++i) {
            const Color4F c = i % 3 == 0   ? Color4F(0, 0, 0, 1)
                              : i % 3 == 1 ? Color4F(0.8f, 0.1f, 0.1f, 0.55f)
                                           : Color4F(0.1f, 0.3f, 1, 1);
            out.push_back({std::to_string(1 + i % 20), 11.3f,
                           Vec2(3.7f + (i % 8) * 13.9f, 140.3f - (i / 8) * 14.1f), c});
        }
        out.push_back({"Жук 11 ff", 17, Vec2(5.2f, 60.6f), Color4F(0, 0.5f, 0, 1)});
        // Glyphs close enough to share pixels when small.
        out.push_back({"1111", 5, Vec2(120.5f, 60.25f), Color4F(0, 0, 0, 1)});
        return out;
    }
    CairoRenderer r{kW, kH};
    std::vector<std::shared_ptr<TextLayout>> layouts;
};

// Cached glyphs land where Cairo puts them, with the same pixels, at every scale: at rest,
// just off 1, zoomed out until glyphs touch, and zoomed in.
TEST_F(TextCacheTest, CachedTextMatchesCairoAtEveryScale) {
    const float scales[] = {1, 1.0004f, 0.999f, 0.5f, 0.37f, 0.73f, 1.1f, 1.37f, 1.5f, 2, 2.71f};
    for (float k : scales) {
        EXPECT_TRUE(sameAsCairo(samples(), k, Vec2(0.3f, -0.45f))) << "scale " << k;
    }
    // Again with every font cached, and after more scales than the renderer keeps.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(sameAsCairo(samples(), 0.6f + 0.05f * static_cast<float>(i), Vec2(1.5f, 2)))
            << "pass " << i;
    }
    for (float k : scales) {
        EXPECT_TRUE(sameAsCairo(samples(), k, Vec2(0.3f, -0.45f))) << "again at " << k;
    }
}

// A field of labels zoomed through many scales: each frame, and the frame at rest after it,
// is the frame a fresh renderer without the cache draws; a changed text is drawn anew.
TEST_F(TextCacheTest, ZoomFramesMatchFreshFrames) {
    director->setWinSizeInPixels(Size(kW, kH));
    scene->addChild(LayerColor::create(Color4B{255, 255, 240, 255}, kW, kH));
    Node* field = scene->addChild(Node::create());
    field->setPosition(7.3f, 5.1f);
    std::vector<Label*> labels;
    for (int i = 0; i < 120; ++i) {
        const float cell = 13.7f;
        auto l = Label::createWithTTF(std::to_string(1 + i % 20), "fonts/arial.ttf", cell * 0.8f,
                                      Size(cell, cell), TextHAlign::Center, TextVAlign::Center);
        l->setPosition((i % 12 + 0.5f) * cell, (i / 12 + 0.5f) * cell);
        l->setColor(i % 2 ? Color3B{0, 0, 0} : Color3B{200, 0, 0});
        labels.push_back(field->addChild(std::move(l)));
    }
    auto sameAsFresh = [&] {
        CairoRenderer fresh(kW, kH);
        fresh.setCachedText(false);
        director->getDisplay().damageAll();
        fresh.renderFrame(*director);
        return std::memcmp(fresh.data(), r.data(), static_cast<size_t>(r.stride()) * kH) == 0;
    };
    r.renderFrame(*director);
    for (int f = 0; f <= 30; ++f) {
        field->setScale(1 + 0.7f * std::sin(static_cast<float>(f) * 0.3f));
        r.renderFrame(*director);
        ASSERT_TRUE(sameAsFresh()) << "frame " << f;
    }
    field->setScale(1.5f);
    r.renderFrame(*director);
    std::vector<unsigned char> before(r.data(), r.data() + static_cast<size_t>(r.stride()) * kH);
    labels[13]->setString("7");
    r.renderFrame(*director);
    EXPECT_NE(std::memcmp(before.data(), r.data(), before.size()), 0);
    EXPECT_TRUE(sameAsFresh());
}

}  // namespace
