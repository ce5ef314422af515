/*
 * Tests the counting of solving time, first alone and then through a saved game. The clock adds to
 * the SolvingTimes it is given, so totals are read from there and not from the clock. The first
 * test plays scripted events with no game or files; the second saves a game and checks the times
 * file, the solved summary and a new game's reading of them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/open_game.h"
#include "game/solving_clock.h"
#include "issue/solved_summary.h"
#include "issue/solving_times.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"
#include "support/private_dir.h"

namespace {

// A file that cannot be opened gives an empty string, which then fails the comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What happens on the puzzle screen, one event a step: the time counted after each.
TEST(SolvingClock, CountsOnlyWhileThePageIsShownFocusedAndUnsolved) {
    enum Event { Show0, Show1, Hide, FocusOff, FocusOn, Tick, LongTick, Solve };
    // A Tick on a counting page is worth 500 ms. In "focus lost pauses" the first and last Tick
    // count and the two between do not, giving 1000. Showing a page neither restores lost focus
    // nor restarts a solved page.
    const struct {
        const char* what;
        std::vector<Event> events;
        int64_t page0, page1;  // milliseconds counted on each page at the end
    } cases[] = {
        {"shown: counts", {Show0, Tick, Tick}, 1000, 0},
        {"not shown: nothing", {Tick, Show0, Hide, Tick}, 0, 0},
        {"focus lost pauses", {Show0, Tick, FocusOff, Tick, Tick, FocusOn, Tick}, 1000, 0},
        {"focus lost off screen stays lost", {FocusOff, Show0, Tick}, 0, 0},
        {"leaving the page pauses", {Show0, Tick, Hide, Tick, Show0, Tick}, 1000, 0},
        {"each page its own", {Show0, Tick, Show1, Tick, Tick}, 500, 1000},
        {"stops at a solve", {Show0, Tick, Solve, Tick, Hide, Show0, Tick}, 500, 0},
        {"a stalled frame counts a second at most", {Show0, LongTick}, 1000, 0},
    };
    for (const auto& c : cases) {
        SolvingTimes times;
        times.load({}, 2);
        SolvingClock clock(times);
        for (Event e : c.events) {
            switch (e) {
                case Show0:
                    clock.show(0);
                    break;
                case Show1:
                    clock.show(1);
                    break;
                case Hide:
                    clock.hide();
                    break;
                case FocusOff:
                    clock.setFocused(false);
                    break;
                case FocusOn:
                    clock.setFocused(true);
                    break;
                case Tick:
                    // Frames of 1/60 s for half a second.
                    for (int i = 0; i < 30; ++i) {
                        // A frame is 16.67 ms, yet thirty must total exactly 500: fractions have
                        // to be carried over, as cutting each frame to 16 ms would give 480.
                        clock.advance(1.0 / 60);
                    }
                    break;
                case LongTick:
                    clock.advance(3600);
                    break;
                case Solve:
                    // Only the first solve of a page returns true.
                    EXPECT_TRUE(clock.solve()) << c.what;
                    EXPECT_FALSE(clock.solve()) << c.what << ": a second time";
                    break;
            }
        }
        EXPECT_EQ(times.page(0).millis, c.page0) << c.what;
        EXPECT_EQ(times.page(1).millis, c.page1) << c.what;
    }
}

// Saving the game writes the times beside the solution and the issue's count of solved
// pages; read again, they are as they were.
TEST(SolvingClock, SavedWithTheGameAndReadBack) {
    test_support::PrivateDir dir{"solving_clock"};
    ASSERT_TRUE(dir.created());
    std::ofstream(PlatformDataPath::getPath("1-2-5.znum"), std::ios::binary)
        << test_support::smallIssueFile("Номер", "01.02.12");
    std::string file;
    {
        // The game ends with this block, so what follows can come only from the files.
        OpenGame game(JCOptions::instance());
        ASSERT_EQ(game.open("1-2-5"), JCNumber::kLoaded);
        game.loadSolutions(false);
        game.clock().show(0);
        // Below the one-second limit for a frame, so it counts in full as 750 ms.
        game.clock().advance(0.75);
        EXPECT_TRUE(game.clock().solve());
        EXPECT_TRUE(game.save());
        file = SolvingTimes::fileFor(game.issue().solutionPath);
    }
    EXPECT_EQ(file.rfind(".time"), file.size() - 5);
    // After the heading comes a line for the page: its index, its milliseconds and the solved
    // word.
    EXPECT_EQ(readFile(file), "kletka-solving-times 1\n0 750 solved\n");
    const SolvedSummary::Counts counts = SolvedSummary::read();
    ASSERT_EQ(counts.count("1-2-5"), 1u);
    // The issue has a single page and it is solved, so both numbers are 1.
    EXPECT_EQ(counts.at("1-2-5"), (SolvedSummary::Count{1, 1}));
    OpenGame again(JCOptions::instance());
    ASSERT_EQ(again.open("1-2-5"), JCNumber::kLoaded);
    again.loadSolutions(false);
    EXPECT_EQ(again.times().page(0), (SolvingTimes::Page{750, true}));
}

}  // namespace
