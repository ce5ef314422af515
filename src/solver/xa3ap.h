#pragma once
#include <cstdint>
#include <vector>

// First stage of the X3 layout: walks the filled cells of a picture in a random flood order and
// gives every cell its digit. `cells` is row-major (index x + y * width); on entry 1 to 15 is a
// filled cell of that colour, 0 an empty one. On exit a filled cell of colour q holds
// 16 * q + (neighbours walked before it), an empty cell 1 + its filled neighbours (or 1 + a
// random 0..7 when it has none). The generator is seeded with 255 at every construction.
class xa3ap {
  public:
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t>* cells = nullptr;
    std::vector<int32_t> counts;
    std::vector<int32_t> queue;

    xa3ap(int width, std::vector<uint32_t>& cells);
    ~xa3ap() = default;
    xa3ap(const xa3ap&) = delete;
    xa3ap& operator=(const xa3ap&) = delete;

    static bool isFree(uint32_t value) { return value >= 1 && value <= 15; }
    void PlusB(int i);

  private:
    std::vector<char> queued;  // queue membership, so the duplicate check is O(1)
};
