// Clue lines of black-and-white pictures: every line becomes a bit mask of its filled cells,
// and its blocks are read off the mask from the line's end, with no work per gap or per cell.
#include <algorithm>
#include <bit>

#include "model/cell_runs.h"
#include "model/picture_lines.h"

namespace {

using NumDot = NumLine::NumDot;

constexpr uint32_t kBlackWhite = 1;  // the OR of cells that are all 0 or 1

// The number of set bits, by adding neighbouring bit fields: the x86-64 baseline has no
// population-count instruction and the library would call out for it.
inline size_t countBits(uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555;
    v = (v & 0x3333333333333333) + ((v >> 2) & 0x3333333333333333);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<size_t>((v * 0x0101010101010101) >> 56);
}

// In a mask m of filled cells the blocks start at m & ~(m << 1) and end at m & ~(m >> 1). A
// line held in several words (bit i of word k is cell 64k + i, no bits past the line) carries
// the neighbouring bit over from the word below or above.
uint64_t blockStarts(const uint64_t* words, size_t k) {
    const uint64_t below = k > 0 ? words[k - 1] >> 63 : 0;
    return words[k] & ~((words[k] << 1) | below);
}
uint64_t blockEnds(const uint64_t* words, size_t count, size_t k) {
    const uint64_t above = k + 1 < count ? words[k + 1] << 63 : 0;
    return words[k] & ~((words[k] >> 1) | above);
}

// The lowest set bit of a word that has one; the builtin skips the library's test for zero.
inline int lowBit(uint64_t word) {
#if defined(__GNUC__)
    return __builtin_ctzll(word);
#else
    return std::countr_zero(word);
#endif
}

// The `blocks` blocks of a line of at most 64 cells, written from the line's end. Starts and
// ends are taken from the low bit up (clearing the lowest bit is one step, so the walk is not
// held up by the bit search) and stored from the back of `out`: the block nearest the line's
// end lands first.
inline void wordBlocksFromEnd(uint64_t m, size_t blocks, NumDot* out) {
    uint64_t starts = m & ~(m << 1);
    uint64_t ends = m & ~(m >> 1);
    for (NumDot* to = out + blocks; to != out;) {
        *--to = NumDot{lowBit(ends) - lowBit(starts) + 1, 1, false};
        starts &= starts - 1;
        ends &= ends - 1;
    }
}

// The same for a line of any number of words: a block that crosses into a higher word waits
// there for its end.
void blocksFromEnd(const uint64_t* words, size_t count, size_t blocks, NumDot* out) {
    bool open = false;  // a block has started below and has not ended yet
    size_t openStart = 0;
    for (size_t k = 0; k < count; ++k) {
        uint64_t starts = blockStarts(words, k);
        uint64_t ends = blockEnds(words, count, k);
        const size_t base = k * 64;
        if (open) {
            if (ends == 0) {
                continue;  // the block fills this whole word
            }
            out[--blocks] =
                NumDot{static_cast<int32_t>(base + lowBit(ends) - openStart + 1), 1, false};
            ends &= ends - 1;
            open = false;
        }
        while (starts != 0) {
            const int s = lowBit(starts);
            starts &= starts - 1;
            if (ends == 0) {
                open = true;
                openStart = base + static_cast<size_t>(s);
                break;
            }
            out[--blocks] = NumDot{lowBit(ends) - s + 1, 1, false};
            ends &= ends - 1;
        }
    }
}

// Rebuilds a line of at most 64 cells from its mask, writing the blocks straight into it;
// returns how many.
inline size_t wordToLine(uint64_t m, NumLine& line) {
    const size_t blocks = countBits(m & ~(m << 1));
    wordBlocksFromEnd(m, blocks, line.dots.assignForOverwrite(blocks));
    return blocks;
}

// The same for a line of `count` words.
size_t wordsToLine(const uint64_t* words, size_t count, NumLine& line) {
    if (count == 1) {
        return wordToLine(words[0], line);
    }
    size_t blocks = 0;
    for (size_t k = 0; k < count; ++k) {
        blocks += countBits(blockStarts(words, k));
    }
    blocksFromEnd(words, count, blocks, line.dots.assignForOverwrite(blocks));
    return blocks;
}

// `length` bits (at most 64) of a bit stream from bit `at`; the stream has a word past every bit
// that can be asked for.
inline uint64_t bitsAt(const uint64_t* stream, size_t at, size_t length) {
    const size_t word = at / 64;
    const unsigned shift = at % 64;
    uint64_t bits = stream[word] >> shift;
    if (shift != 0) {
        bits |= stream[word + 1] << (64 - shift);
    }
    return length == 64 ? bits : bits & ((uint64_t{1} << length) - 1);
}

}  // namespace

std::optional<size_t> deriveBlackWhiteColumnLines(const Grid& picture,
                                                  std::vector<NumLine>& columns) {
    const size_t width = picture.width();
    const size_t height = picture.height();
    const size_t total = width * height;
    columns.resize(width);
    // The picture is one run of cells, column after column: its filled cells become one bit
    // stream, read in whole words with no ragged column ends, and each column is then a slice.
    thread_local std::vector<uint64_t> streamBuffer;
    streamBuffer.resize(total / 64 + 2);
    uint64_t* stream = streamBuffer.data();
    const int32_t* cells = picture.data();
    uint32_t seen = 0;
    const size_t fullWords = total / 64;
    for (size_t w = 0; w < fullWords; ++w) {
        stream[w] = nonZeroMask64(cells + w * 64, seen);
        if (w % 16 == 15 && seen > kBlackWhite) {
            return std::nullopt;  // a colour picture: leave early
        }
    }
    // The last cells, fewer than 64, through a zero-padded copy.
    int32_t tail[64] = {};
    std::copy(cells + fullWords * 64, cells + total, tail);
    stream[fullWords] = nonZeroMask64(tail, seen);
    if (seen > kBlackWhite) {
        return std::nullopt;
    }
    stream[fullWords + 1] = 0;

    size_t most = 0;
    if (height <= 64) {  // most pictures: a column is one word
        for (size_t x = 0; x < width; ++x) {
            most = std::max(most, wordToLine(bitsAt(stream, x * height, height), columns[x]));
        }
        return most;
    }
    const size_t wordCount = (height + 63) / 64;
    thread_local std::vector<uint64_t> columnBuffer;
    columnBuffer.resize(wordCount);
    uint64_t* column = columnBuffer.data();
    for (size_t x = 0; x < width; ++x) {
        for (size_t k = 0; k < wordCount; ++k) {
            column[k] = bitsAt(stream, x * height + k * 64, std::min<size_t>(64, height - k * 64));
        }
        most = std::max(most, wordsToLine(column, wordCount, columns[x]));
    }
    return most;
}

std::optional<size_t> deriveBlackWhiteRowLines(const Grid& picture, std::vector<NumLine>& rows) {
    const size_t width = picture.width();
    const size_t height = picture.height();
    rows.resize(height);
    if (width == 0) {
        for (NumLine& row : rows) {
            row.dots.clear();
        }
        return 0;
    }
    // Sixteen rows at a time: their masks are gathered band by band of 32 columns, then their
    // blocks are read off while the masks are still at hand.
    const int32_t* cells = picture.data();
    const size_t total = width * height;
    size_t most = 0;
    if (width <= 64) {  // most pictures: a row is one word, at most two bands
        for (size_t y0 = 0; y0 < height; y0 += 16) {
            const size_t count = std::min<size_t>(16, height - y0);
            uint32_t low[16], high[16] = {};
            uint32_t seen =
                bandRowBits(cells, height, total, 0, std::min<size_t>(32, width), y0, count, low);
            if (width > 32) {
                seen |= bandRowBits(cells, height, total, 32, width, y0, count, high);
            }
            if (seen > kBlackWhite) {
                return std::nullopt;
            }
            for (size_t r = 0; r < count; ++r) {
                const uint64_t m = low[r] | static_cast<uint64_t>(high[r]) << 32;
                most = std::max(most, wordToLine(m, rows[y0 + r]));
            }
        }
        return most;
    }
    const size_t wordCount = (width + 63) / 64;
    thread_local std::vector<uint64_t> maskBuffer;
    maskBuffer.resize(16 * wordCount);
    uint64_t* masks = maskBuffer.data();
    for (size_t y0 = 0; y0 < height; y0 += 16) {
        const size_t count = std::min<size_t>(16, height - y0);
        std::fill(masks, masks + count * wordCount, 0);
        for (size_t first = 0; first < width; first += 32) {
            uint32_t bits[16];
            const uint32_t seen = bandRowBits(cells, height, total, first,
                                              std::min(first + 32, width), y0, count, bits);
            if (seen > kBlackWhite) {
                return std::nullopt;
            }
            for (size_t r = 0; r < count; ++r) {
                masks[r * wordCount + first / 64] |= static_cast<uint64_t>(bits[r]) << (first % 64);
            }
        }
        for (size_t r = 0; r < count; ++r) {
            most = std::max(most, wordsToLine(masks + r * wordCount, wordCount, rows[y0 + r]));
        }
    }
    return most;
}
