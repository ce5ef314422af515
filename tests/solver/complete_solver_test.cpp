/*
 * Tests the complete solver and the exact line solver against answers obtained another way. Whole
 * puzzles are compared with the pictures stored in their pages, and small grids with counts made
 * by listing every grid. Single lines are compared with hand-written results and with a brute
 * force over all layouts. The page tests go through solvePage, while the small-grid test builds
 * its own clues and calls solveNonogram. gridFitsClues checks returned grids independently of the
 * outcome reported. The random line test uses a fixed seed, so a failing round can be repeated.
 */
#include "solver/complete_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "goal_pages.h"
#include "solver/exact_line.h"
#include "support/page_builder.h"

namespace {

using Outcome = SolverReport::Outcome;

// Matches by substring and case, so a page added to the data folder joins a group as soon as its
// name happens to contain one of the parts.
bool named(const std::string& name, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char* p) { return name.find(p) != std::string::npos; });
}

// The public puzzles line logic alone does not finish, and the two with many solutions
// (tests/data/puzzles/README.md).
bool hardForLines(const std::string& name) {
    return named(name, {"data120", "winter", "bucks", "mum", "edge", "petroglyph", "wild",
                        "forever", "domino", "LalaFrog", "frans_faase"});
}
// Both names are in hardForLines too. Only LalaFrog pages reach the branch that uses this in the
// goals test, because frans_faase pages leave the loop earlier.
bool notUnique(const std::string& name) {
    return named(name, {"LalaFrog", "frans_faase"});
}

TEST(CompleteSolver, PublicPuzzlesGiveTheirGoals) {
    const std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    // Without this bound a missing or empty folder would let the loop run zero times and the test
    // pass.
    ASSERT_GT(pages.size(), 50u);
    for (const goal_pages::GoalPage& item : pages) {
        SolverLimits limits;
        limits.maxSeconds = named(item.name, {"frans_faase"}) ? 1 : 600;
        const SolverReport r = solvePage(item.page, limits);
        NonogramClues clues;
        std::string reason;
        ASSERT_TRUE(cluesFromPage(item.page, clues, reason)) << item.name;
        // Runs before the outcome is looked at, so grids found by a search that ran out of time
        // must fit the clues as well.
        for (const Grid& grid : r.solutions) {
            EXPECT_TRUE(gridFitsClues(clues, grid)) << item.name;
        }
        // Checked for the frans_faase pages too: lineSolved has to be right even when the time
        // limit ends the search.
        EXPECT_EQ(r.lineSolved, !hardForLines(item.name)) << item.name;
        if (named(item.name, {"frans_faase"})) {
            // Too hard to settle in a test's time: it may run out, but never claims one.
            EXPECT_TRUE(r.outcome == Outcome::several || r.outcome == Outcome::unknown);
            continue;
        }
        if (notUnique(item.name)) {
            EXPECT_EQ(r.outcome, Outcome::several) << item.name;
            // An ASSERT, since the next line indexes both grids. Two different grids already prove
            // that the answer is not unique.
            ASSERT_EQ(r.solutions.size(), 2u) << item.name;
            EXPECT_FALSE(r.solutions[0] == r.solutions[1]) << item.name;
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::unique) << item.name;
        ASSERT_EQ(r.solutions.size(), 1u) << item.name;
        EXPECT_TRUE(r.solutions[0] == item.page.picture) << item.name;
        // Grade 1 and lineSolved must go together in both directions: a page that needed more than
        // line logic may not get grade 1.
        EXPECT_EQ(difficultyGrade(r) == 1, r.lineSolved) << item.name;
    }
}

// The pages that need a search give the same answers without learning: the probing search is
// the other road to them.
TEST(CompleteSolver, SearchWithoutLearningAgrees) {
    const std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    int searched = 0;
    for (const goal_pages::GoalPage& item : pages) {
        if (!named(item.name, {"domino", "forever", "LalaFrog"})) {
            continue;
        }
        SolverLimits limits;
        limits.maxSeconds = 600;  // the node budget decides, not the machine's speed
        const SolverReport learned = solvePage(item.page, limits);
        // The same limits object is used again, so learning is the only setting that differs
        // between the two runs.
        limits.learn = false;
        const SolverReport plain = solvePage(item.page, limits);
        EXPECT_EQ(learned.outcome, plain.outcome) << item.name;
        ASSERT_EQ(learned.solutions.size(), plain.solutions.size()) << item.name;
        // With several solutions the two searches may find different grids, so for such pages only
        // the outcome and the number of grids are compared.
        if (learned.outcome == Outcome::unique) {
            EXPECT_TRUE(learned.solutions[0] == item.page.picture) << item.name;
            EXPECT_TRUE(plain.solutions[0] == item.page.picture) << item.name;
        }
        searched += learned.nodes > 0 ? 1 : 0;
    }
    // Makes sure that at least five pages really visited search nodes; otherwise the test could
    // pass by comparing results of line logic alone.
    EXPECT_GE(searched, 5);
}

// One line: cells '-' open, '.' empty, a digit that colour; the clue's blocks from the start
// as "3", "2b" (colour 2), "*" (hidden); the result '-' where more than one value is left, '!'
// on a contradiction.
std::string solveLine(const std::string& cells, const std::vector<std::string>& blocks,
                      bool mixed = false) {
    ClueLine line;
    line.mixed = mixed;
    for (const std::string& b : blocks) {
        ClueBlock block;
        block.hidden = b[0] == '*';
        // std::stoi stops at the first character that is not a digit, so "2b" gives 2. A hidden
        // block has no number to read and gets the placeholder length 1.
        block.len = block.hidden ? 1 : std::stoi(b);
        block.color = b.back() == 'b' ? 2 : 1;
        line.blocks.push_back(block);
    }
    std::vector<uint32_t> masks;
    for (char c : cells) {
        // Bit 0 of a mask means empty and bit k means colour k. So '-' is 7 (empty, 1 or 2), '.'
        // is 1 and '2' is 4. Colour 2 stays possible in an open cell even if no block has it, and
        // the solver has to rule it out.
        masks.push_back(c == '-' ? 7u : c == '.' ? 1u : 1u << (c - '0'));
    }
    ExactLine solver;
    // The solver narrows the masks in place, so the loop below reads the result from the same
    // array that held the input.
    if (solver.solve(line, masks.data(), static_cast<int>(masks.size())) ==
        ExactLine::Result::contradiction) {
        return "!";
    }
    std::string out;
    for (uint32_t m : masks) {
        // The test for 1 comes first because an empty cell also has a single bit. Mask 4 has two
        // trailing zeros and prints '2'; a mask with several bits left prints '-'.
        out.push_back(m == 1                   ? '.'
                      : std::has_single_bit(m) ? static_cast<char>('0' + std::countr_zero(m))
                                               : '-');
    }
    return out;
}

TEST(ExactLine, LeavesExactlyWhatTheLayoutsShare) {
    struct Case {
        const char* cells;
        std::vector<std::string> blocks;
        bool mixed;
        const char* expected;
    };
    // In the first case a block of 8 in 10 cells can start at cell 0, 1 or 2. The three layouts
    // share cells 2 to 7, and those are the only ones that may be settled.
    const Case cases[] = {
        {"----------", {"8"}, false, "--111111--"},
        {"----------", {"3", "3", "2"}, false, "111.111.11"},
        {"----", {"2", "2b"}, false, "1122"},  // two colours touch
        {"----", {"2", "1"}, false, "11.1"},   // one colour needs a gap
        {"-----", {}, false, "....."},
        {"1-.---", {"*"}, false, "1-...."},  // a hidden block stops at the dot
        {"---", {"*"}, false, "---"},
        {"1.1", {"2"}, false, "!"},
        {"----", {"1", "2"}, false, "1.11"},
        {"----", {"1", "2"}, true, "1--1"},  // either order
        {"11.1", {"1", "1"}, true, "!"},
        {"---.", {"1b", "2"}, true, "-1-."},  // 211 or 112
        {"-2-.", {"1b", "2"}, true, "!"},
        {"12-.", {"1", "1b", "1"}, true, "121."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solveLine(c.cells, c.blocks, c.mixed), c.expected) << c.cells;
    }
}

// Blocks of one colour over lines up to 80 cells long (sets of cells span two words):
// what the line test leaves equals the union of every layout that fits the cells.
TEST(ExactLine, OneColourLinesMatchEveryLayout) {
    // The standard fixes the output of mt19937, and the code takes remainders directly instead of
    // using distributions, whose results vary between libraries. The same seed therefore gives the
    // same numbers everywhere.
    std::mt19937 random(7);
    int contradictions = 0;
    // Lines up to 80 cells cross the first 64-cell word; a few blocks keep the brute force
    // quick, also under the sanitizers.
    for (int round = 0; round < 1000; ++round) {
        const int length = 1 + static_cast<int>(random() % 80);
        ClueLine line;
        // Starts at -1 so that the first block pays for no gap: blocks 3 and 2 bring it to 3 and
        // then to 6, the cells they need with one gap.
        int used = -1;
        const int slack = static_cast<int>(random() % 6);
        while (line.blocks.size() < 4 && random() % 6 != 0) {
            const int len = 1 + static_cast<int>(random() % 12);
            if (used + 1 + len > length - slack) {
                break;
            }
            used += 1 + len;
            line.blocks.push_back(ClueBlock{len, 1, false});
        }
        if (random() % 20 == 0) {
            // Fits only when it is the sole block, and then in exactly one place; after any
            // earlier block the line is a contradiction.
            line.blocks.push_back(ClueBlock{length, 1, false});  // often too long
        }
        std::vector<uint32_t> cells(length, 3);
        for (uint32_t& c : cells) {
            const uint32_t r = random() % 16;
            // Here 1 is empty, 2 is filled and 3 is open. About one cell in eight is fixed,
            // without regard to the blocks, which gives further contradictions.
            c = r == 0 ? 1 : r == 1 ? 2 : 3;
        }
        // Every layout, block by block; `want` the union of those that fit.
        std::vector<uint32_t> want(length, 0);
        std::vector<uint32_t> layout(length, 1);
        const int n = static_cast<int>(line.blocks.size());
        // The -1 cancels the gap that would follow the last block. For blocks 3 and 2, rest[1] is
        // 2 and rest[0] is 6.
        std::vector<int> rest(n + 1, -1);  // cells blocks b.. need at least
        for (int b = n - 1; b >= 0; --b) {
            rest[b] = rest[b + 1] + 1 + line.blocks[b].len;
        }
        // Places block b at each possible start from `from` on and recurses for the next one. All
        // levels share `layout`, so each must restore its cells to empty before trying another
        // start.
        std::function<void(int, int)> place = [&](int b, int from) {
            if (b == n) {
                // The cells after the last block stay empty, so a filled one among them rejects
                // the whole layout.
                for (int i = from; i < length; ++i) {
                    if ((cells[i] & 1) == 0) {
                        return;
                    }
                }
                for (int i = 0; i < length; ++i) {
                    want[i] |= layout[i];
                }
                return;
            }
            const int len = line.blocks[b].len;
            for (int p = from; p + rest[b] <= length; ++p) {
                // Returns instead of continuing, because every later start would leave that same
                // filled cell uncovered as well.
                if (p > from && (cells[p - 1] & 1) == 0) {
                    return;  // a filled cell left uncovered
                }
                bool fits = true;
                for (int i = p; i < p + len && fits; ++i) {
                    fits = (cells[i] & 2) != 0;
                }
                // The block must also be followed by a cell that can be empty, unless it ends the
                // line. A later start may still cover that cell, so the loop goes on.
                if (!fits || (p + len < length && (cells[p + len] & 1) == 0)) {
                    continue;
                }
                std::fill(layout.begin() + p, layout.begin() + p + len, 2u);
                place(b + 1, std::min(length, p + len + 1));
                std::fill(layout.begin() + p, layout.begin() + p + len, 1u);
            }
        };
        place(0, 0);
        // A layout gives every cell a value, so a single fitting one leaves no zero in `want`. A
        // zero therefore means that nothing fits, and length is at least 1.
        const bool none = std::find(want.begin(), want.end(), 0u) != want.end();
        std::vector<uint32_t> got = cells;
        ExactLine solver;
        const ExactLine::Result result = solver.solve(line, got.data(), length);
        ASSERT_EQ(result == ExactLine::Result::contradiction, none) << "round " << round;
        if (none) {
            ++contradictions;
            continue;
        }
        for (int i = 0; i < length; ++i) {
            // Equality tests both directions: an extra bit is a conclusion the solver missed, and
            // a lost bit is a value it wrongly ruled out.
            ASSERT_EQ(got[i], cells[i] & want[i]) << "round " << round << " cell " << i;
        }
    }
    EXPECT_GT(contradictions, 50);
}

// Every grid of a small size, grouped by the clues it gives (lines in order or in any order;
// hidden lengths on the first row and column); the solver must find each group's count, up to 2.
NonogramClues cluesOfGrid(const std::vector<int>& g, int w, int h, int colors, bool mixed,
                          bool hidden) {
    NonogramClues c;
    c.width = w;
    c.height = h;
    c.colors = colors;
    for (int k = 0; k <= colors; ++k) {
        c.pageColor.push_back(k);
    }
    // Turns one line of cells into blocks. An empty cell resets `prev` and a change of colour
    // starts a new block without a gap: 1 1 2 0 2 gives 2 of colour 1, then two single blocks of
    // colour 2.
    auto line = [&](auto cell, int n, bool hide) {
        ClueLine l;
        l.mixed = mixed;
        int prev = 0;
        for (int i = 0; i < n; ++i) {
            const int v = cell(i);
            if (v != 0 && v == prev) {
                ++l.blocks.back().len;
            } else if (v != 0) {
                l.blocks.push_back(ClueBlock{1, v, false});
            }
            prev = v;
        }
        // Sorting gives one form to all orders of the same blocks. Without it, grids that share an
        // any-order clue would get different keys and be counted apart.
        if (mixed) {
            std::sort(l.blocks.begin(), l.blocks.end(), [](const auto& a, const auto& b) {
                return a.len != b.len ? a.len < b.len : a.color < b.color;
            });
        }
        for (ClueBlock& b : l.blocks) {
            if (hide) {
                b.hidden = true;
                b.len = 1;
            }
        }
        return l;
    };
    for (int y = 0; y < h; ++y) {
        c.rows.push_back(line([&](int i) { return g[y * w + i]; }, w, hidden && y == 0));
    }
    for (int x = 0; x < w; ++x) {
        c.columns.push_back(line([&](int i) { return g[i * w + x]; }, h, hidden && x == 0));
    }
    return c;
}

// Grids share a key exactly when their clues read the same. The "|" after each line keeps empty
// lines visible, and a hidden block adds its colour but not its length. The mixed flag is left
// out, so keys compare only within one case.
std::string clueKey(const NonogramClues& c) {
    std::string k;
    for (const auto* lines : {&c.rows, &c.columns}) {
        for (const ClueLine& l : *lines) {
            for (const ClueBlock& b : l.blocks) {
                k += (b.hidden ? std::string("*") : std::to_string(b.len)) + ":" +
                     std::to_string(b.color) + ",";
            }
            k += "|";
        }
    }
    return k;
}

TEST(CompleteSolver, CountsSolutionsOfEverySmallGrid) {
    struct Case {
        int w, h, values;
        bool mixed, hidden;
    };
    const Case cases[] = {
        {4, 4, 2, false, false}, {3, 3, 3, false, false}, {4, 3, 2, true, false},
        {3, 3, 3, true, false},  {4, 3, 2, false, true},  {3, 3, 3, false, true},
    };
    for (const Case& cs : cases) {
        int total = 1;
        for (int i = 0; i < cs.w * cs.h; ++i) {
            total *= cs.values;
        }
        std::map<std::string, int> count;
        std::vector<std::vector<int>> grids;
        for (int n = 0; n < total; ++n) {
            std::vector<int> g(cs.w * cs.h);
            // Reads n as a number in base `values`, lowest digit first, so each grid appears once.
            // With two values, n = 5 gives the cells 1, 0, 1 and then zeros.
            int m = n;
            for (int& v : g) {
                v = m % cs.values;
                m /= cs.values;
            }
            ++count[clueKey(cluesOfGrid(g, cs.w, cs.h, cs.values - 1, cs.mixed, cs.hidden))];
            grids.push_back(g);
        }
        int failures = 0;
        // Only every seventh grid is solved, but `count` must already cover all of them, hence the
        // separate loop before this one.
        for (size_t n = 0; n < grids.size() && failures < 3; n += 7) {
            const NonogramClues c =
                cluesOfGrid(grids[n], cs.w, cs.h, cs.values - 1, cs.mixed, cs.hidden);
            // With learning and without, with probing and without.
            for (const auto& [learn, probe] :
                 {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
                SolverLimits limits;
                limits.learn = learn;
                limits.probe = probe;
                limits.maxSolutions = 3;
                const SolverReport r = solveNonogram(c, limits);
                // Capped at 3 to match maxSolutions. `exhausted` is expected to be true even when
                // more grids than that exist.
                const size_t want = std::min(3, count[clueKey(c)]);
                if (r.solutions.size() != want || !r.exhausted) {
                    ++failures;
                    ADD_FAILURE() << cs.w << "x" << cs.h << " grid " << n << " learn " << learn
                                  << " probe " << probe << ": " << want << " solutions, found "
                                  << r.solutions.size();
                }
                // Together with the right number, fitting and being pairwise different means that
                // below the cap the solver found the complete set.
                for (size_t i = 0; i < r.solutions.size(); ++i) {
                    EXPECT_TRUE(gridFitsClues(c, r.solutions[i]));
                    for (size_t j = 0; j < i; ++j) {
                        EXPECT_FALSE(r.solutions[i] == r.solutions[j]);
                    }
                }
            }
        }
    }
}

JCData house(std::vector<JCDo::LineProps> props) {
    return test_support::PageBuilder::fromRows(
               {"0000110000", "0001111000", "0011111100", "0111111110", "1111111111", "0100000010",
                "0101101010", "0101101010", "0100001110", "0111111110"})
        .lineProps(std::move(props))
        .build();
}

TEST(CompleteSolver, SmallPages) {
    // Rows 2 and 2 over columns 1 and 1: no grid fits.
    NonogramClues none;
    none.width = none.height = 2;
    none.colors = 1;
    none.pageColor = {0, 1};
    none.rows.assign(2, ClueLine{{ClueBlock{2, 1, false}}, false});
    none.columns.assign(2, ClueLine{{ClueBlock{1, 1, false}}, false});
    const SolverReport r0 = solveNonogram(none, SolverLimits{});
    EXPECT_EQ(r0.outcome, Outcome::none);
    EXPECT_TRUE(r0.exhausted);
    EXPECT_EQ(difficultyGrade(r0), 0);

    // Two diagonals: exactly two solutions.
    const SolverReport r2 =
        solvePage(test_support::PageBuilder::fromRows({"10", "01"}).build(), SolverLimits{});
    EXPECT_EQ(r2.outcome, Outcome::several);
    ASSERT_EQ(r2.solutions.size(), 2u);
    SolverLimits all;
    // Room for a third grid shows that the search ends at two by itself and not because of the
    // limit.
    all.maxSolutions = 3;
    const SolverReport r2all =
        solvePage(test_support::PageBuilder::fromRows({"10", "01"}).build(), all);
    EXPECT_EQ(r2all.solutions.size(), 2u);
    EXPECT_TRUE(r2all.exhausted);

    // Colours that touch: blocks of colours 1 and 2 side by side in every row.
    const JCData touching =
        test_support::PageBuilder::fromRows({"1122", "1220", "0112"}).colors(2).build();
    const SolverReport rc = solvePage(touching, SolverLimits{});
    EXPECT_EQ(rc.outcome, Outcome::unique);
    EXPECT_TRUE(rc.solutions[0] == touching.picture);

    // The same picture with a row and a column given out of order, and with hidden lengths.
    for (const auto& props : {
             // The entries give the line's index, 1 for a row or 0 for a column, 1 for any order,
             // and the blocks with hidden length. So {6, 1, 1, {}} lets the blocks 1 2 1 1 of row
             // 6 come in any order.
             std::vector<JCDo::LineProps>{{6, 1, 1, {}}, {3, 0, 1, {}}},
             std::vector<JCDo::LineProps>{{9, 1, 0, {0}}, {5, 0, 0, {0}}},
             std::vector<JCDo::LineProps>{{6, 1, 1, {}}, {3, 0, 1, {}}, {9, 1, 0, {0}}},
         }) {
        const JCData page = house(props);
        const SolverReport r = solvePage(page, SolverLimits{});
        EXPECT_EQ(r.outcome, Outcome::unique);
        ASSERT_EQ(r.solutions.size(), 1u);
        EXPECT_TRUE(r.solutions[0] == page.picture);
    }
    // Rows 1 2 and 2 1: unique in order, two solutions when both rows are out of order.
    const auto swapped = [](std::vector<JCDo::LineProps> props) {
        return test_support::PageBuilder::fromRows({"1011", "1101"}).lineProps(props).build();
    };
    EXPECT_EQ(solvePage(swapped({}), SolverLimits{}).outcome, Outcome::unique);
    // Exchanging the two rows keeps the column clues 2 1 1 2, so a second grid appears once each
    // row may be read either way.
    EXPECT_EQ(solvePage(swapped({{0, 1, 1, {}}, {1, 1, 1, {}}}), SolverLimits{}).outcome,
              Outcome::several);

    std::string reason;
    NonogramClues clues;
    EXPECT_FALSE(cluesFromPage(test_support::PageBuilder(3, 3).philDots({{0, 0, 1}}).build(), clues,
                               reason));
    // Compares the whole text, so rewording the message in cluesFromPage needs a change here.
    EXPECT_EQ(reason, "linked-number page");
}

TEST(CompleteSolver, BudgetEndsInUnknown) {
    const std::vector<goal_pages::GoalPage> pages =
        goal_pages::loadAll(std::string(KLETKA_TEST_DATA) + "/puzzles");
    for (const goal_pages::GoalPage& item : pages) {
        if (!named(item.name, {"forever"})) {
            continue;
        }
        SolverLimits limits;
        // Line logic does not finish these pages, so the search has to start and soon meets this
        // budget.
        limits.maxNodes = 3;
        const SolverReport r = solvePage(item.page, limits);
        EXPECT_EQ(r.outcome, Outcome::unknown);
        EXPECT_FALSE(r.exhausted);
        // Allows one node beyond the budget of 3.
        EXPECT_LE(r.nodes, 4u);
        // Grade 0 stands for an unsettled page here and for a page without solutions in
        // SmallPages, so the grade alone does not tell them apart.
        EXPECT_EQ(difficultyGrade(r), 0);
    }
}

}  // namespace
