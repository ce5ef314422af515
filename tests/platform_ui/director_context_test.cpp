// The director as the engine's one context: who installs it, and the objects it keeps for the
// layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/text_layout.h"
#include "support/engine_state.h"

namespace {

std::vector<std::string> events;

// Context objects that tell when they are made and when they go.
template <char Name>
struct Told {
    Told() { events.push_back(std::string("make ") + Name); }
    ~Told() { events.push_back(std::string("drop ") + Name); }
};

// A scene that tells when it goes.
class ToldScene : public Scene {
  public:
    ~ToldScene() override { events.push_back("drop scene"); }
};

class DirectorContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::resetEngineState();
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        events.clear();
    }
    void TearDown() override { test_support::resetEngineState(); }
};

TEST_F(DirectorContextTest, ObjectsAreOnePerDirectorAndGoAfterTheSceneLastMadeFirst) {
    Director* d = Director::getInstance();
    d->runWithScene(std::make_unique<ToldScene>());
    Told<'a'>& a = d->context<Told<'a'>>();
    d->context<Told<'b'>>();
    EXPECT_EQ(&d->context<Told<'a'>>(), &a);
    EXPECT_EQ(events, (std::vector<std::string>{"make a", "make b"}));

    Director::destroyInstance();
    EXPECT_EQ(Director::peek(), nullptr);
    EXPECT_EQ(events,
              (std::vector<std::string>{"make a", "make b", "drop scene", "drop b", "drop a"}));

    // The next director starts without them.
    events.clear();
    Director::getInstance()->context<Told<'a'>>();
    EXPECT_EQ(events, (std::vector<std::string>{"make a"}));
}

TEST_F(DirectorContextTest, AnOwnedDirectorIsTheInstalledOneWhileItLives) {
    {
        Director owned;
        EXPECT_EQ(Director::peek(), &owned);
        EXPECT_EQ(Director::getInstance(), &owned);
        owned.context<Told<'a'>>();
        // Only the director made on first use is released there: this one goes with its owner.
        Director::destroyInstance();
        EXPECT_EQ(Director::peek(), &owned);
        EXPECT_EQ(events, (std::vector<std::string>{"make a"}));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"make a", "drop a"}));
    EXPECT_EQ(Director::peek(), nullptr);
}

// The text drawn by Cairo from its layout, black on white.
std::vector<unsigned char> drawn(const TextLayout& layout) {
    CairoRenderer r(64, 40);
    r.setCachedText(false);
    r.beginRegion(Rect(0, 0, 64, 40));
    r.setTransform(Xform{});
    r.fillRect(Rect(0, 0, 64, 40), Color4F(1, 1, 1, 1));
    r.text(layout, Vec2(2, 38), Color4F(0, 0, 0, 1));
    r.endRegion();
    return std::vector<unsigned char>(r.data(), r.data() + static_cast<size_t>(r.stride()) * 40);
}

TEST_F(DirectorContextTest, TextSetUnderAGoneDirectorStillDraws) {
    TextShaper& shaper = TextShaper::of(*Director::getInstance());
    EXPECT_EQ(&TextShaper::of(*Director::getInstance()), &shaper);
    auto kept = shaper.layout("fonts/arial.ttf", 24, "Kq", 0, TextHAlign::Left);
    // The shaper goes with the director; the font of the text kept, its face and the library
    // the face was opened in stay as long as the text. Its glyphs were never drawn before.
    Director::destroyInstance();
    const std::vector<unsigned char> late = drawn(*kept);

    auto fresh = TextShaper::of(*Director::getInstance())
                     .layout("fonts/arial.ttf", 24, "Kq", 0, TextHAlign::Left);
    const std::vector<unsigned char> now = drawn(*fresh);
    EXPECT_GT(std::count_if(now.begin(), now.end(), [](unsigned char b) { return b < 128; }), 40);
    EXPECT_EQ(late, now);
}

}  // namespace
