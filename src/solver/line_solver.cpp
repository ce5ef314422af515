/*
 * Tests one row or column against its clues and turns what is certain into marks and dots, as far
 * as the hint level allows. TestLine snapshots the cells, cuts off the decided ends, bounds the
 * starts of the blocks in between and lets TestPart say whether the rest fits around each tried
 * start. A block with a single surviving start is placed, and AssignLine plans steps for those
 * already filled in. Mixed lines instead match filled runs to blocks by length. Both ways end in
 * placePlanned, which writes the dots and through SetDano flags the crossing lines.
 */
#include "solver/line_solver.h"

#include <algorithm>

#include "model/jc_data.h"

namespace {
constexpr int kFitNo = 0;
constexpr int kFitYes = 1;
constexpr int kFitUnknown = 2;
// Cells hold -1 for a dot, 0 while undecided and the colour number when filled, so a test for a
// value above 0 finds the filled ones.
constexpr int32_t kDot = -1;

// Earliest and latest starts of blocks that fit nowhere may run far outside the line.
int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -30000, 30000));
}
constexpr int32_t kUndecided = 0;
}  // namespace

// Blocks are stored in the reverse of the clue order: block b is clue n - 1 - b, the number its
// mark is planned under. The crossing lines are kept by address, as their vector may be filled
// only later.
JCalcLine::JCalcLine(JCData& page_, bool isRow_, short index_, std::vector<JCalcLine>& cross,
                     int hints_)
    : page(&page_), isRow(isRow_), index(index_), crossLines(&cross) {
    startX = isRow ? 0 : index;
    startY = isRow ? index : 0;
    stepX = isRow ? 1 : 0;
    stepY = isRow ? 0 : 1;
    length = static_cast<int16_t>(isRow ? page->width : page->height);
    const NumLine& line = page->getNumLine(isRow, static_cast<size_t>(index));
    mixed = line.mixed;
    blocks.reserve(line.dots.size());
    for (size_t k = line.dots.size(); k-- > 0;) {
        const NumLine::NumDot& dot = line.dots[k];
        NumBlock block;
        // Clues come from the page's picture; a longer block than the line fits nowhere,
        // whatever its length, so lengths are capped there to keep the arithmetic in range.
        block.len = static_cast<int16_t>(dot.count >= 2 ? std::min(dot.count, length + 1) : 1);
        // An unknown length is stored as 1, the least it can be, and this flag tells the other
        // methods that the block may run on to the next dot.
        block.hiddenLen = dot.count < 1;
        block.color = dot.color;
        hasHiddenLen = hasHiddenLen || block.hiddenLen;
        blocks.push_back(std::move(block));
    }
    // Offsets of the blocks packed as tightly as their gaps allow. Two blocks of one colour with
    // lengths 2 and 3 give packedBefore 0, 3, 6 and packedEnd 2, 6; in different colours they may
    // touch, and the second ends at 5.
    packedBefore.assign(blocks.size() + 1, 0);
    packedEnd.assign(blocks.size(), 0);
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int gap = ZazorAfter(static_cast<int>(b)) ? 1 : 0;
        packedEnd[b] = packedBefore[b] + blocks[b].len;
        packedBefore[b + 1] = packedEnd[b] + gap;
    }
    hints = hints_;
    colorCount = static_cast<int>(page->colorCount);
}

// Only neighbours of the same colour need an empty cell between them. The first block, or an index
// outside the line's blocks, needs none.
bool JCalcLine::ZazorBefore(int b) const {
    return b > 0 && b < numBlocks() && blocks[b - 1].color == blocks[b].color;
}

bool JCalcLine::ZazorAfter(int b) const {
    return b >= 0 && b + 1 < numBlocks() && blocks[b + 1].color == blocks[b].color;
}

// Gives the cell just past the block, taking `pos` when `start` is negative. A block of unknown
// length is taken to reach the next dot or the line's end: started at 3 with the next dot at 8, it
// gives 8.
int16_t JCalcLine::getDotAfterBlock(int b, short start) const {
    const NumBlock& block = blocks[b];
    int s = start < 0 ? block.pos : start;
    int end = s + block.len;
    if (!block.hiddenLen) {
        return static_cast<int16_t>(end);
    }
    if (end >= length) {
        return length;
    }
    return nextDot[std::max(end, 0)];
}

// Undecided cells and dots do not count as another colour here; dots inside a block are ruled out
// by the start flags of CalcPosBE.
bool JCalcLine::IsMisColor(int b, short start) const {
    const NumBlock& block = blocks[b];
    int hi = std::min<int>(start + block.len, length);
    for (int i = std::max<int>(start, 0); i < hi; ++i) {
        if (cells[i] > 0 && cells[i] != block.color) {
            return true;
        }
    }
    return false;
}

// Both ends are inclusive and are clipped to the line, so callers may pass a range that is empty
// or sticks out. The prefix counts answer without a scan.
bool JCalcLine::anyFilled(int a, int b) const {
    a = std::max(a, 0);
    b = std::min<int>(b, length - 1);
    return a <= b && filledBefore[b + 1] - filledBefore[a] > 0;
}

// The result -1 covers both an empty range and one without a filled cell; lastFilledIn answers the
// same way.
int JCalcLine::firstFilled(int a, int b) const {
    a = std::max(a, 0);
    b = std::min<int>(b, length - 1);
    if (a > b) {
        return -1;
    }
    int f = nextFilled[a];
    return f <= b ? f : -1;
}

int JCalcLine::lastFilledIn(int a, int b) const {
    a = std::max(a, 0);
    b = std::min<int>(b, length - 1);
    if (a > b) {
        return -1;
    }
    int z = lastFilled[b];
    return z >= a ? z : -1;
}

// Returns true only when the cell really changes, which is what keeps the passes of the caller
// going. The line crossing at cell i is flagged; this line is not, since its own dot tells it
// nothing new.
bool JCalcLine::SetDano(short i, int value) {
    if (i < 0 || i >= length) {
        return false;
    }
    uint64_t x = static_cast<uint64_t>(startX + i * stepX);
    uint64_t y = static_cast<uint64_t>(startY + i * stepY);
    if (page->getField(x, y) == value) {
        return false;
    }
    if (crossLines != nullptr && static_cast<size_t>(i) < crossLines->size()) {
        (*crossLines)[i].dirty = true;
    }
    page->setFieldSingle(x, y, value);
    return true;
}

// Has to run before the other tests, as they read this snapshot and its tables and not the page.
// Dots are written only after all planning, so the tables stay valid for the whole test.
void JCalcLine::update() {
    cells.assign(length, 0);
    for (int i = 0; i < length; ++i) {
        cells[i] = page->getField(static_cast<uint64_t>(startX + i * stepX),
                                  static_cast<uint64_t>(startY + i * stepY));
    }
    // Runs break where the colour changes, while stretchEnd below joins touching filled cells of
    // any colour: cells 1 1 2 are two runs but one stretch.
    runs.clear();
    for (int i = 0; i < length; ++i) {
        if (cells[i] <= 0) {
            continue;
        }
        if (!runs.empty() && runs.back().start + runs.back().len == i &&
            runs.back().color == cells[i]) {
            ++runs.back().len;
        } else {
            runs.push_back(FilledRun{1, static_cast<int16_t>(i), cells[i]});
        }
    }
    // The extra entry at `length` stands for the wall, so a lookup just past the last cell, or a
    // search that finds nothing, gives `length`.
    nextDot.assign(length + 1, length);
    lastFilled.assign(length, -1);
    filledBefore.assign(length + 1, 0);
    for (int i = length - 1; i >= 0; --i) {
        nextDot[i] = cells[i] == kDot ? static_cast<int16_t>(i) : nextDot[i + 1];
    }
    nextFilled.assign(length + 1, length);
    stretchEnd.assign(length, -1);
    for (int i = length - 1; i >= 0; --i) {
        bool filled = cells[i] > 0;
        nextFilled[i] = filled ? static_cast<int16_t>(i) : nextFilled[i + 1];
        stretchEnd[i] = !filled                                ? static_cast<int16_t>(-1)
                        : (i + 1 < length && cells[i + 1] > 0) ? stretchEnd[i + 1]
                                                               : static_cast<int16_t>(i);
    }
    for (int i = 0; i < length; ++i) {
        bool filled = cells[i] > 0;
        lastFilled[i] = filled ? static_cast<int16_t>(i) : (i > 0 ? lastFilled[i - 1] : -1);
        filledBefore[i + 1] = static_cast<int16_t>(filledBefore[i] + (filled ? 1 : 0));
    }
    fitReady = false;
    fitWorth = false;
    page->clearMarks(isRow, index);
}

// False can mean a clean line, a contradiction or simply no new dot; the caller needs only to know
// whether the page changed.
bool JCalcLine::TestLine() {
    if (!dirty) {
        return false;
    }
    dirty = false;
    update();
    // A filled cell of a colour no block of the line has fits no layout: the line is a
    // contradiction, so nothing is marked and no dot is placed (a dot would erase the cell).
    for (const FilledRun& run : runs) {
        if (std::none_of(blocks.begin(), blocks.end(),
                         [&run](const NumBlock& block) { return block.color == run.color; })) {
            return false;
        }
    }
    if (mixed) {
        return TestMixedLine();
    }
    // This sets the range of open blocks and cells that all the following steps work on. A false
    // result means the decided ends already disagree with the clues.
    if (!CalcSolid()) {
        return false;
    }
    CalcPosBE();
    const int n = numBlocks();
    for (int b = partFirstBlock; b <= partLastBlock && b < n; ++b) {
        // TestItem gives the start if just one works, -1 if several do and -2 if none does. One
        // block without a start makes the whole line a contradiction, so it is left without steps.
        blocks[b].pos = TestItem(b);
        if (blocks[b].pos == -2) {
            return false;
        }
    }
    // The fitting tables and nextStart describe the flags TestItem used; refinement narrows them.
    fitReady = false;
    fitWorth = false;
    nextStart.clear();
    // With colours, a run can name its block even when that block still has several starts. Blocks
    // settled above keep just their one start, so they no longer compete for other runs.
    if (colorCount >= 2 && !hasHiddenLen) {
        for (int b = partFirstBlock; b <= partLastBlock && b < n; ++b) {
            NumBlock& block = blocks[b];
            if (block.pos != -1) {
                block.starts.assign(length, 0);
                if (block.pos >= 0 && block.pos < length) {
                    block.starts[block.pos] = 1;
                }
            }
        }
        for (const FilledRun& run : runs) {
            int found = -1;
            int count = 0;
            for (int b = partFirstBlock; b <= partLastBlock && b < n; ++b) {
                const NumBlock& block = blocks[b];
                if (block.color != run.color || block.len < run.len ||
                    block.starts.size() != static_cast<size_t>(length)) {
                    continue;
                }
                // The earliest start that still covers the end of the run: for a run of 2 at cell
                // 5 and a block of 4, starts 3 to 5 cover it.
                int lo = std::max(run.start + run.len - block.len, 0);
                for (int s = lo; s <= run.start; ++s) {
                    if (block.starts[s] == 1) {
                        found = b;
                        ++count;
                        break;
                    }
                }
            }
            // Only one block can cover the run, and it is exactly as long, so the run is that
            // block. A longer block would still have room to shift.
            if (count == 1 && blocks[found].len == run.len) {
                blocks[found].pos = run.start;
            }
        }
    }
    return AssignLine();
}

// Peels the decided cells off both ends, so that only the blocks and cells between them need the
// costly search. The leading end goes first, because the trailing one stops at partFirstBlock.
bool JCalcLine::CalcSolid() {
    int u = 0;
    while (u < length && cells[u] != kUndecided) {
        ++u;
    }
    partFirstBlock = 0;
    partFirstCell = static_cast<int16_t>(u);
    int lastFixed = -1;
    if (u > 0 && !fixLeadingBlocks(u, lastFixed)) {
        return false;
    }
    const int h = openPartStart(lastFixed);
    partFirstCell = static_cast<int16_t>(h);
    const int e = lastUndecidedAfter(h);
    partLastBlock = numBlocks() - 1;
    if (e < length - 1 && !fixTrailingBlocks(e)) {
        return false;
    }
    partLastCell = static_cast<int16_t>(openPartEnd());
    return true;
}

// Walks the decided cells before `u` and gives each filled group to the next block in order. False
// means a wrong colour, a wrong length or more filled cells than the blocks explain.
bool JCalcLine::fixLeadingBlocks(int u, int& lastFixed) {
    const int n = numBlocks();
    int j = 0;
    int b = 0;
    while (j < u) {
        if (cells[j] == kDot) {
            ++j;
            continue;
        }
        if (b >= n || cells[j] != blocks[b].color) {
            return false;
        }
        NumBlock& block = blocks[b];
        // CalcPosBE starts from these bounds of the last fixed block when it bounds the first open
        // one.
        block.posB = block.posE = static_cast<int16_t>(j);
        int e = getDotAfterBlock(b, static_cast<short>(j));
        // The block would reach past the decided cells, so it is not settled and stays the first
        // open block.
        if (e > u) {
            return true;
        }
        block.pos = static_cast<int16_t>(j);
        for (int i = j; i < e; ++i) {
            if (cells[i] != block.color) {
                return false;
            }
        }
        // The same colour going on past the end would make the group longer than its clue.
        if (e < length && cells[e] == block.color) {
            return false;
        }
        partFirstBlock = b + 1;
        lastFixed = b;
        if (b == n - 1) {
            // No block is left for a run that starts after the last one.
            return runs.empty() || runs.back().start <= block.pos;
        }
        ++b;
        j = e;
    }
    return true;
}

// The dots after the last fixed block are skipped too. With nothing fixed, the open part begins at
// the first cell that is not a dot.
int JCalcLine::openPartStart(int lastFixed) const {
    int h = lastFixed >= 0 ? getDotAfterBlock(lastFixed, blocks[lastFixed].pos) : 0;
    while (h < length && cells[h] == kDot) {
        ++h;
    }
    return h;
}

// Everything to the right of the result is decided. When no undecided cell lies after `h`, the
// result is `h` itself, kept within the line.
int JCalcLine::lastUndecidedAfter(int h) const {
    for (int i = length - 1; i > h; --i) {
        if (cells[i] == kUndecided) {
            return i;
        }
    }
    return std::min<int>(h, length - 1);
}

// The mirror of fixLeadingBlocks, from the line's end back to cell `e`. Here `f` ends up on the
// cell before the block, so the block starts at f + 1.
bool JCalcLine::fixTrailingBlocks(int e) {
    const int n = numBlocks();
    int f = length - 1;
    int b = n - 1;
    while (f > e) {
        if (cells[f] == kDot) {
            --f;
            continue;
        }
        if (n == 0 || b < 0 || cells[f] != blocks[b].color) {
            return false;
        }
        NumBlock& block = blocks[b];
        f -= block.len;
        if (block.hiddenLen) {
            while (f > e && cells[f] == block.color) {
                --f;
            }
            // A block of unknown length has a certain start only if a dot stands before it;
            // otherwise it may grow further left and stays open.
            if (f < 0 || cells[f] != kDot) {
                return true;
            }
        }
        block.posB = block.posE = static_cast<int16_t>(f + 1);
        // The block reaches over the undecided cell `e`. With `e` at 5, a block of 4 ending at
        // cell 8 would start at 5 and stays open, while one of 3 starts at 6 and is settled.
        if (f < e) {
            return true;
        }
        block.pos = static_cast<int16_t>(f + 1);
        int end = std::min<int>(getDotAfterBlock(b, static_cast<short>(f + 1)), length);
        for (int i = f + 1; i < end; ++i) {
            if (cells[i] != block.color) {
                return false;
            }
        }
        if (f > e && cells[f] == block.color) {
            return false;
        }
        // No open block is left before this one, so the range is kept at one block, which TestItem
        // then tests again.
        if (b == 0 || b - 1 < partFirstBlock) {
            partLastBlock = partFirstBlock;
            return true;
        }
        partLastBlock = b - 1;
        --b;
    }
    return true;
}

// The open part ends before the first block fixed at the right, or at the line's end, less the
// dots there. The result -1 means that only dots were left.
int JCalcLine::openPartEnd() const {
    const int n = numBlocks();
    int d = length - 1;
    if (partLastBlock + 1 < n && partLastBlock + 1 >= 0) {
        d = blocks[partLastBlock + 1].pos - 1;
    }
    d = std::min<int>(d, length - 1);
    while (d >= 0 && cells[d] == kDot) {
        --d;
    }
    return d < 0 ? -1 : d;
}

// Bounds each open block by packing the others against it from both sides. In a line of 10 with
// blocks 2 and 3 of one colour, posB is 0 and 3 and posE is 4 and 7. The possible starts within
// the bounds are then flagged.
void JCalcLine::CalcPosBE() {
    const int n = numBlocks();
    nextStart.clear();
    if (partFirstBlock >= n || partFirstBlock > partLastBlock) {
        return;
    }
    const int last = std::min(partLastBlock, n - 1);
    for (int b = partFirstBlock; b <= last; ++b) {
        NumBlock& block = blocks[b];
        if (b == 0) {
            block.posB = 0;
        } else {
            const NumBlock& prev = blocks[b - 1];
            block.posB = clamp16(prev.posB + prev.len + (ZazorBefore(b) ? 1 : 0));
        }
    }
    for (int b = last; b >= partFirstBlock; --b) {
        NumBlock& block = blocks[b];
        if (b == n - 1) {
            block.posE = static_cast<int16_t>(length - block.len);
        } else {
            block.posE = clamp16(blocks[b + 1].posE - block.len - (ZazorAfter(b) ? 1 : 0));
        }
    }
    if (partFirstCell <= partLastCell) {
        int first = firstFilled(partFirstCell, partLastCell);
        // No open block comes before this one, so it must start at or before the first filled
        // cell, or that cell would stay uncovered.
        if (first >= 0 && first < blocks[partFirstBlock].posE) {
            blocks[partFirstBlock].posE = static_cast<int16_t>(first);
        }
        NumBlock& lastBlock = blocks[last];
        if (!lastBlock.hiddenLen) {
            int z = lastFilledIn(partFirstCell, partLastCell);
            // Likewise the last open block must reach the last filled cell: with that cell at 8
            // and a length of 3, it starts at 6 or later. One of unknown length can grow to it and
            // is not bounded.
            if (z >= 0 && z - lastBlock.len + 1 > lastBlock.posB) {
                lastBlock.posB = static_cast<int16_t>(z - lastBlock.len + 1);
            }
        }
    }
    for (int b = partFirstBlock; b <= last; ++b) {
        NumBlock& block = blocks[b];
        block.starts.assign(length, 0);
        int lo = std::max<int>(block.posB, 0);
        int hi = std::min<int>(block.posE, length - block.len);
        for (int i = lo; i <= hi; ++i) {
            // A cell of its own colour right before or after would make the block longer than its
            // clue, and a dot may not lie inside it. Cells of another colour are not tested here;
            // IsMisColor does that during placement.
            if (i > 0 && cells[i - 1] == block.color) {
                continue;
            }
            if (!block.hiddenLen && i + block.len < length && cells[i + block.len] == block.color) {
                continue;
            }
            if (nextDot[i] < i + block.len) {
                continue;
            }
            block.starts[i] = 1;
        }
    }
    // nextStart: for each block of the open part, the first start at or after each cell.
    // Only the cells from posB to posE are looked up; past posE the answer is posE + 1.
    nextStart.resize(static_cast<size_t>(n) * (length + 1));
    for (int b = partFirstBlock; b <= last; ++b) {
        int16_t* table = &nextStart[static_cast<size_t>(b) * (length + 1)];
        const int lo = std::max<int>(blocks[b].posB, 0);
        const int hi = std::min<int>(blocks[b].posE, length - 1);
        int16_t next = static_cast<int16_t>(hi + 1);
        for (int i = hi; i >= lo; --i) {
            if (blocks[b].starts[i] == 1) {
                next = static_cast<int16_t>(i);
            }
            table[i] = next;
        }
    }
    fitReady = false;
    fitCalls = 0;
    // The tables only help where filled cells must be covered; without any, packing the blocks
    // already gives the answer.
    fitWorth = !hasHiddenLen && partFirstBlock <= last && anyFilled(partFirstCell, partLastCell);
}

// Whether the blocks can be laid out at all, as a filter in front of TestPart: every placement
// TestPart accepts by placing blocks over filled cells, on a line without hidden lengths, is such
// a layout (blocks on flagged starts,
// in order with their gaps, inside the cells, covering every filled cell), so where no layout
// exists TestPart is false and need not run. Built for the two families of calls TestItem makes:
// fitBefore for the open part's first cell and block, fitAfter for its last cell and block.
void JCalcLine::buildFitTables() {
    fitReady = false;
    const int n = numBlocks();
    if (hasHiddenLen || partFirstBlock >= n || partFirstBlock > partLastBlock ||
        partLastBlock >= n) {
        return;
    }
    const int count = partLastBlock - partFirstBlock + 1;
    const int stride = length + 2;
    const int a0 = partFirstCell;
    const int b0 = partLastCell;
    fitBefore.assign(static_cast<size_t>(count) * stride, 0);
    fitAfter.assign(static_cast<size_t>(count) * stride, 0);
    auto filled = [this](int c) { return c >= 0 && c < length && cells[c] > 0; };
    // fitBefore[q][c + 1]: blocks partFirstBlock..q fit in a0..c.
    for (int q = partFirstBlock; q < partLastBlock; ++q) {
        const NumBlock& block = blocks[q];
        uint8_t* row = &fitBefore[static_cast<size_t>(q - partFirstBlock) * stride];
        const uint8_t* prev = q > partFirstBlock
                                  ? &fitBefore[static_cast<size_t>(q - 1 - partFirstBlock) * stride]
                                  : nullptr;
        const int gap = q > partFirstBlock && ZazorAfter(q - 1) ? 1 : 0;
        // Asked only for ends before the next block's latest start.
        const int top = std::min<int>(length - 1, blocks[q + 1].posE - 1);
        // Ends left of the block's earliest end keep their 0 from the assign, as nothing fits
        // there.
        for (int c = std::max({a0, 0, block.posB + block.len - 1}); c <= top; ++c) {
            // Either cell c stays empty and the answer for c - 1 carries over, or the block ends
            // exactly at c. Colours are not compared, so on a page with several colours a yes is
            // only a maybe.
            bool ok = !filled(c) && row[c];  // row[c] is c - 1
            const int s = c - block.len + 1;
            if (!ok && s >= a0 && s >= 0 && block.starts[s] == 1) {
                if (prev == nullptr) {
                    // Nothing stands before the first open block, so no filled cell may be left
                    // there.
                    ok = !anyFilled(a0, s - 1);
                } else if (gap == 0) {
                    ok = s - 1 >= a0 && prev[s];
                } else {
                    // The gap cell s - 1 must be free, so the blocks before have to fit in the
                    // cells up to s - 2, which is entry s - 1.
                    ok = s - 2 >= a0 && !filled(s - 1) && prev[s - 1];
                }
            }
            row[c + 1] = ok ? 1 : 0;
        }
    }
    // fitAfter[q][c + 1]: blocks q..partLastBlock fit in c..b0.
    for (int q = partLastBlock; q > partFirstBlock; --q) {
        const NumBlock& block = blocks[q];
        uint8_t* row = &fitAfter[static_cast<size_t>(q - partFirstBlock) * stride];
        const uint8_t* next = q < partLastBlock
                                  ? &fitAfter[static_cast<size_t>(q + 1 - partFirstBlock) * stride]
                                  : nullptr;
        const int gap = q < partLastBlock && ZazorAfter(q) ? 1 : 0;
        // Asked only for starts after the previous block's earliest end.
        const int bottom = std::max(0, blocks[q - 1].posB + blocks[q - 1].len);
        // The same from the right: the column stands for the first cell of the part, and the loop
        // runs down so that the entry for c + 1 is ready.
        for (int c = std::min<int>({b0, length - 1, block.posE}); c >= bottom; --c) {
            bool ok = !filled(c) && c + 1 <= b0 && row[c + 2];
            const int end = c + block.len - 1;
            if (!ok && end <= b0 && block.starts[c] == 1) {
                if (next == nullptr) {
                    ok = !anyFilled(end + 1, b0);
                } else if (gap == 0) {
                    ok = end + 1 <= b0 && next[end + 2];
                } else {
                    ok = end + 2 <= b0 && !filled(end + 1) && next[end + 3];
                }
            }
            row[c + 1] = ok ? 1 : 0;
        }
    }
    fitReady = true;
}

// Answers from the tables only if the part touches the open part's own edge with its outermost
// block; other parts give kFitUnknown and take the full test.
int JCalcLine::mayFit(short a, short b, int first, int last) const {
    // Without filled cells TestPart asks only for room, not for flagged starts.
    if (!fitReady || first < partFirstBlock || last > partLastBlock || !anyFilled(a, b)) {
        return kFitUnknown;
    }
    const int stride = length + 2;
    bool fits = false;
    if (a == partFirstCell && first == partFirstBlock && last < partLastBlock) {
        fits = b >= a && b < length &&
               fitBefore[static_cast<size_t>(last - partFirstBlock) * stride + b + 1] != 0;
    } else if (b == partLastCell && last == partLastBlock && first > partFirstBlock) {
        fits = a >= 0 && a <= b &&
               fitAfter[static_cast<size_t>(first - partFirstBlock) * stride + a + 1] != 0;
    } else {
        return kFitUnknown;
    }
    return fits ? kFitYes : kFitNo;
}

// Tries each flagged start and asks whether the blocks before fit to its left and the blocks after
// to its right. Starts are only accepted when both sides work.
int16_t JCalcLine::TestItem(int b) {
    NumBlock& block = blocks[b];
    if (block.starts.size() != static_cast<size_t>(length)) {
        return -2;
    }
    int valid = -1;
    int lo = std::max<int>(block.posB, 0);
    int hi = std::min<int>(block.posE, length - 1);
    for (int i = lo; i <= hi; ++i) {
        if (block.starts[i] != 1) {
            continue;
        }
        // For block 0 there is nothing to place on the left, and its posE already keeps it from
        // passing a filled cell.
        if (b != 0 && !TestPart(partFirstCell, static_cast<short>(i - 1 - (ZazorBefore(b) ? 1 : 0)),
                                partFirstBlock, b - 1)) {
            continue;
        }
        bool ok = false;
        int kLast = getDotAfterBlock(b, static_cast<short>(i));
        int gap = ZazorAfter(b) ? 1 : 0;
        // A known length gives a single end to try. An unknown one tries each end from one cell up
        // to the next dot.
        for (int k = i + block.len; k <= kLast; ++k) {
            if (TestPart(static_cast<short>(k + gap), partLastCell, b + 1, partLastBlock)) {
                ok = true;
                break;
            }
        }
        if (!ok) {
            continue;
        }
        // A second working start makes the block uncertain, so the remaining starts need no test.
        if (valid >= 0) {
            return -1;
        }
        valid = i;
    }
    return static_cast<int16_t>(valid >= 0 ? valid : -2);
}

bool JCalcLine::SimplyTestPart1(short a, short b, int first, int last) {
    // Open stretches are taken whole: each ends at a dot or at the wall b + 1. Within one, the
    // greedy placement stops at the first block j with packedBefore[j] - packedBefore[q] + len
    // over the room; packedEnd[j] = packedBefore[j] + len rises with j, so it is searched.
    int q = first;
    int c = std::max<int>(a, 0);
    const int wall = b + 1;
    for (;;) {
        const int stop = c < wall ? std::min<int>(nextDot[c], wall) : wall;
        const int room = stop - c;
        // With packedEnd 2, 6 and packedBefore 0, 3, a stretch of 5 cells takes only the first
        // block, since 6 is over the limit 5. A next stretch of 3 gives the limit 3 + 3 = 6 and
        // takes the second.
        if (q <= last && blocks[q].len <= room) {
            const int32_t limit = room + packedBefore[q];
            q = static_cast<int>(
                std::upper_bound(packedEnd.begin() + q, packedEnd.begin() + last + 1, limit) -
                packedEnd.begin());
        }
        if (q > last) {
            return true;
        }
        if (stop >= wall) {
            return false;
        }
        c = stop + 1;
    }
}

// Looks only for a filled stretch longer than the longest block. Stretches ignore colour, so
// TestPart asks this on one-colour pages only, and a block of unknown length could cover any
// stretch.
bool JCalcLine::SimplyTestPart2(short a, short b, int first, int last) {
    if (!anyFilled(a, b)) {
        return true;
    }
    int longest = 0;
    for (int q = first; q <= last; ++q) {
        if (blocks[q].hiddenLen) {
            return true;
        }
        longest = std::max<int>(longest, blocks[q].len);
    }
    const int hi = std::min<int>(b, length - 1);
    int c = a < 0 ? 0 : a;
    while (c <= hi) {
        c = nextFilled[c];
        if (c > hi) {
            break;
        }
        const int end = std::min<int>(stretchEnd[c], hi);
        if (end - c + 1 > longest) {
            return false;
        }
        c = end + 1;
    }
    return true;
}

bool JCalcLine::TestPart(short a, short b, int first, int last) {
    const int n = numBlocks();
    if (last < first) {
        if (first >= n && n > 0 && blocks[n - 1].hiddenLen) {
            int lo = std::max<int>(a, 0);
            int hi = std::min<int>(b, length - 1);
            int i = -1;
            int j = -1;
            for (int c = lo; c <= hi; ++c) {
                if (cells[c] >= 2) {
                    if (i < 0) {
                        i = c;
                    }
                    j = c;
                }
            }
            return i < 0 || nextDot[i + 1] >= j;
        }
        // With no block left to place, a filled cell could not be covered by anything.
        return !anyFilled(a, b);
    }
    if (b + 1 < a) {
        return false;
    }
    // The layout tables pay off once a line needs many fitting tests.
    if (fitTables && fitWorth && !fitReady && ++fitCalls > partLastBlock - partFirstBlock + 4) {
        buildFitTables();
        fitWorth = fitReady;
    }
    const int fit = mayFit(a, b, first, last);
    if (fit == kFitNo) {
        return false;
    }
    // On a black-and-white line of known lengths the placement below finds a layout exactly
    // when one exists.
    if (fit == kFitYes && colorCount == 1) {
        return true;
    }
    // A layout that exists passes both quick tests: the greedy packing into the stretches
    // between dots places every block a layout places, and no layout leaves a filled run
    // longer than every block.
    if (fit == kFitUnknown) {
        if (!SimplyTestPart1(a, b, first, last)) {
            return false;
        }
        if (!hasHiddenLen && colorCount == 1 && !SimplyTestPart2(a, b, first, last)) {
            return false;
        }
    }
    // The packing above already proved that there is room, and without filled cells nothing has to
    // be covered.
    if (!anyFilled(a, b)) {
        return true;
    }
    return placeLeftmost(a, b, first, last);
}

// Step 6 of TestPart: the blocks placed leftmost, moving an earlier block right whenever a
// filled cell would stay uncovered between two blocks.
bool JCalcLine::placeLeftmost(short a, short b, int first, int last) {
    const int f = firstFilled(a, b);
    const int e = lastFilledIn(a, b);
    const NumBlock& lastBlock = blocks[last];
    // The earliest start at which the last block still covers the last filled cell: for that cell
    // at 9 and a length of 4 it is 6.
    int l = e - lastBlock.len + 1;
    if (lastBlock.hiddenLen && e >= 1) {
        // With an unknown length, the block may begin as far left as undecided cells and cells of
        // its own colour reach from that filled cell.
        l = e;
        while (l > 0 && (cells[l - 1] == kUndecided || cells[l - 1] == lastBlock.color)) {
            --l;
        }
    }
    // `trial` holds the last cell a block may not start on, until a start is tried and takes its
    // place; a - 1 lets the search begin at `a`.
    blocks[first].trial = static_cast<int16_t>(a - 1);
    int q = first;
    int m = std::max<int>(blocks[q].trial + 1, blocks[q].posB);
    for (;;) {
        NumBlock& block = blocks[q];
        if (block.starts.size() != static_cast<size_t>(length)) {
            return false;
        }
        m = std::max(m, 0);
        const int hi = std::min<int>(block.posE, length - 1);
        // A block with no start left up to its latest one ends the search as a failure; no other
        // way back is tried.
        if (m > hi) {
            return false;
        }
        const size_t row = static_cast<size_t>(q) * (length + 1);
        // nextStart is filled only between posB and posE, and `m` lies in that range here. Without
        // the table, the flags are scanned one by one.
        if (row + length + 1 > nextStart.size()) {
            while (m <= hi && block.starts[m] != 1) {
                ++m;
            }
        } else {
            m = nextStart[row + m];
        }
        if (m > hi) {
            return false;
        }
        block.trial = static_cast<int16_t>(m);
        if (m + block.len > b + 1) {
            return false;
        }
        // Starts only go up from here, so the first filled cell would stay uncovered for good.
        if (q == first && m > f) {
            return false;
        }
        if (q == last && m < l) {
            // The starts before l are all passed over; for the first block a start after f
            // ends the test, so the search resumes no later than f + 1.
            const int resume = q == first ? std::min(l, f + 1) : l;
            m = std::max<int>({m + 1, resume, block.posB});
            continue;
        }
        if (q != first) {
            NumBlock& prev = blocks[q - 1];
            int end = getDotAfterBlock(q - 1, std::max<short>(prev.trial, 0));
            int z = lastFilledIn(end, m - 1);
            if (z >= 0) {
                // A block of known length moves to cover the rightmost such cell. One of
                // unknown length grows to the next dot wherever it starts, so it moves only to
                // the leftmost one: jumping further would pass over the start that covers
                // them all.
                if (prev.hiddenLen) {
                    z = firstFilled(end, m - 1);
                }
                // Puts the earlier block's last cell on z: with z at 9 and a length of 3, the
                // search goes on from start 7. The later block is then placed anew after it.
                prev.trial = static_cast<int16_t>(z - prev.len);
                --q;
                m = std::max<int>(prev.trial + 1, prev.posB);
                continue;
            }
        }
        // The flags do not look at colours, so a start over a cell of another colour is passed
        // over here.
        if (colorCount >= 2 && IsMisColor(q, static_cast<short>(m))) {
            m = std::max<int>(m + 1, block.posB);
            continue;
        }
        if (q == last) {
            return true;
        }
        // The next block starts after this one and its gap, so the cell before that is stored: a
        // block of 3 at 2 with a gap gives 5, and the search begins at 6.
        blocks[q + 1].trial = static_cast<int16_t>(m + block.len + (ZazorAfter(q) ? 1 : 0) - 1);
        ++q;
        m = std::max<int>(blocks[q].trial + 1, blocks[q].posB);
    }
}

// The range test lets callers ask for the cell beside a block even at the line's ends.
void JCalcLine::planDot(int i) {
    if (i >= 0 && i < length) {
        planned.push_back(i);
    }
}

// A dot on a filled cell would mean the user's cells fit no layout of the clues: such a line is
// a contradiction the tests before did not see, so it is left as it is, without marks or dots.
// Otherwise the marks and dots are placed in the order they were found.
bool JCalcLine::placePlanned() {
    // All steps are looked at before the first is carried out, so a contradictory line gets either
    // everything or nothing.
    const bool erases = std::any_of(planned.begin(), planned.end(),
                                    [this](int32_t step) { return step >= 0 && cells[step] > 0; });
    bool changed = false;
    for (size_t k = 0; k < planned.size() && !erases; ++k) {
        if (planned[k] < 0) {
            // Marks share the list with dots as negative numbers: -1 is mark 0 and -3 is mark 2.
            page->setMark(isRow, index, static_cast<uint32_t>(-1 - planned[k]), true);
        } else {
            changed = SetDano(static_cast<short>(planned[k]), kDot) || changed;
        }
    }
    planned.clear();
    return changed;
}

// Hints confirm only what the user has filled in. Level 1 marks complete blocks, level 2 also puts
// dots beside them, and level 3 also fills the stretches known to be empty.
bool JCalcLine::AssignLine() {
    const int n = numBlocks();
    planned.clear();
    for (int b = 0; b < n; ++b) {
        NumBlock& block = blocks[b];
        if (block.pos == -1) {
            continue;
        }
        int end = getDotAfterBlock(b, block.pos);
        bool complete = block.pos >= 0 && end <= length;
        for (int i = std::max<int>(block.pos, 0); complete && i < end; ++i) {
            complete = cells[i] == block.color;
        }
        // A start that is certain but not filled in yet is dropped, so the steps below, which read
        // `pos`, do not give it away.
        if (!complete) {
            block.pos = -1;
            continue;
        }
        planMark(n - 1 - b);
        if (hints >= 2) {
            // A neighbour of another colour may touch this block, so the cell beside it is certain
            // to be empty only at a gap or at the outermost block.
            if (block.pos >= 1 && (b == 0 || ZazorBefore(b))) {
                planDot(block.pos - 1);
            }
            if (end < length && (b == n - 1 || ZazorAfter(b))) {
                planDot(end);
            }
        }
    }
    if (hints == 3) {
        if (n == 0) {
            for (int i = 0; i < length; ++i) {
                if (cells[i] == kUndecided) {
                    planDot(i);
                }
            }
        } else {
            if (blocks[0].pos != -1) {
                for (int i = 0; i < blocks[0].pos; ++i) {
                    planDot(i);
                }
            }
            for (int b = 0; b + 1 < n; ++b) {
                // Both neighbours must be complete, as otherwise the open one might still reach
                // into the cells between them.
                if (blocks[b].pos == -1 || blocks[b + 1].pos == -1) {
                    continue;
                }
                for (int i = getDotAfterBlock(b, blocks[b].pos); i < blocks[b + 1].pos; ++i) {
                    planDot(i);
                }
            }
            const NumBlock& lastBlock = blocks[n - 1];
            if (lastBlock.pos >= 0) {
                // The cell right after the last block was already planned in the loop above, so
                // this begins one further.
                for (int i = getDotAfterBlock(n - 1, lastBlock.pos) + 1; i < length; ++i) {
                    planDot(i);
                }
            }
        }
    }
    return placePlanned();
}

bool JCalcLine::TestMixedLine() {
    matchMixedRuns();
    planMixedLine();
    return placePlanned();
}

// The longest block that could still hold this run: its own cells and the undecided or
// like-coloured ones on both sides. A run of 2 with one open cell on each side, then dots, gives
// 4.
int JCalcLine::runReach(const FilledRun& run) const {
    int width = run.len;
    for (int i = run.start - 1; i >= 0; --i) {
        if (cells[i] != kUndecided && cells[i] != run.color) {
            break;
        }
        ++width;
    }
    for (int i = run.start + run.len; i < length; ++i) {
        if (cells[i] != kUndecided && cells[i] != run.color) {
            break;
        }
        ++width;
    }
    return width;
}

// Picks a free block for the run by colour and length alone, not by order. Several blocks of the
// same length are interchangeable, so the first is taken; two different lengths give -1. For a run
// of 2 with room for 5, free blocks 3 and 3 give the first, but 3 and 4 give none.
int JCalcLine::onlyCandidate(const FilledRun& run, int width) const {
    int found = -1;
    bool hiddenFree = false;
    bool knownFits = false;
    for (int b = 0; b < numBlocks(); ++b) {
        const NumBlock& block = blocks[b];
        if (block.pos >= 0 || block.color != run.color) {
            continue;
        }
        if (block.hiddenLen) {
            hiddenFree = true;
        }
        if (block.len < run.len || block.len > width) {
            continue;
        }
        knownFits = knownFits || !block.hiddenLen;
        if (found < 0) {
            found = b;
        } else if (block.len != blocks[found].len) {
            return -1;
        }
    }
    // A free block of unknown length could be this run, grown into its open neighbours or
    // standing for a known clue of the same length: such a run is left alone, or dots could
    // land on cells that block fills.
    if (hiddenFree && (width > run.len || knownFits)) {
        return -1;
    }
    return found;
}

// Pairs runs with blocks, and repeats while a run is completed, since each block used up can leave
// another run with only one length to choose from.
void JCalcLine::matchMixedRuns() {
    const int runCount = static_cast<int>(runs.size());
    std::vector<char> matched(runs.size(), 0);
    for (NumBlock& block : blocks) {
        block.pos = -1;
    }
    bool passChanged = true;
    while (passChanged) {
        passChanged = false;
        for (int r = 0; r < runCount; ++r) {
            if (matched[r]) {
                continue;
            }
            const FilledRun& run = runs[r];
            const int found = onlyCandidate(run, runReach(run));
            if (found < 0) {
                continue;
            }
            NumBlock& chosen = blocks[found];
            const int g = chosen.len;
            if (g == run.len) {
                chosen.pos = run.start;
                matched[r] = 1;
                passChanged = true;
                continue;
            }
            // An unfinished run claims its block only if that block could not cover a neighbouring
            // run as well. With the previous run starting at 2 and this one on cells 6 and 7, both
            // span 6 cells, so a block of 5 cannot hold both.
            bool clearOfPrev = r == 0 || g < run.start + run.len - runs[r - 1].start;
            bool clearOfNext =
                r == runCount - 1 || g < runs[r + 1].start + runs[r + 1].len - run.start;
            if (clearOfPrev && clearOfNext) {
                // `length` is no real start: it reserves the block, so that onlyCandidate no
                // longer offers it to other runs.
                chosen.pos = length;
                matched[r] = 1;
            }
        }
    }
    // Reserved blocks were never located, so they go back to -1 and planMixedLine neither marks
    // them nor counts them as placed.
    for (NumBlock& block : blocks) {
        if (block.pos == length) {
            block.pos = -1;
        }
    }
}

void JCalcLine::planMixedLine() {
    const int n = numBlocks();
    planned.clear();
    bool allPlaced = true;
    for (int b = 0; b < n; ++b) {
        const NumBlock& block = blocks[b];
        if (block.pos < 0) {
            allPlaced = false;
            continue;
        }
        planMark(n - 1 - b);
        // With several colours another block may touch this one, so the cells beside it are
        // certain to be empty only on a one-colour page.
        if (hints >= 2 && colorCount == 1) {
            planDot(block.pos - 1);
            planDot(block.pos + block.len);
        }
    }
    // Once each block has its run, no filled cell can be added, so the undecided rest is empty. A
    // line without blocks also comes here.
    if (hints == 3 && allPlaced) {
        for (int i = 0; i < length; ++i) {
            if (cells[i] == kUndecided) {
                planDot(i);
            }
        }
    }
}
