// What the buttons of long lists remember between rows: the pictures found and the widths of
// their titles. A second button must be the same as the first, and a remembered answer must
// never cross over to another resource directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/png_helper.h"
#include "kit/standard_buttons.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "support/screen_fixture.h"

namespace {

// Makes a fresh resource directory and returns its path. Files of an earlier run are removed
// first, since a leftover picture would change which file is found. The files hold just "x": these
// tests ask for names and scales and never decode a picture.
std::string makeDir(const std::string& name, std::initializer_list<const char*> files) {
    std::string dir = testing::TempDir() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* f : files) {
        std::ofstream(dir + "/" + f) << "x";
    }
    return dir;
}

// The first round searches, the later ones may answer from memory. Setting the scale to 7 before
// each call shows that a remembered answer sets the scale again and not just the name. 96 from the
// 64 file gives 96 / 64 = 1.5; 24 also takes the 64 file, but with a scale of 1.
TEST(PngHelperRemembered, AskedAgainGivesTheSameFileAndScale) {
    FileUtils::setResourceDir(makeDir("i_png_again", {"64_a.png", "32_a.png"}));
    PngHelper png;
    for (int round = 0; round < 3; ++round) {
        png.scale = 7;
        EXPECT_EQ(png.fileName(96, "_a.png"), "64_a.png") << round;
        EXPECT_FLOAT_EQ(png.scale, 1.5f) << round;
        png.scale = 7;
        EXPECT_EQ(png.fileName(32, "_a.png"), "32_a.png") << round;
        EXPECT_FLOAT_EQ(png.scale, 1.0f) << round;
        png.scale = 7;
        EXPECT_EQ(png.fileName(24, "_a.png"), "64_a.png") << round;
        EXPECT_FLOAT_EQ(png.scale, 1.0f) << round;
    }
    // The directory is a static setting, so it would otherwise carry over into the tests that
    // follow.
    FileUtils::setResourceDir("");
}

// One helper is asked the same question in both directories. Each holds a single file of another
// size, so a mixed-up answer shows in the name and in the scale: 96 / 64 = 1.5 against 96 / 32 =
// 3.
TEST(PngHelperRemembered, EachResourceDirectoryHasItsOwnAnswers) {
    const std::string one = makeDir("i_png_one", {"64_a.png"});
    const std::string two = makeDir("i_png_two", {"32_a.png"});
    PngHelper png;
    FileUtils::setResourceDir(one);
    EXPECT_EQ(png.fileName(96, "_a.png"), "64_a.png");
    FileUtils::setResourceDir(two);
    EXPECT_EQ(png.fileName(96, "_a.png"), "32_a.png");
    EXPECT_FLOAT_EQ(png.scale, 3.0f);
    // Going back shows that the answers of the second directory did not replace those of the
    // first.
    FileUtils::setResourceDir(one);
    EXPECT_EQ(png.fileName(96, "_a.png"), "64_a.png");
    EXPECT_FLOAT_EQ(png.scale, 1.5f);
    FileUtils::setResourceDir("");
}

// A miss gives an empty name and must not be remembered, or a picture that arrives later would
// stay unseen. The 32 file then serves 64 with a scale of 2. Clearing the cache only forces a new
// search, which ends the same way.
TEST(PngHelperRemembered, AMissingPictureIsLookedForAgain) {
    const std::string dir = makeDir("i_png_later", {});
    FileUtils::setResourceDir(dir);
    PngHelper png;
    EXPECT_EQ(png.fileName(64, "_b.png"), "");
    std::ofstream(dir + "/32_b.png") << "x";
    EXPECT_EQ(png.fileName(64, "_b.png"), "32_b.png");
    EXPECT_FLOAT_EQ(png.scale, 2.0f);
    PngHelper::clearCache();
    EXPECT_EQ(png.fileName(64, "_b.png"), "32_b.png");
    FileUtils::setResourceDir("");
}

class RowButtonsTest : public ShellTest {};

// The title stands in its final box: as wide as the button, on the right, in the title font.
TEST_F(RowButtonsTest, FittedTitleIsSetInTheButtonsBox) {
    // The second round asks for a title whose width may already be remembered; it must pass the
    // very same checks.
    for (int round = 0; round < 2; ++round) {
        auto b =
            StandardButtons::create(" Серия номер 1", true, Size(0, 32), "arrow_right", "h", false);
        ASSERT_NE(b, nullptr);
        Label measure(" Серия номер 1", "fonts/arial.ttf", 24);
        EXPECT_FLOAT_EQ(b->getContentSize().width, measure.getContentSize().width + 64) << round;
        const Label* title = b->getTitleLabel();
        EXPECT_EQ(title->getString(), " Серия номер 1");
        EXPECT_FLOAT_EQ(title->getFontSize(), 24);
        EXPECT_EQ(title->getDimensions(), b->getContentSize());
        EXPECT_EQ(title->getContentSize(), b->getContentSize());
        ASSERT_NE(title->getLayout(), nullptr);
        // One line, as wide as the title measured alone.
        EXPECT_FLOAT_EQ(title->getLayout()->size.width, measure.getContentSize().width);
        EXPECT_FLOAT_EQ(title->getLayout()->size.height, measure.getContentSize().height);
        EXPECT_EQ(b->getTitleHAlignment(), TextHAlign::Right);
        EXPECT_EQ(b->getTitleColor(), (Color3B{255, 255, 255}));
    }
}

// The same text is used three times, so a width remembered by text alone would be wrong for two of
// the buttons. The font is three quarters of the height, halved without the big flag: 24, 12 and
// 48. The room beside the title is twice the height: 64, 64 and 128.
TEST_F(RowButtonsTest, TitlesOfOtherSizesAreMeasuredInTheirOwnSize) {
    auto big = StandardButtons::create(" 7", true, Size(0, 32), "arrow_right", "h", false);
    auto small = StandardButtons::create(" 7", false, Size(0, 32), "arrow_right", "h", false);
    auto taller = StandardButtons::create(" 7", true, Size(0, 64), "arrow_right", "h", false);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(taller, nullptr);
    EXPECT_FLOAT_EQ(big->getContentSize().width,
                    Label(" 7", "fonts/arial.ttf", 24).getContentSize().width + 64);
    EXPECT_FLOAT_EQ(small->getContentSize().width,
                    Label(" 7", "fonts/arial.ttf", 12).getContentSize().width + 64);
    EXPECT_FLOAT_EQ(taller->getContentSize().width,
                    Label(" 7", "fonts/arial.ttf", 48).getContentSize().width + 128);
}

TEST_F(RowButtonsTest, FixedWidthTitleIsSetInTheButtonsBoxCentred) {
    auto b =
        StandardButtons::create("Отправить сейчас", false, Size(300, 48), "gbutton", "h", false);
    ASSERT_NE(b, nullptr);
    const Label* title = b->getTitleLabel();
    EXPECT_EQ(title->getString(), "Отправить сейчас");
    EXPECT_EQ(title->getDimensions(), Size(300, 48));
    EXPECT_EQ(b->getTitleHAlignment(), TextHAlign::Center);
    ASSERT_NE(title->getLayout(), nullptr);
    // The label's box is the whole button, but the text laid out in it keeps its own width, here
    // at 48 * 3 / 4 / 2 = 18 pixels.
    EXPECT_FLOAT_EQ(title->getLayout()->size.width,
                    Label("Отправить сейчас", "fonts/arial.ttf", 18).getContentSize().width);
}

}  // namespace
