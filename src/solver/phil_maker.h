#pragma once
#include <cstdint>
#include <vector>

#include "model/grid.h"
#include "model/jc_do.h"

// Solving and making linked-number pages. A page is a grid of numbers (0 = no number); a
// solution joins every number n with another n by a path of exactly n cells (a single cell for
// 1) that steps between side neighbours, passes only through cells without a number and shares
// no cell with another path. Cells no path needs stay empty.

// Counts the solutions of a page up to two, by exact cover: every numbered cell is covered by
// exactly one path, every other cell by at most one.
class JCPhilSolver {
  public:
    enum class Result { none, unique, several, unknown };

    // `numbers` is [x][y]; nodeLimit bounds the search, candidateLimit the number of possible
    // paths it may enumerate first (beyond either the result is `unknown`).
    JCPhilSolver(const Grid& numbers, uint64_t nodeLimit = 4'000'000,
                 uint64_t candidateLimit = 3'000'000);
    Result solve();
    // The solutions found (at most two), each a list of paths from the end with the smaller
    // index (x + y * width) to the other.
    const std::vector<std::vector<PhilPath>>& solutions() const { return found; }
    uint64_t nodes() const { return nodeCount; }

  private:
    const Grid& numbers;
    uint64_t nodeLimit;
    uint64_t candidateLimit;
    uint64_t nodeCount = 0;
    std::vector<std::vector<PhilPath>> found;
};

// Makes a linked-number page from a picture: cuts the filled cells into paths of one colour
// each, 1 to maxLength cells long, and shortens paths where the numbers would allow another
// solution, until the page has exactly one (a page of single cells always has).
class JCPhilMaker {
  public:
    struct Options {
        uint32_t seed = 1;
        int32_t maxLength = 9;
        // How many rounds of checking and shortening may be made; when the check still cannot
        // decide after them, the result is marked not proved.
        int32_t maxRounds = 400;
        uint64_t nodeLimit = 4'000'000;
    };
    struct Result {
        std::vector<PhilPath> paths;  // covering exactly the filled cells
        Grid numbers;                 // [x][y], the numbers at the paths' ends
        bool unique = false;          // proved to have exactly one solution
        int32_t rounds = 0;           // checks made
    };

    // `picture` is [x][y] colour indices, 0 = background.
    static Result make(const Grid& picture, const Options& options);
    // The numbers of a page whose solution is `paths`.
    static Grid numbersOf(const std::vector<PhilPath>& paths, size_t width, size_t height);
};
