// Reading a grid text into a picture, against the cell-by-cell definition.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/grid_text.h"

namespace {

// Fills texts of many sizes with random bytes, reads them into a picture and compares the cells
// with a plain calculation: the byte minus 48 if that is at most maxColor, otherwise 0. The text
// runs row by row, while the picture is indexed by column first.
TEST(GridText, MatchesTheCellDefinition) {
    std::mt19937 random(11);
    const size_t sides[] = {1, 3, 4, 5, 8, 15, 16, 17, 33};
    const uint32_t maxColors[] = {0, 1, 3, 9, 207, 255, 300};
    for (const size_t w : sides) {
        for (const size_t h : sides) {
            for (const uint32_t maxColor : maxColors) {
                // Digits mostly, with bytes below '0' and above the colours in between.
                std::string text(w * h, '0');
                for (char& c : text) {
                    const int pick = static_cast<int>(random() % 10);
                    c = pick < 7 ? static_cast<char>('0' + random() % 4)
                                 : static_cast<char>(random() % 256);
                }
                // No expected value is negative, so a cell the reader skips still shows -7 and
                // fails.
                Grid picture(w, h, -7);
                // The text may contain zero bytes, so the picture's size, not a terminator, must
                // decide how much is read.
                readGridText(picture, text.c_str(), maxColor);
                for (size_t x = 0; x < w; ++x) {
                    for (size_t y = 0; y < h; ++y) {
                        // A byte below '0' wraps round: 47 - 48 becomes 4294967295, above any
                        // maxColor here, so 0 is wanted.
                        const uint32_t value =
                            static_cast<uint32_t>(static_cast<unsigned char>(text[y * w + x])) -
                            48u;
                        const int32_t want = value <= maxColor ? static_cast<int32_t>(value) : 0;
                        ASSERT_EQ(picture[x][y], want)
                            << w << "x" << h << " max " << maxColor << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
