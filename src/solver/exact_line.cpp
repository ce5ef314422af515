#include "solver/exact_line.h"

#include <algorithm>
#include <bit>

namespace {

// Largest table a mixed line may need, in (way of choosing its blocks) x (cell) entries.
constexpr size_t kMaxMixedTable = size_t{1} << 18;

// Sets of line positions as arrays of `words` 64-bit words, position p at bit p % 64 of word
// p / 64.
void shiftUp(uint64_t* dst, const uint64_t* src, int k, int words) {
    const int w = k / 64;
    const int b = k % 64;
    for (int i = words - 1; i >= 0; --i) {
        uint64_t v = i - w >= 0 ? src[i - w] << b : 0;
        if (b != 0 && i - w - 1 >= 0) {
            v |= src[i - w - 1] >> (64 - b);
        }
        dst[i] = v;
    }
}

void shiftDown(uint64_t* dst, const uint64_t* src, int k, int words) {
    const int w = k / 64;
    const int b = k % 64;
    for (int i = 0; i < words; ++i) {
        uint64_t v = i + w < words ? src[i + w] >> b : 0;
        if (b != 0 && i + w + 1 < words) {
            v |= src[i + w + 1] << (64 - b);
        }
        dst[i] = v;
    }
}

// dst: the seeds and every position a run of `open` cells leads to from a seed (position p
// leads to p + 1 when cell p is open). Adding the seeds to the open cells carries each seed
// through its run up to the first closed cell.
void fillUp(uint64_t* dst, const uint64_t* seeds, const uint64_t* open, int words) {
    uint64_t carry = 0;
    for (int i = 0; i < words; ++i) {
        const uint64_t a = seeds[i] & open[i];
        const uint64_t t = a + open[i];
        const uint64_t sum = t + carry;
        carry = (t < a || sum < t) ? 1 : 0;
        dst[i] = (sum ^ open[i]) | seeds[i];
    }
}

// dst bit p: cells p .. p + len - 1 are all in `cells` (runs doubled up to len).
void runStarts(uint64_t* dst, const uint64_t* cells, int len, uint64_t* scratch, int words) {
    std::copy(cells, cells + words, dst);
    for (int have = 1; have < len;) {
        const int step = std::min(have, len - have);
        shiftDown(scratch, dst, step, words);
        for (int i = 0; i < words; ++i) {
            dst[i] &= scratch[i];
        }
        have += step;
    }
}

// dst bit q: some start p in `starts` with p <= q < p + len.
void spread(uint64_t* dst, const uint64_t* starts, int len, uint64_t* scratch, int words) {
    std::copy(starts, starts + words, dst);
    for (int have = 1; have < len;) {
        const int step = std::min(have, len - have);
        shiftUp(scratch, dst, step, words);
        for (int i = 0; i < words; ++i) {
            dst[i] |= scratch[i];
        }
        have += step;
    }
}

uint64_t reverse64(uint64_t x) {
    x = __builtin_bswap64(x);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    return ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
}

// dst bit length - p = src bit p, for positions 0..length.
void mirror(uint64_t* dst, const uint64_t* src, int length, uint64_t* scratch, int words) {
    for (int i = 0; i < words; ++i) {
        scratch[i] = reverse64(src[words - 1 - i]);
    }
    shiftDown(dst, scratch, words * 64 - 1 - length, words);
}

}  // namespace

ExactLine::Result ExactLine::solve(const ClueLine& line, uint32_t* cells, int length) {
    length_ = length;
    slotOfColor_.assign(kMaxSolverColors + 2, 0);
    colorOfSlot_.assign(1, 0);
    for (const ClueBlock& block : line.blocks) {
        if (block.color < 1 || block.color > kMaxSolverColors) {
            return Result::contradiction;
        }
        if (slotOfColor_[block.color] == 0) {
            slotOfColor_[block.color] = static_cast<int32_t>(colorOfSlot_.size());
            colorOfSlot_.push_back(block.color);
        }
    }
    // Mixed lines whose blocks are all alike, or of one block, are laid out in order.
    bool ordered = !line.mixed || line.blocks.size() < 2;
    if (!ordered) {
        ordered = std::all_of(line.blocks.begin(), line.blocks.end(), [&](const ClueBlock& b) {
            const ClueBlock& a = line.blocks[0];
            return b.color == a.color && b.hidden == a.hidden && (b.hidden || b.len == a.len);
        });
    }
    if (ordered && std::all_of(line.blocks.begin(), line.blocks.end(), [&](const ClueBlock& b) {
            return !b.hidden && b.color == line.blocks[0].color;
        })) {
        return solveOneColour(line, cells, length);
    }
    buildBad(cells, length);
    return ordered ? solveOrdered(line, cells, length) : solveMixed(line, cells, length);
}

bool ExactLine::layOut(const int32_t* lens, int n, const uint64_t* black, const uint64_t* white,
                       uint64_t* empty, uint64_t* ended) {
    // empty[b]: positions p where cells 0..p-1 hold blocks 0..b-1 and end in an empty cell (or
    // p = 0); ended[b]: where they hold them and block b-1 ends at cell p-1.
    const int words = words_;
    uint64_t* start = &bits_[0];
    uint64_t* scratch = start + words;
    std::fill(scratch, scratch + words, 0);
    scratch[0] = 1;
    fillUp(empty, scratch, white, words);
    std::fill(ended, ended + words, 0);
    for (int b = 0; b < n; ++b) {
        runStarts(start, black, lens[b], scratch, words);
        const uint64_t* e = empty + b * words;
        uint64_t* next = ended + (b + 1) * words;
        bool any = false;
        for (int i = 0; i < words; ++i) {
            start[i] &= e[i];
            any = any || start[i] != 0;
        }
        if (!any) {
            return false;
        }
        shiftUp(next, start, lens[b], words);
        for (int i = 0; i < words; ++i) {
            start[i] = next[i] & white[i];
        }
        shiftUp(scratch, start, 1, words);
        fillUp(empty + (b + 1) * words, scratch, white, words);
    }
    const int last = length_;
    const uint64_t bit = uint64_t{1} << (last % 64);
    return ((empty[n * words + last / 64] | ended[n * words + last / 64]) & bit) != 0;
}

ExactLine::Result ExactLine::solveOneColour(const ClueLine& line, uint32_t* cells, int length) {
    const int n = static_cast<int>(line.blocks.size());
    const int L = length;
    int64_t need = n > 0 ? n - 1 : 0;
    for (const ClueBlock& block : line.blocks) {
        need += block.len;
    }
    if (need > L) {
        return Result::contradiction;
    }
    const int words = L / 64 + 1;
    words_ = words;
    const uint32_t colour = n > 0 ? uint32_t{1} << line.blocks[0].color : 0;
    // Scratch (2), the four cell masks, the sets of both passes, and the results (3).
    const size_t sets = static_cast<size_t>(n + 1) * words;
    bits_.assign(static_cast<size_t>(9) * words + 4 * sets, 0);
    uint64_t* blackF = &bits_[2 * words];
    uint64_t* whiteF = blackF + words;
    uint64_t* blackR = whiteF + words;
    uint64_t* whiteR = blackR + words;
    uint64_t* emptyF = whiteR + words;
    uint64_t* endedF = emptyF + sets;
    uint64_t* emptyR = endedF + sets;
    uint64_t* endedR = emptyR + sets;
    uint64_t* filled = endedR + sets;
    uint64_t* blank = filled + words;
    uint64_t* t = blank + words;
    for (int i = 0; i < L; ++i) {
        const int r = L - 1 - i;
        if (cells[i] & colour) {
            blackF[i / 64] |= uint64_t{1} << (i % 64);
            blackR[r / 64] |= uint64_t{1} << (r % 64);
        }
        if (cells[i] & 1) {
            whiteF[i / 64] |= uint64_t{1} << (i % 64);
            whiteR[r / 64] |= uint64_t{1} << (r % 64);
        }
    }
    lens_.resize(2 * static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        lens_[b] = line.blocks[b].len;
        lens_[n + b] = line.blocks[n - 1 - b].len;
    }
    if (!layOut(lens_.data(), n, blackF, whiteF, emptyF, endedF) ||
        !layOut(lens_.data() + n, n, blackR, whiteR, emptyR, endedR)) {
        return Result::contradiction;
    }
    uint64_t* scratch = &bits_[0];
    uint64_t* other = scratch + words;
    // Block b can start at p when the blocks before it end by p - 1 with cell p - 1 empty, its
    // cells can be filled, and the blocks after it fit from p + len on, cell p + len empty.
    for (int b = 0; b < n; ++b) {
        const int len = lens_[b];
        mirror(t, emptyR + (n - 1 - b) * words, L, scratch, words);
        shiftDown(other, t, len, words);
        runStarts(t, blackF, len, scratch, words);
        for (int i = 0; i < words; ++i) {
            t[i] &= other[i] & emptyF[b * words + i];
        }
        spread(other, t, len, scratch, words);
        for (int i = 0; i < words; ++i) {
            filled[i] |= other[i];
        }
    }
    // Cell p can be empty when blocks 0..b-1 fit before it and blocks b.. after it.
    for (int b = 0; b <= n; ++b) {
        const uint64_t* er = emptyR + (n - b) * words;
        const uint64_t* dr = endedR + (n - b) * words;
        for (int i = 0; i < words; ++i) {
            other[i] = er[i] | dr[i];
        }
        mirror(t, other, L, scratch, words);
        shiftDown(other, t, 1, words);
        for (int i = 0; i < words; ++i) {
            blank[i] |= (emptyF[b * words + i] | endedF[b * words + i]) & other[i];
        }
    }
    possible_.assign(L, 0);
    for (int i = 0; i < L; ++i) {
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (blank[i / 64] & whiteF[i / 64] & bit) {
            possible_[i] |= 1;
        }
        if (filled[i / 64] & bit) {
            possible_[i] |= colour;
        }
    }
    return narrow(cells, possible_.data(), L);
}

void ExactLine::beginPossible(int length) {
    const size_t W = static_cast<size_t>(length) + 1;
    cover_.assign(colorOfSlot_.size() * (W + 1), 0);
    reach_.assign(2 * W, 0);
    possible_.assign(length, 0);
}

void ExactLine::addCovers(int length) {
    const size_t W = static_cast<size_t>(length) + 1;
    for (size_t s = 1; s < colorOfSlot_.size(); ++s) {
        const int32_t* cover = &cover_[s * (W + 1)];
        const uint32_t bit = uint32_t{1} << colorOfSlot_[s];
        int32_t sum = 0;
        for (int i = 0; i < length; ++i) {
            sum += cover[i];
            if (sum > 0) {
                possible_[i] |= bit;
            }
        }
    }
}

ExactLine::Result ExactLine::narrow(uint32_t* cells, const uint32_t* possible, int length) {
    for (int i = 0; i < length; ++i) {
        cells[i] &= possible[i];
        if (cells[i] == 0) {
            return Result::contradiction;
        }
    }
    return Result::done;
}

void ExactLine::buildBad(const uint32_t* cells, int length) {
    const size_t stride = static_cast<size_t>(length) + 1;
    bad_.assign(colorOfSlot_.size() * stride, 0);
    for (size_t slot = 0; slot < colorOfSlot_.size(); ++slot) {
        const uint32_t bit = uint32_t{1} << colorOfSlot_[slot];
        int32_t* b = &bad_[slot * stride];
        for (int i = 0; i < length; ++i) {
            b[i + 1] = b[i] + ((cells[i] & bit) == 0 ? 1 : 0);
        }
    }
}

ExactLine::Result ExactLine::solveOrdered(const ClueLine& line, uint32_t* cells, int length) {
    const int n = static_cast<int>(line.blocks.size());
    const int L = length;
    const size_t W = static_cast<size_t>(L) + 1;
    fE_.assign((n + 1) * W, 0);
    fB_.assign((n + 1) * W, 0);
    gE_.assign((n + 1) * W, 0);
    gB_.assign((n + 1) * W, 0);
    auto at = [W](std::vector<uint8_t>& v, int b, int i) -> uint8_t& { return v[b * W + i]; };
    auto slot = [&](int b) { return slotOfColor_[line.blocks[b].color]; };
    // A same-coloured block before b (or after it) needs an empty cell between them.
    auto gapBefore = [&](int b) {
        return b > 0 && line.blocks[b - 1].color == line.blocks[b].color;
    };
    auto gapAfter = [&](int b) {
        return b + 1 < n && line.blocks[b + 1].color == line.blocks[b].color;
    };
    // States (b, i) that can be part of a layout: the blocks before b fit before cell i
    // (minPre) and those from b on after it (minSuf). Only these are computed.
    minPre_.assign(n + 1, 0);
    minSuf_.assign(n + 1, 0);
    for (int b = 0; b < n; ++b) {
        minPre_[b + 1] = minPre_[b] + (gapBefore(b) ? 1 : 0) + line.blocks[b].len;
    }
    for (int b = n - 1; b >= 0; --b) {
        minSuf_[b] = minSuf_[b + 1] + (gapAfter(b) ? 1 : 0) + line.blocks[b].len;
    }
    if (minSuf_[0] > L) {
        return Result::contradiction;
    }
    bLo_.assign(W, 0);
    bHi_.assign(W, 0);
    for (int i = 0, lo = 0, hi = 0; i <= L; ++i) {
        while (hi < n && minPre_[hi + 1] <= i) {
            ++hi;
        }
        while (lo < n && minSuf_[lo] > L - i) {
            ++lo;
        }
        bLo_[i] = lo;
        bHi_[i] = hi;
    }
    // Forward: fE[b][i] the first i cells hold blocks 0..b-1 and cell i-1 is empty (or i = 0);
    // fB[b][i] they hold them and block b-1 ends at cell i-1.
    at(fE_, 0, 0) = 1;
    for (int i = 0; i <= L; ++i) {
        for (int b = bLo_[i]; b <= bHi_[i]; ++b) {
            const bool e = at(fE_, b, i) != 0;
            const bool f = at(fB_, b, i) != 0;
            if (!e && !f) {
                continue;
            }
            if (i < L && canColor(0, i, i + 1)) {
                at(fE_, b, i + 1) = 1;
            }
            // A block of hidden length before grows by one more cell.
            if (f && i < L && line.blocks[b - 1].hidden && canColor(slot(b - 1), i, i + 1)) {
                at(fB_, b, i + 1) = 1;
            }
            if (b == n) {
                continue;
            }
            const int len = line.blocks[b].len;
            if ((e || !gapBefore(b)) && i + len <= L && canColor(slot(b), i, i + len)) {
                at(fB_, b + 1, i + len) = 1;
            }
        }
    }
    if (!at(fE_, n, L) && !at(fB_, n, L)) {
        return Result::contradiction;
    }
    // Backward: gE[b][i] cells i.. hold blocks b..n-1 and cell i is empty (or i = L); gB[b][i]
    // they hold them and block b starts at cell i.
    at(gE_, n, L) = 1;
    auto endOk = [&](int b, int e) {
        return at(gE_, b + 1, e) || (at(gB_, b + 1, e) && !gapAfter(b));
    };
    for (int i = L - 1; i >= 0; --i) {
        for (int b = bHi_[i]; b >= bLo_[i]; --b) {
            if (canColor(0, i, i + 1) && (at(gE_, b, i + 1) || at(gB_, b, i + 1))) {
                at(gE_, b, i) = 1;
            }
            if (b == n) {
                continue;
            }
            const ClueBlock& block = line.blocks[b];
            if (block.hidden) {
                if (canColor(slot(b), i, i + 1) && (endOk(b, i + 1) || at(gB_, b, i + 1))) {
                    at(gB_, b, i) = 1;
                }
            } else if (i + block.len <= L && canColor(slot(b), i, i + block.len) &&
                       endOk(b, i + block.len)) {
                at(gB_, b, i) = 1;
            }
        }
    }
    // What each cell can be: empty between two halves that meet there; a block's colour where a
    // start allowed from the left meets a layout of the rest from the right.
    beginPossible(L);
    uint32_t* possible = possible_.data();
    for (int i = 0; i < L; ++i) {
        if (!canColor(0, i, i + 1)) {
            continue;
        }
        for (int b = bLo_[i]; b <= bHi_[i]; ++b) {
            if ((at(fE_, b, i) || at(fB_, b, i)) && (at(gE_, b, i + 1) || at(gB_, b, i + 1))) {
                possible[i] |= 1;
                break;
            }
        }
    }
    for (int b = 0; b < n; ++b) {
        const ClueBlock& block = line.blocks[b];
        const int s = slot(b);
        auto startOk = [&](int i) { return at(fE_, b, i) || (at(fB_, b, i) && !gapBefore(b)); };
        if (!block.hidden) {
            int32_t* cover = &cover_[s * (W + 1)];
            for (int i = minPre_[b]; i + block.len <= L; ++i) {
                if (at(gB_, b, i) && startOk(i)) {
                    ++cover[i];
                    --cover[i + block.len];
                }
            }
            continue;
        }
        addHiddenBlock(s, L, startOk, [&](int e) { return endOk(b, e); });
    }
    addCovers(L);
    return narrow(cells, possible, L);
}

ExactLine::Result ExactLine::checkDecided(const ClueLine& line, const uint32_t* cells, int length) {
    decided_.assign(length, 0);
    for (int i = 0; i < length; ++i) {
        if (cells[i] == 0) {
            return Result::contradiction;
        }
        if (!std::has_single_bit(cells[i])) {
            return Result::notExact;
        }
        decided_[i] = std::countr_zero(cells[i]);
    }
    return lineFitsClue(line, decided_) ? Result::done : Result::contradiction;
}

ExactLine::Result ExactLine::solveMixed(const ClueLine& line, uint32_t* cells, int length) {
    // Blocks of the same length, colour and kind are one type; a state is how many of each
    // type are placed, numbered in mixed radix.
    struct Type {
        ClueBlock block;
        int count = 0;
        size_t radix = 1;
    };
    std::vector<Type> types;
    for (const ClueBlock& block : line.blocks) {
        auto it = std::find_if(types.begin(), types.end(), [&](const Type& t) {
            return t.block.color == block.color && t.block.hidden == block.hidden &&
                   (block.hidden || t.block.len == block.len);
        });
        if (it == types.end()) {
            types.push_back(Type{block, 1, 1});
        } else {
            ++it->count;
        }
    }
    const int L = length;
    const size_t W = static_cast<size_t>(L) + 1;
    size_t states = 1;
    for (Type& t : types) {
        t.radix = states;
        states *= static_cast<size_t>(t.count) + 1;
        if (types.size() > 32 || states * W > kMaxMixedTable) {
            return checkDecided(line, cells, length);
        }
    }
    const int T = static_cast<int>(types.size());
    const size_t full = states - 1;
    std::vector<uint32_t> sameColor(T, 0);
    for (int t = 0; t < T; ++t) {
        for (int u = 0; u < T; ++u) {
            if (types[u].block.color == types[t].block.color) {
                sameColor[t] |= uint32_t{1} << u;
            }
        }
    }
    auto used = [&](size_t x, int t) {
        return static_cast<int>((x / types[t].radix) % (types[t].count + 1));
    };
    auto slot = [&](int t) { return slotOfColor_[types[t].block.color]; };
    fE_.assign(states * W, 0);
    mfB_.assign(states * W, 0);
    gE_.assign(states * W, 0);
    mgB_.assign(states * W, 0);
    // Forward: fE[x][i] the first i cells hold the blocks of state x, cell i-1 empty; mfB[x][i]
    // the types of the block that can end at cell i-1.
    fE_[0] = 1;
    for (int i = 0; i <= L; ++i) {
        for (size_t x = 0; x < states; ++x) {
            const bool e = fE_[x * W + i] != 0;
            const uint32_t m = mfB_[x * W + i];
            if (!e && m == 0) {
                continue;
            }
            if (i < L && canColor(0, i, i + 1)) {
                fE_[x * W + i + 1] = 1;
            }
            for (int t = 0; t < T; ++t) {
                const ClueBlock& block = types[t].block;
                const uint32_t bit = uint32_t{1} << t;
                if (block.hidden && (m & bit) && i < L && canColor(slot(t), i, i + 1)) {
                    mfB_[x * W + i + 1] |= bit;
                }
                if (used(x, t) == types[t].count || !(e || (m & ~sameColor[t]))) {
                    continue;
                }
                const size_t next = x + types[t].radix;
                const int len = block.hidden ? 1 : block.len;
                if (i + len <= L && canColor(slot(t), i, i + len)) {
                    mfB_[next * W + i + len] |= bit;
                }
            }
        }
    }
    if (!fE_[full * W + L] && mfB_[full * W + L] == 0) {
        return Result::contradiction;
    }
    // Backward: gE[r][i] cells i.. hold the blocks of state r, cell i empty; mgB[r][i] the types
    // of the block that can start at cell i.
    gE_[0 * W + L] = 1;
    auto endOk = [&](size_t rest, int e, int t) {
        return gE_[rest * W + e] || (mgB_[rest * W + e] & ~sameColor[t]);
    };
    for (int i = L - 1; i >= 0; --i) {
        for (size_t r = 0; r < states; ++r) {
            if (canColor(0, i, i + 1) && (gE_[r * W + i + 1] || mgB_[r * W + i + 1])) {
                gE_[r * W + i] = 1;
            }
            for (int t = 0; t < T; ++t) {
                if (used(r, t) == 0) {
                    continue;
                }
                const ClueBlock& block = types[t].block;
                const uint32_t bit = uint32_t{1} << t;
                const size_t rest = r - types[t].radix;
                if (block.hidden) {
                    if (canColor(slot(t), i, i + 1) &&
                        (endOk(rest, i + 1, t) || (mgB_[r * W + i + 1] & bit))) {
                        mgB_[r * W + i] |= bit;
                    }
                } else if (i + block.len <= L && canColor(slot(t), i, i + block.len) &&
                           endOk(rest, i + block.len, t)) {
                    mgB_[r * W + i] |= bit;
                }
            }
        }
    }
    beginPossible(L);
    uint32_t* possible = possible_.data();
    for (int i = 0; i < L; ++i) {
        if (!canColor(0, i, i + 1)) {
            continue;
        }
        for (size_t x = 0; x < states; ++x) {
            const size_t r = full - x;
            if ((fE_[x * W + i] || mfB_[x * W + i]) &&
                (gE_[r * W + i + 1] || mgB_[r * W + i + 1])) {
                possible[i] |= 1;
                break;
            }
        }
    }
    for (size_t x = 0; x < states; ++x) {
        for (int t = 0; t < T; ++t) {
            if (used(x, t) == types[t].count) {
                continue;
            }
            const ClueBlock& block = types[t].block;
            const uint32_t bit = uint32_t{1} << t;
            const size_t r = full - x;
            const size_t rest = r - types[t].radix;
            const int s = slot(t);
            auto startOk = [&](int i) {
                return fE_[x * W + i] || (mfB_[x * W + i] & ~sameColor[t]);
            };
            if (!block.hidden) {
                int32_t* cover = &cover_[s * (W + 1)];
                for (int i = 0; i + block.len <= L; ++i) {
                    if ((mgB_[r * W + i] & bit) && startOk(i)) {
                        ++cover[i];
                        --cover[i + block.len];
                    }
                }
                continue;
            }
            addHiddenBlock(s, L, startOk, [&](int e) { return endOk(rest, e, t); });
        }
    }
    addCovers(L);
    return narrow(cells, possible, L);
}
