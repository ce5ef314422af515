#pragma once
// Small pages built in the test, and a virtual clock so that step times are exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/jc_data.h"
#include "platform/base/environment.h"
#include "support/page_builder.h"

namespace kletka_test {

constexpr int64_t kStart = 1'600'000'000;  // seconds

// A prepared page from its answer rows: one digit per cell, '0' empty.
inline JCData makePage(const std::vector<std::string>& rows, uint64_t colorCount = 1) {
    return test_support::PageBuilder::fromRows(rows).colors(colorCount).build();
}

// An empty linked-number page of w x h cells with two numbered cells.
inline JCData makePhilPage(uint64_t w, uint64_t h) {
    return test_support::PageBuilder(w, h)
        .philDots({{0, 0, 2}, {static_cast<int32_t>(w - 1), static_cast<int32_t>(h - 1), 2}})
        .build();
}

// An environment of its own, installed for the test, whose clock is virtual.
class VirtualClockTest : public ::testing::Test {
  protected:
    VirtualClockTest() : installed(environment) {
        environment.clock.setVirtual(kStart * 1'000'000);
    }
    void advanceSeconds(int64_t s) { environment.clock.advance(s * 1'000'000); }

    Environment environment;
    Environment::Scope installed;
};

}  // namespace kletka_test
