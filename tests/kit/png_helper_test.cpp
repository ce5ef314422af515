/*
 * Checks how a size and a name lead to a picture file, and how far the sprite made from it is
 * enlarged. fileName() returns the file and leaves the enlargement in the helper's scale field, so
 * the two are read together after each call. The lookup runs on a folder of dummy files, the
 * sprites on the real pictures.
 */
#include "kit/png_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/sprite.h"
#include "support/screen_fixture.h"

namespace {

TEST(PngHelperLookup, TriesTheSizeThen64Then32) {
    // File names only: the lookup tests existence.
    std::string dir = testing::TempDir() + "/i_png_lookup";
    // Files left by an earlier run would otherwise be found too.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const char* f : {"64_a.png", "32_a.png", "64_b.png", "32_c.png", "48_d.png"}) {
        std::ofstream(dir + "/" + f) << "x";
    }
    FileUtils::setResourceDir(dir);
    // The scale is the size asked for divided by the size found, but not less than 1: 96 / 64 =
    // 1.5 and 128 / 32 = 4, while 24 with the 64 file stays at 1.
    struct Case {
        long size;
        const char* name;
        const char* file;
        float scale;
    } cases[] = {
        {96, "_a.png", "64_a.png", 1.5f},  // only 64 and 32: the 64 one, enlarged
        {24, "_b.png", "64_b.png", 1.0f},  // a larger file is used as it is
        {32, "_a.png", "32_a.png", 1.0f}, {128, "_c.png", "32_c.png", 4.0f},
        {48, "_d.png", "48_d.png", 1.0f}, {0, "_a.png", "_a.png", 1.0f},  // size 0: the name itself
        {64, "_none.png", "", 1.0f},                                      // missing at every size
    };
    PngHelper png;
    for (const Case& c : cases) {
        // No case expects 7, so a call that leaves the scale untouched fails, even for a missing
        // picture.
        png.scale = 7;
        EXPECT_EQ(png.fileName(c.size, c.name), c.file) << c.size << c.name;
        EXPECT_FLOAT_EQ(png.scale, c.scale) << c.size << c.name;
    }
    // The directory is shared by the whole process, so it is reset for the tests that follow.
    FileUtils::setResourceDir("");
}

class PngHelperTest : public ShellTest {};

TEST_F(PngHelperTest, SpritesAreEnlargedToTheSizeAskedFor) {
    PngHelper png;
    auto s = png.createSprite(96, "_undo.png");  // pictures exist at 32, 64 and 128
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getFile(), "64_undo.png");
    EXPECT_FLOAT_EQ(s->getScale(), 1.5f);
    auto near = png.createSprite(66, "_undo.png");  // 64 found, 1.03: not enlarged
    EXPECT_FLOAT_EQ(near->getScale(), 1.0f);

    auto s9 = png.createScale9Sprite(96, "_edit_box.png");
    ASSERT_NE(s9, nullptr);
    // Here the content size grows to the size asked for, where a plain sprite gets a scale.
    EXPECT_EQ(s9->getContentSize(), Size(96, 96));
    EXPECT_EQ(png.createScale9Sprite(64, "_edit_box.png")->getContentSize(), Size(64, 64));
    EXPECT_EQ(png.createSprite(64, "_missing.png"), nullptr);
    EXPECT_EQ(png.createScale9Sprite(64, "_missing.png"), nullptr);
}

}  // namespace
