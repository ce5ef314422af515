#pragma once
// Small pages built in the test, and a virtual clock so that step times are exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/jc_data.h"
#include "platform/base/clock.h"

namespace kletka_test {

constexpr int64_t kStart = 1'600'000'000;  // seconds

// A prepared page from its answer rows: one digit per cell, '0' empty.
inline JCData makePage(const std::vector<std::string>& rows, uint64_t colorCount = 1) {
    JCData page;
    page.height = rows.size();
    page.width = rows.empty() ? 0 : rows[0].size();
    page.colorCount = colorCount;
    page.colors.assign(12, 0);
    page.picture.assign(page.width, page.height, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            page.picture[x][y] = rows[y][x] - '0';
        }
    }
    page.prepareColors();
    return page;
}

// An empty linked-number page of w x h cells with two numbered cells.
inline JCData makePhilPage(uint64_t w, uint64_t h) {
    JCData page;
    page.width = w;
    page.height = h;
    page.colorCount = 1;
    page.colors.assign(12, 0);
    page.picture.assign(w, h, 0);
    page.philDots = {{0, 0, 2}, {static_cast<int32_t>(w - 1), static_cast<int32_t>(h - 1), 2}};
    page.prepareColors();
    return page;
}

class VirtualClockTest : public ::testing::Test {
  protected:
    void SetUp() override { PlatformClock::setVirtual(kStart * 1'000'000); }
    void TearDown() override { PlatformClock::useWallClock(); }
    static void advanceSeconds(int64_t s) { PlatformClock::advance(s * 1'000'000); }
};

}  // namespace kletka_test
