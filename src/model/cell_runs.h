#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One run of equal cells found while deriving clue lines: plain data, so scratch buffers of runs
// need no initialising.
struct CellRun {
    int32_t count;
    int32_t color;
};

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
