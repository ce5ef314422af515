#pragma once
// The fuzz input read as clue lines, shared by the solver targets.
#include <cstddef>
#include <cstdint>

#include "model/jc_data.h"

namespace fuzz {

// The input's bytes in turn; zeros once they run out.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool more() const { return pos_ < size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// How the bytes become a clue line: up to `maxBlocks - 1` blocks of length below `lengths`,
// colours from 1 to `colourChoices`.
struct LineShape {
    int maxBlocks;
    int lengths;
    int colourChoices;
};

// One clue line: a head byte (the top bit a mixed line, the rest the block count), then a
// length and a colour byte per block. Lengths of 250 and above stand for the odd cases: 255 a
// hidden length, 254 one far too long, the others zero.
inline NumLine readLine(Bytes& in, const LineShape& shape) {
    NumLine line;
    const uint8_t head = in.next();
    line.mixed = (head & 0x80) != 0;
    const int count = head % shape.maxBlocks;
    for (int k = 0; k < count; ++k) {
        const uint8_t len = in.next();
        const uint8_t colour = in.next();
        int32_t value = len % shape.lengths;
        if (len >= 250) {
            value = len == 255 ? -1 : (len == 254 ? 40000 : 0);
        }
        line.dots.push_back(NumLine::NumDot{value, 1 + colour % shape.colourChoices, false});
    }
    return line;
}

}  // namespace fuzz
