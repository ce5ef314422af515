// The complete solver on arbitrary small clue sets (hidden, zero and too long lengths, several
// colours, mixed lines) with a small budget, learning or not: every solution it returns fits
// every clue, no two are the same, and on the smallest pages a finished search counts what trying
// every grid finds (up to the number asked for).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_clue_bytes.h"
#include "model/jc_data.h"
#include "solver/complete_solver.h"

namespace {

using fuzz::Bytes;

// Solutions of the clues over every grid, up to `cap`; -1 when there are too many grids.
int bruteCount(const NonogramClues& clues, int cap) {
    const int cells = clues.width * clues.height;
    const int values = static_cast<int>(clues.pageColor.size());
    int64_t total = 1;
    for (int i = 0; i < cells; ++i) {
        total *= values;
        if (total > 4096) {
            return -1;
        }
    }
    int found = 0;
    Grid grid(clues.width, clues.height, 0);
    for (int64_t n = 0; n < total && found < cap; ++n) {
        int64_t m = n;
        for (int y = 0; y < clues.height; ++y) {
            for (int x = 0; x < clues.width; ++x) {
                grid[x][y] = clues.pageColor[m % values];
                m /= values;
            }
        }
        found += gridFitsClues(clues, grid) ? 1 : 0;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const int width = 1 + in.next() % 9;
    const int height = 1 + in.next() % 9;
    const int colours = 1 + in.next() % 3;
    JCData page;
    page.width = static_cast<uint64_t>(width);
    page.height = static_cast<uint64_t>(height);
    page.colorCount = static_cast<uint64_t>(colours);
    page.solution.lines.assign(2, {});
    for (int x = 0; x < width; ++x) {
        page.solution.lines[0].push_back(fuzz::readLine(in, {6, 8, colours}));
    }
    for (int y = 0; y < height; ++y) {
        page.solution.lines[1].push_back(fuzz::readLine(in, {6, 8, colours}));
    }
    SolverLimits limits;
    limits.maxNodes = 200;
    // Bounded by nodes alone: with a time budget the path of a run, and so what the fuzzer
    // learns from it, would depend on how busy the machine is.
    limits.maxSeconds = 1e9;
    limits.maxSolutions = 1 + in.next() % 3;
    // Mostly the learning search, with and without probing; now and then the one that does not
    // learn.
    const uint8_t road = in.next();
    limits.learn = road % 4 != 0;
    limits.probe = road / 4 % 2 == 0;
    const SolverReport report = solvePage(page, limits);
    NonogramClues clues;
    std::string reason;
    if (!cluesFromPage(page, clues, reason)) {
        return 0;
    }
    if (report.solutions.size() > static_cast<size_t>(limits.maxSolutions)) {
        std::abort();
    }
    for (size_t i = 0; i < report.solutions.size(); ++i) {
        if (!gridFitsClues(clues, report.solutions[i])) {
            std::abort();
        }
        for (size_t j = 0; j < i; ++j) {
            if (report.solutions[i] == report.solutions[j]) {
                std::abort();
            }
        }
    }
    // A finished search found them all, up to the limit; no search finds more than there are.
    const int brute = bruteCount(clues, limits.maxSolutions);
    if (brute >= 0 && static_cast<int>(report.solutions.size()) > brute) {
        std::abort();
    }
    if (report.exhausted && brute >= 0 && brute != static_cast<int>(report.solutions.size())) {
        std::abort();
    }
    return 0;
}
