/*
 * Keeps the one engine in a function-local static, so it is constructed on first use, whichever
 * caller comes first.
 */
#include "solver/x3_random.h"

#include <random>

namespace {
std::minstd_rand& generator() {
    static std::minstd_rand engine(255);
    return engine;
}
}  // namespace

void X3Random::seed(uint32_t value) {
    generator().seed(value);
}

int32_t X3Random::next() {
    return static_cast<int32_t>(generator()());
}

int32_t X3Random::below(int32_t n) {
    return n <= 1 ? 0 : next() % n;
}
