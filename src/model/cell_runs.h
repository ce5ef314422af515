#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bit i set where a[i] != b[i], for at most 64 cells. Pictures are noisy, so comparing cells one
// branch at a time mispredicts often; the masks let the run boundaries be visited instead.
inline uint64_t differMask(const int32_t* a, const int32_t* b, size_t n) {
    uint64_t mask = 0;
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y)));
        mask |= static_cast<uint64_t>(~same & 0xF) << i;
    }
#endif
    for (; i < n; ++i) {
        mask |= static_cast<uint64_t>(a[i] != b[i]) << i;
    }
    return mask;
}

#if defined(__SSE2__)
// The OR of the four lanes.
inline uint32_t orLanes(__m128i v) {
    v = _mm_or_si128(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_or_si128(v, _mm_shuffle_epi32(v, 0xB1));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
}
#endif

#if defined(__SSE2__)
// Bit i set where cells[i] != 0, for 16 cells; `all` collects the OR of the cells.
inline uint32_t nonZeroMask16(const int32_t* cells, __m128i& all) {
    const __m128i* p = reinterpret_cast<const __m128i*>(cells);
    const __m128i a = _mm_loadu_si128(p);
    const __m128i b = _mm_loadu_si128(p + 1);
    const __m128i c = _mm_loadu_si128(p + 2);
    const __m128i d = _mm_loadu_si128(p + 3);
    all = _mm_or_si128(all, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    // Saturating packs keep zero as zero and anything else non-zero: 16 cells become 16 bytes,
    // and one compare gives their mask.
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    const int isZero = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return static_cast<uint32_t>(~isZero & 0xFFFF);
}
#endif

// Bit i set where cells[i] != 0, for 64 cells. `seen` collects the OR of the cells, so that a
// caller learns whether every cell was 0 or 1.
inline uint64_t nonZeroMask64(const int32_t* cells, uint32_t& seen) {
#if defined(__SSE2__)
    __m128i all = _mm_setzero_si128();
    const uint64_t mask = nonZeroMask16(cells, all) |
                          static_cast<uint64_t>(nonZeroMask16(cells + 16, all)) << 16 |
                          static_cast<uint64_t>(nonZeroMask16(cells + 32, all)) << 32 |
                          static_cast<uint64_t>(nonZeroMask16(cells + 48, all)) << 48;
    seen |= orLanes(all);
    return mask;
#else
    uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        seen |= static_cast<uint32_t>(cells[i]);
        mask |= static_cast<uint64_t>(cells[i] != 0) << i;
    }
    return mask;
#endif
}

// Row bits of a band of at most 32 columns of a column-major grid of `total` cells: for the
// `count` <= 16 rows from y0, bit x - first of rows[r] is the cell (x, y0 + r), for x from first
// to last - 1. Meant for cells that are 0 or 1: the result is the OR of the cells read, and the
// bits mean nothing when it is above 1. Each cell is shifted into place where it lies, so the
// grid is read in its own order and never transposed cell by cell.
inline uint32_t bandRowBits(const int32_t* cells, size_t height, size_t total, size_t first,
                            size_t last, size_t y0, size_t count, uint32_t rows[16]) {
#if defined(__SSE2__)
    // Lanes past `count` hold cells of the next column: they are cleared.
    const __m128i wanted = _mm_set1_epi32(static_cast<int32_t>(count));
    const __m128i keep0 = _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), wanted);
    const __m128i keep1 = _mm_cmplt_epi32(_mm_setr_epi32(4, 5, 6, 7), wanted);
    const __m128i keep2 = _mm_cmplt_epi32(_mm_setr_epi32(8, 9, 10, 11), wanted);
    const __m128i keep3 = _mm_cmplt_epi32(_mm_setr_epi32(12, 13, 14, 15), wanted);
    __m128i acc0 = _mm_setzero_si128(), acc1 = acc0, acc2 = acc0, acc3 = acc0, all = acc0;
    alignas(16) int32_t padded[16] = {};
    for (size_t x = first; x < last; ++x) {
        const size_t at = x * height + y0;
        const __m128i* p = reinterpret_cast<const __m128i*>(cells + at);
        if (at + 16 > total) {  // the last cells of the grid: read a copy, never past the end
            for (size_t r = 0; r < count; ++r) {
                padded[r] = cells[at + r];
            }
            p = reinterpret_cast<const __m128i*>(padded);
        }
        const __m128i a = _mm_and_si128(_mm_loadu_si128(p), keep0);
        const __m128i b = _mm_and_si128(_mm_loadu_si128(p + 1), keep1);
        const __m128i c = _mm_and_si128(_mm_loadu_si128(p + 2), keep2);
        const __m128i d = _mm_and_si128(_mm_loadu_si128(p + 3), keep3);
        all = _mm_or_si128(all, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(x - first));
        acc0 = _mm_or_si128(acc0, _mm_sll_epi32(a, shift));
        acc1 = _mm_or_si128(acc1, _mm_sll_epi32(b, shift));
        acc2 = _mm_or_si128(acc2, _mm_sll_epi32(c, shift));
        acc3 = _mm_or_si128(acc3, _mm_sll_epi32(d, shift));
    }
    __m128i* out = reinterpret_cast<__m128i*>(rows);
    _mm_storeu_si128(out, acc0);
    _mm_storeu_si128(out + 1, acc1);
    _mm_storeu_si128(out + 2, acc2);
    _mm_storeu_si128(out + 3, acc3);
    return orLanes(all);
#else
    (void)total;
    uint32_t seen = 0;
    for (size_t r = 0; r < 16; ++r) {
        rows[r] = 0;
    }
    for (size_t x = first; x < last; ++x) {
        const int32_t* p = cells + x * height + y0;
        for (size_t r = 0; r < count; ++r) {
            const uint32_t v = static_cast<uint32_t>(p[r]);
            seen |= v;
            rows[r] |= v << (x - first);
        }
    }
    return seen;
#endif
}
