/*
 * Tests the helpers that compare text and pictures with stored references. They depend on a
 * process-wide reference directory and on KLETKA_UPDATE_GOLDEN, so the fixture swaps in a private
 * directory, clears the variable and restores both afterwards. With the variable set a missing
 * reference is written; without it the comparison fails. A mismatch leaves what was seen beside
 * the reference, and a later match removes it.
 */
#include "support/golden.h"

#include "support/file_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

class GoldenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // goldenDir() returns a reference that is assigned to below, so the old path has to be
        // copied first.
        saved = test_support::goldenDir();
        // Other build trees may run this test at the same time.
        dir =
            std::filesystem::path(testing::TempDir()) / ("golden_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        test_support::goldenDir() = dir;
        const char* update = std::getenv("KLETKA_UPDATE_GOLDEN");
        // The text is copied before unsetenv(), after which the pointer from getenv() may no
        // longer be used. The optional keeps "not set" apart from "set to an empty text", so
        // TearDown can restore either.
        savedUpdate = update ? std::optional<std::string>(update) : std::nullopt;
        unsetenv("KLETKA_UPDATE_GOLDEN");
    }
    // The switch as it was: a person writing references for the other tests keeps it.
    void TearDown() override {
        test_support::goldenDir() = saved;
        if (savedUpdate) {
            setenv("KLETKA_UPDATE_GOLDEN", savedUpdate->c_str(), 1);
        } else {
            unsetenv("KLETKA_UPDATE_GOLDEN");
        }
        std::filesystem::remove_all(dir);
    }
    std::string read(const std::string& name) { return test_support::fileText(dir / name); }
    // One colour on 3 by 2 pixels. The tests below rely on there being 6 of them.
    static Image picture(uint32_t fill) {
        Image img(3, 2);
        std::fill(img.pixels(), img.pixels() + 6, fill);
        return img;
    }
    std::filesystem::path saved, dir;
    std::optional<std::string> savedUpdate;
};

TEST_F(GoldenTest, MissingReferenceFailsUnlessAskedToWriteIt) {
    auto result = test_support::matchesGolden("screen", "{\"a\":1}");
    EXPECT_FALSE(result);
    // The failure has to tell the reader how to create the reference, and it must not create one
    // by itself.
    EXPECT_NE(std::string(result.message()).find("KLETKA_UPDATE_GOLDEN=1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.json"));

    setenv("KLETKA_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(test_support::matchesGolden("screen", "{\"a\":1}"));
    EXPECT_EQ(read("screen.json"), "{\"a\":1}");
}

TEST_F(GoldenTest, MismatchWritesWhatWasSeenBesideTheReference) {
    std::ofstream(dir / "screen.json") << "{\"a\":1}";
    // Updating writes missing references only: a changed screen still fails.
    setenv("KLETKA_UPDATE_GOLDEN", "1", 1);
    auto result = test_support::matchesGolden("screen", "{\"a\":2}");
    EXPECT_FALSE(result);
    // Both texts start with the same five bytes, {"a": and differ in the next one, which is byte 5
    // counted from 0.
    EXPECT_NE(std::string(result.message()).find("at byte 5"), std::string::npos)
        << result.message();
    EXPECT_EQ(read("screen.actual.json"), "{\"a\":2}");
    EXPECT_EQ(read("screen.json"), "{\"a\":1}");
    // Once it matches again, the left-over is gone.
    EXPECT_TRUE(test_support::matchesGolden("screen", "{\"a\":1}"));
    EXPECT_FALSE(std::filesystem::exists(dir / "screen.actual.json"));
}

TEST_F(GoldenTest, PicturesMatchWithinTheToleranceOfEachChannel) {
    setenv("KLETKA_UPDATE_GOLDEN", "1", 1);
    ASSERT_TRUE(test_support::matchesGoldenPng("pic", picture(0xFF204060)));
    EXPECT_TRUE(std::filesystem::exists(dir / "pic.png"));
    // Each colour channel is 2 higher than in the reference (0x20 to 0x22, 0x40 to 0x42, 0x60 to
    // 0x62), the most that still matches. The next picture is 4 higher in a single channel, 0x60
    // to 0x64, and that fails all 6 pixels.
    EXPECT_TRUE(test_support::matchesGoldenPng("pic", picture(0xFF224262)));
    auto off = test_support::matchesGoldenPng("pic", picture(0xFF204064));
    EXPECT_FALSE(off);
    EXPECT_NE(std::string(off.message()).find("6 pixels off by more than 2 (at most 4)"),
              std::string::npos)
        << off.message();
    EXPECT_TRUE(std::filesystem::exists(dir / "pic.actual.png"));
    // A picture of another size cannot match, and the update variable, still set, does not let it
    // replace the reference.
    EXPECT_FALSE(test_support::matchesGoldenPng("pic", Image(2, 2)));
}

// The difference picture marks the pixels that differ in red over the faded reference; a match
// removes it with the actual picture.
TEST_F(GoldenTest, PictureMismatchWritesTheDifferenceBesideTheReference) {
    setenv("KLETKA_UPDATE_GOLDEN", "1", 1);
    ASSERT_TRUE(test_support::matchesGoldenPng("pic", picture(0xFF6090C0)));
    Image seen = picture(0xFF6090C0);
    // Pixel 4 is the middle one of the second row: 1 * 3 + 1. The other five stay equal to the
    // reference.
    seen.pixels()[4] = 0xFF000000;
    EXPECT_FALSE(test_support::matchesGoldenPng("pic", seen));
    std::shared_ptr<Image> diff = png_codec::decode((dir / "pic.diff.png").string());
    ASSERT_NE(diff, nullptr);
    ASSERT_EQ(diff->width() * diff->height(), 6);
    for (int i = 0; i < 6; ++i) {
        // Matching pixels are opaque grey, not the reference's blue. The value equals a quarter of
        // the mean channel: (96 + 144 + 192) / 3 = 144, and 144 / 4 = 36, which is 0x24.
        EXPECT_EQ(diff->pixels()[i], i == 4 ? 0xFFFF0000u : 0xFF242424u) << i;
    }
    EXPECT_TRUE(test_support::matchesGoldenPng("pic", picture(0xFF6090C0)));
    EXPECT_FALSE(std::filesystem::exists(dir / "pic.diff.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pic.actual.png"));
}

}  // namespace
