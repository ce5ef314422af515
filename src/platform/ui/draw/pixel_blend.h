#pragma once
#include <cstdint>

// The 8-bit arithmetic of Cairo's image compositor for a solid source on premultiplied ARGB32
// pixels, so that pixels written here equal those Cairo writes.
namespace pixel_blend {

// x * y / 255, rounded as the compositor rounds it.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

// A solid premultiplied `pixel` OVER the box [x0, x1) x [y0, y1) of an image: each channel
// becomes the source's plus the pixel's times 1 - alpha, saturated. An opaque pixel replaces.
void fillBox(unsigned char* data, int stride, int x0, int y0, int x1, int y1, uint32_t pixel);

}  // namespace pixel_blend
