#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class JCData;

// One row or column of a nonogram page, tested against the cells the user has set. Marks the
// clue numbers of placed, complete blocks and, at the higher hint levels, puts dots where cells
// must stay empty. It never fills a cell with a colour.
class JCalcLine {
  public:
    // One clue block, blocks[0] nearest the START of the line.
    struct NumBlock {
        int16_t posB = 0;             // earliest start still considered
        int16_t posE = 0;             // latest start still considered
        int16_t pos = -1;             // settled start; -1 not settled, -2 no start at all
        std::vector<int16_t> starts;  // 1 = the block may start at this cell
        int16_t trial = -1;           // trial start while fitting several blocks
        bool hiddenLen = false;       // the clue's length is hidden
        int16_t len = 1;              // 1 for a hidden length
        int32_t color = 0;
    };

    // One maximal run of equal filled cells.
    struct FilledRun {
        int16_t len = 0;
        int16_t start = 0;
        int32_t color = 0;
    };

    bool dirty = false;
    JCData* page = nullptr;
    bool isRow = true;
    bool mixed = false;
    bool hasHiddenLen = false;
    int16_t index = 0;
    std::vector<JCalcLine>* crossLines = nullptr;
    std::vector<NumBlock> blocks;
    std::vector<int32_t> cells;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
    int16_t length = 0;
    int16_t partFirstCell = 0;
    int16_t partLastCell = 0;
    int partFirstBlock = 0;
    int partLastBlock = 0;
    std::vector<FilledRun> runs;
    // Layout tables that spare TestPart on lines that need many fitting tests; they change no
    // result (off only to compare against).
    bool fitTables = true;

    // `hints` is the hint level 0 to 3 (the setting "Opt").
    JCalcLine(JCData& page, bool isRow, short index, std::vector<JCalcLine>& crossLines, int hints);

    bool TestLine();
    void update();
    bool CalcSolid();
    void CalcPosBE();
    int16_t TestItem(int block);
    bool TestPart(short a, short b, int first, int last);
    bool SimplyTestPart1(short a, short b, int first, int last);
    bool SimplyTestPart2(short a, short b, int first, int last);
    bool TestMixedLine();
    bool AssignLine();
    bool SetDano(short i, int value);
    bool ZazorBefore(int block) const;
    bool ZazorAfter(int block) const;
    int16_t getDotAfterBlock(int block, short start) const;
    bool IsMisColor(int block, short start) const;

  private:
    int hints = 0;
    int colorCount = 1;
    // Tables over `cells`, rebuilt by update(): nextDot[i] is the first dot at or after i
    // (length when none); lastFilled[i] the last filled cell at or before i (-1 when none);
    // filledBefore[i] the number of filled cells before i.
    std::vector<int16_t> nextDot;
    std::vector<int16_t> lastFilled;
    std::vector<int16_t> filledBefore;
    // nextFilled[i]: the first filled cell at or after i (length when none); stretchEnd[i]: for
    // a filled cell, the last cell of the stretch of filled cells (any colours) holding it.
    std::vector<int16_t> nextFilled;
    std::vector<int16_t> stretchEnd;
    // packedBefore[b]: cells the blocks before b take packed with their gaps; packedEnd[b] the
    // same up to the end of b.
    std::vector<int32_t> packedBefore;
    std::vector<int32_t> packedEnd;
    // Per block of the open part, length + 1 entries: the first start at or after each cell.
    std::vector<int16_t> nextStart;

    int numBlocks() const { return static_cast<int>(blocks.size()); }

    // Steps of CalcSolid. The forward walk over the settled cells before the first undecided
    // cell u fixes the blocks that lie there; lastFixed is the last block it fixed.
    bool fixLeadingBlocks(int u, int& lastFixed);
    // The first cell of the open part: after the last fixed block and the dots behind it.
    int openPartStart(int lastFixed) const;
    // The last undecided cell after h, or h (at most the line's last cell) when there is none.
    int lastUndecidedAfter(int h) const;
    // The backward walk from the line's end over the settled cells after e.
    bool fixTrailingBlocks(int e);
    // The last cell of the open part that is not a dot, -1 when there is none.
    int openPartEnd() const;

    // Steps of TestMixedLine. The cells the run could grow over: its own, and the undecided or
    // same-coloured cells on both sides.
    int runReach(const FilledRun& run) const;
    // The first free block the run can be, when every such block has the same length and no
    // free block of hidden length could be it instead; -1 otherwise.
    int onlyCandidate(const FilledRun& run, int width) const;
    // Matches runs to blocks by length, pass after pass, and settles the blocks matched
    // exactly.
    void matchMixedRuns();
    // Plans the marks of the settled blocks and, by the hint level, the dots.
    void planMixedLine();
    bool anyFilled(int a, int b) const;  // a filled cell among a..b
    int firstFilled(int a, int b) const;
    int lastFilledIn(int a, int b) const;
    bool placeLeftmost(short a, short b, int first, int last);
    void buildFitTables();
    // 0: the blocks cannot be laid out in a..b; 1: they can; 2: not known here.
    int mayFit(short a, short b, int first, int last) const;
    // Layout tables of the open part (see buildFitTables), valid while fitReady.
    bool fitReady = false;
    bool fitWorth = false;  // the open part has filled cells and no hidden lengths
    int fitCalls = 0;       // fitting tests since the open part was found
    std::vector<uint8_t> fitBefore;
    std::vector<uint8_t> fitAfter;
    // The marks and dots one test would place, in order, kept until the test knows that none of
    // the dots lands on a filled cell (see placePlanned): a cell index for a dot, -1 - clue index
    // for a mark.
    std::vector<int32_t> planned;
    void planDot(int i);
    void planMark(int clue) { planned.push_back(-1 - clue); }
    bool placePlanned();
};
