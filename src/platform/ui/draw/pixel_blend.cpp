/*
 * Blends one premultiplied colour over a box of 32-bit pixels. fillBox() writes an opaque colour
 * directly; otherwise each channel becomes the source plus the scaled old value, four pixels at a
 * time with SSE2 and through over() for what is left. Both ways round alike, so a pixel's result
 * does not depend on which one handled it.
 */
#include "platform/ui/draw/pixel_blend.h"

#include <algorithm>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pixel_blend {
namespace {

// ia must be 255 - sa. With sa = 128, an old alpha of 255 gives 128 + 127 = 255. The cap matters
// when a source channel exceeds its alpha: 200 + 127 would otherwise spill into the next channel.
inline uint32_t over(uint32_t p, uint32_t sa, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t ia) {
    const uint32_t a = std::min(255u, sa + mul255(p >> 24, ia));
    const uint32_t r = std::min(255u, sr + mul255((p >> 16) & 255, ia));
    const uint32_t g = std::min(255u, sg + mul255((p >> 8) & 255, ia));
    const uint32_t b = std::min(255u, sb + mul255(p & 255, ia));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

void fillBox(unsigned char* data, int stride, int x0, int y0, int x1, int y1, uint32_t pixel) {
    // std::fill needs its range in order, so empty and reversed boxes leave first.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const uint32_t sa = pixel >> 24;
    if (sa == 255) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            std::fill(row + x0, row + x1, pixel);
        }
        return;
    }
    const uint32_t sr = (pixel >> 16) & 255, sg = (pixel >> 8) & 255, sb = pixel & 255;
    const uint32_t ia = 255 - sa;
    auto at = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride) + x;
    };
    int xs = x0;  // the columns from here on are done one by one
#ifdef __SSE2__
    // Four pixels at a time: (x * y + 0x80) * 257 >> 16 is mul255's rounding.
    const __m128i zero = _mm_setzero_si128(), src = _mm_set1_epi32(static_cast<int>(pixel));
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i half = _mm_set1_epi16(0x80), k257 = _mm_set1_epi16(0x0101);
    auto scale = [&](__m128i v) {
        // The sum is at most 65153 and fits an unsigned 16-bit lane. For v = 255 and alpha = 127
        // it is 32513, which scales to 127.
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, alpha), half), k257);
    };
    auto blend4 = [&](__m128i d) {
        // Bytes are widened to 16 bits to hold the products, then packed again; the saturating add
        // does the work of min() in over().
        const __m128i lo = scale(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = scale(_mm_unpackhi_epi8(d, zero));
        return _mm_adds_epu8(src, _mm_packus_epi16(lo, hi));
    };
    // Runs of four along the rows, then the last few columns in runs of four rows (a thin
    // vertical line is a few pixels wide and many tall).
    xs = x0 + (x1 - x0) / 4 * 4;
    // For x0 = 2 and x1 = 13, xs is 10: two runs of four, then columns 10 to 12.
    for (int y = y0; y < y1 && xs > x0; ++y) {
        for (int x = x0; x < xs; x += 4) {
            auto* p = reinterpret_cast<__m128i*>(at(x, y));
            _mm_storeu_si128(p, blend4(_mm_loadu_si128(p)));
        }
    }
    if (xs < x1) {
        int y = y0;
        for (; y + 4 <= y1; y += 4) {
            for (int x = xs; x < x1; ++x) {
                uint32_t* p[4] = {at(x, y), at(x, y + 1), at(x, y + 2), at(x, y + 3)};
                __m128i v =
                    blend4(_mm_setr_epi32(static_cast<int>(*p[0]), static_cast<int>(*p[1]),
                                          static_cast<int>(*p[2]), static_cast<int>(*p[3])));
                // The lowest pixel is stored, then the next one is shifted down into its place.
                for (uint32_t* q : p) {
                    *q = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
                    v = _mm_srli_si128(v, 4);
                }
            }
        }
        // Up to three rows remain when the height is not a multiple of four.
        for (; y < y1; ++y) {
            for (int x = xs; x < x1; ++x) {
                *at(x, y) = over(*at(x, y), sa, sr, sg, sb, ia);
            }
        }
    }
    return;
#endif
    // Without SSE2, xs is still x0 and this loop does the whole box.
    for (int y = y0; y < y1; ++y) {
        for (int x = xs; x < x1; ++x) {
            *at(x, y) = over(*at(x, y), sa, sr, sg, sb, ia);
        }
    }
}

}  // namespace pixel_blend
