#include "model/grid_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A byte of code k is the value k - zero, or 0 when below `zero` or above maxColor.
int32_t cellValue(char c, uint8_t zero, uint32_t maxColor) {
    const uint32_t value = static_cast<uint32_t>(static_cast<unsigned char>(c)) - zero;
    return value <= maxColor ? static_cast<int32_t>(value) : 0;
}

#if defined(__SSE2__)
// Cells x .. x + 3 of every row from the top down to a multiple of four rows: the text is
// row-major and the grid column-major, so each 4 x 4 block is mapped, transposed and widened in
// registers and stored as four pieces of columns.
void readStrip(Grid& picture, const char* text, size_t width, size_t x, size_t rows,
               __m128i zeroDigit, __m128i maxValue) {
    const __m128i zero = _mm_setzero_si128();
    int32_t* column[4] = {picture[x].data(), picture[x + 1].data(), picture[x + 2].data(),
                          picture[x + 3].data()};
    const char* row = text + x;
    for (size_t y = 0; y < rows; y += 4, row += 4 * width) {
        int32_t r[4];
        std::memcpy(&r[0], row, 4);
        std::memcpy(&r[1], row + width, 4);
        std::memcpy(&r[2], row + 2 * width, 4);
        std::memcpy(&r[3], row + 3 * width, 4);
        const __m128i r01 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(r[0]), _mm_cvtsi32_si128(r[1]));
        const __m128i r23 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(r[2]), _mm_cvtsi32_si128(r[3]));
        // Bytes 4k .. 4k + 3 now hold column x + k of rows y .. y + 3.
        const __m128i chars = _mm_unpacklo_epi16(r01, r23);
        const __m128i value = _mm_sub_epi8(chars, zeroDigit);
        // Unsigned byte compares: a byte at or above the zero whose value is at most maxValue.
        const __m128i atLeastZero = _mm_cmpeq_epi8(_mm_max_epu8(chars, zeroDigit), chars);
        const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(value, maxValue), value);
        const __m128i cells = _mm_and_si128(value, _mm_and_si128(atLeastZero, inRange));
        const __m128i low = _mm_unpacklo_epi8(cells, zero);
        const __m128i high = _mm_unpackhi_epi8(cells, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column[0] + y), _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column[1] + y), _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column[2] + y), _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(column[3] + y), _mm_unpackhi_epi16(high, zero));
    }
}
#endif

// Fills the picture from row-major bytes, each mapped by cellValue.
void readCells(Grid& picture, const char* text, uint8_t zero, uint32_t maxColor) {
    const size_t width = picture.width();
    const size_t height = picture.height();
    size_t blockWidth = 0;
    size_t blockHeight = 0;
#if defined(__SSE2__)
    // Colour values fit a byte; above 255 every byte value is in range.
    if (maxColor <= 255 && width >= 4 && height >= 4) {
        blockWidth = width & ~size_t{3};
        blockHeight = height & ~size_t{3};
        const __m128i zeroValue = _mm_set1_epi8(static_cast<char>(zero));
        const __m128i maxValue = _mm_set1_epi8(static_cast<char>(maxColor));
        for (size_t x = 0; x < blockWidth; x += 4) {
            readStrip(picture, text, width, x, blockHeight, zeroValue, maxValue);
        }
    }
#endif
    // What the blocks left: the rows below them, then the columns right of them.
    for (size_t x = 0; x < width; ++x) {
        int32_t* column = picture[x].data();
        const size_t firstRow = x < blockWidth ? blockHeight : 0;
        const char* cell = text + firstRow * width + x;
        for (size_t y = firstRow; y < height; ++y, cell += width) {
            column[y] = cellValue(*cell, zero, maxColor);
        }
    }
}

}  // namespace

void readGridText(Grid& picture, const char* text, uint32_t maxColor) {
    readCells(picture, text, '0', maxColor);
}

void readGridBytes(Grid& picture, const uint8_t* cells) {
    readCells(picture, reinterpret_cast<const char*>(cells), 0, 255);
}
