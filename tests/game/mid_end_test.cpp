// The mid-end and the three puzzle kinds, with no screen and no engine: moves, undo, redo, the
// solved status and its box, the dirty state and the save call.
#include "game/mid_end.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/linked_number_kind.h"
#include "game/nonogram_kind.h"
#include "game/open_game.h"
#include "game/solving_clock.h"
#include "game/x3_kind.h"
#include "issue/solving_times.h"
#include "model/jc_data.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"
#include "support/page_builder.h"
#include "support/private_dir.h"

namespace {

using test_support::PageBuilder;

wxRect cells(int32_t x, int32_t y, int32_t w, int32_t h) {
    return wxRect{x, y, w, h};
}

std::string field(const JCData& page) {
    std::string s;
    for (uint64_t y = 0; y < page.height; ++y) {
        for (uint64_t x = 0; x < page.width; ++x) {
            const int32_t v = page.getField(x, y);
            s += v == 0 ? '.' : v < 0 ? 'x' : static_cast<char>('0' + v);
        }
        s += '/';
    }
    return s;
}

// An issue file of one 5 x 5 page is the open game; the tests put their own page in its place,
// so saving writes beside a real issue file.
class MidEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.created());
        std::ofstream(PlatformDataPath::getPath("1-2-5.znum"), std::ios::binary)
            << test_support::smallIssueFile("Номер", "01.02.12");
        JCOptions::instance().setInt(OptionKeys::kOpt, 0);
    }
    // `page` becomes the open game's only page, played by a mid-end of `kind` that saves
    // through the game and counts on its clock.
    MidEnd& play(OpenGame& game, JCData page, std::unique_ptr<PuzzleKind> kind) {
        EXPECT_EQ(game.open("1-2-5.znum"), JCNumber::kLoaded);
        game.issue().pages = {std::move(page)};
        game.selectPage(0);
        game.loadSolutions(false);
        game.clock().show(0);
        midEnd = std::make_unique<MidEnd>(*game.page(), std::move(kind), game.options());
        midEnd->setClock(&game.clock());
        midEnd->setSaver([&game] { return static_cast<bool>(game.save()); });
        return *midEnd;
    }
    // The page as a new game reads it back from the files.
    std::string savedField(JCData page) {
        OpenGame again(JCOptions::instance());
        EXPECT_EQ(again.open("1-2-5.znum"), JCNumber::kLoaded);
        again.issue().pages = {std::move(page)};
        again.selectPage(0);
        again.loadSolutions(false);
        return field(*again.page());
    }

    test_support::PrivateDir dir{"mid_end"};
    std::unique_ptr<MidEnd> midEnd;
};

TEST_F(MidEndTest, NonogramRunsAreStepsWithTheirHintsAndTheSolveIsAnnouncedOncePerSolve) {
    JCOptions::instance().setInt(OptionKeys::kOpt, 3);
    const JCData answer = PageBuilder::fromRows({"110", "000", "011"}).build();
    JCData page = answer;
    page.helpful = true;
    OpenGame game(JCOptions::instance());
    MidEnd& m = play(game, page, std::make_unique<NonogramKind>(game.options()));
    // The opening hint run crosses the empty row outside the history.
    EXPECT_EQ(field(m.page()), ".../xxx/.../");
    EXPECT_FALSE(m.undo());

    MoveReport r = m.applyRun(cells(0, 0, 2, 1), 1);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(r.redraw.width * r.redraw.height, 9) << "a hint run redraws the page";
    EXPECT_EQ(r.status, PageStatus::Unfinished);
    EXPECT_TRUE(r.box.empty());
    // The hint run crossed the rest of the row and column 0 in the same step.
    EXPECT_EQ(field(m.page()), "11x/xxx/x../");
    EXPECT_TRUE(m.dirty());

    r = m.applyRun(cells(1, 2, 2, 1), 1);
    EXPECT_EQ(r.status, PageStatus::Correct);
    ASSERT_TRUE(r.solvedNow);
    EXPECT_EQ(r.box.rfind(MidEnd::kSolvedText, 0), 0u);
    EXPECT_NE(r.box.find("\nВремя: "), std::string::npos);
    EXPECT_TRUE(game.times().page(0).solved);
    // A stroke that leaves it solved announces nothing again.
    EXPECT_TRUE(m.check().box.empty());

    // Undo takes back the run with its hints; redo solves anew and the next check announces.
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(field(m.page()), "11x/xxx/x../");
    EXPECT_EQ(m.status(), PageStatus::Unfinished);
    EXPECT_TRUE(m.redo());
    r = m.check();
    EXPECT_TRUE(r.solvedNow);
    EXPECT_FALSE(r.box.empty());

    // A wrong cell is told once; putting it right solves, and the solve is told again.
    r = m.applyRun(cells(2, 0, 1, 1), 1);
    EXPECT_EQ(r.status, PageStatus::Wrong);
    EXPECT_EQ(r.box, MidEnd::kWrongText);
    r = m.applyRun(cells(2, 1, 1, 1), 1);
    EXPECT_EQ(r.status, PageStatus::Wrong);
    EXPECT_TRUE(r.box.empty()) << "the error is told once";
    m.applyRun(cells(2, 1, 1, 1), -1);
    r = m.applyRun(cells(2, 0, 1, 1), -1);
    EXPECT_TRUE(r.solvedNow);

    // After a clear and a new solve the box comes once more.
    m.clear();
    EXPECT_EQ(m.status(), PageStatus::Unfinished);
    m.applyRun(cells(0, 0, 2, 1), 1);
    EXPECT_TRUE(m.applyRun(cells(1, 2, 2, 1), 1).solvedNow);

    ASSERT_TRUE(m.save());
    EXPECT_FALSE(m.dirty());
    EXPECT_EQ(savedField(answer), field(m.page()));
}

TEST_F(MidEndTest, NonogramMarksAreOneStepAndCrossesOnlyWithTheSetting) {
    OpenGame game(JCOptions::instance());
    MidEnd& m = play(game, PageBuilder::fromRows({"12", "21"}).colors(2).build(),
                     std::make_unique<NonogramKind>(game.options()));
    for (int crosses : {0, 1}) {
        JCOptions::instance().setInt(OptionKeys::kActiveEmptyPomet, crosses);
        PuzzleMove marks;
        marks.type = PuzzleMove::Type::Marks;
        marks.cells = {{{0, 0}, 1}, {{1, 0}, -1}, {{1, 1}, 2}};
        EXPECT_TRUE(m.play(marks).applied);
        EXPECT_EQ(field(m.page()), crosses ? "1x/.2/" : "1./.2/") << crosses;
        EXPECT_TRUE(m.undo());
        EXPECT_EQ(field(m.page()), "../../");
    }
    // A kind's move of another kind changes nothing and records no step.
    PuzzleMove path;
    path.type = PuzzleMove::Type::AddPath;
    path.path = {{0, 0}};
    EXPECT_FALSE(m.play(path).applied);
    EXPECT_FALSE(m.undo());
}

TEST_F(MidEndTest, LinkedNumberPathsAndTheirRemovalAreStepsUndoTakesBackExactly) {
    // 3 . 3 / 2 2 .
    const JCData page =
        PageBuilder(3, 2).philDots({{0, 0, 3}, {2, 0, 3}, {0, 1, 2}, {1, 1, 2}}).build();
    OpenGame game(JCOptions::instance());
    MidEnd& m = play(game, page, std::make_unique<LinkedNumberKind>());
    auto& kind = static_cast<LinkedNumberKind&>(m.kind());
    EXPECT_EQ(kind.numbers()[2][0], 3);
    EXPECT_EQ(m.page().dx, 0u);

    PuzzleMove three;
    three.type = PuzzleMove::Type::AddPath;
    three.path = {{0, 0}, {1, 0}, {2, 0}};
    PuzzleMove wrong = three;
    wrong.path = {{0, 0}, {1, 0}};  // a 3 to no partner
    EXPECT_FALSE(m.play(wrong).applied);
    EXPECT_TRUE(m.play(three).applied);
    PuzzleMove two;
    two.type = PuzzleMove::Type::AddPath;
    two.path = {{0, 1}, {1, 1}};
    MoveReport r = m.play(two);
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(r.redraw.x, 0);
    EXPECT_EQ(r.redraw.y, 1);
    EXPECT_EQ(r.redraw.width, 2);
    EXPECT_EQ(r.redraw.height, 1);
    EXPECT_EQ(r.status, PageStatus::Correct);
    EXPECT_TRUE(m.check().solvedNow);
    const std::string solved = field(m.page());

    // Removing the older path is a step of its own: undo brings it back, not the newer one.
    PuzzleMove remove;
    remove.type = PuzzleMove::Type::RemovePath;
    remove.cell = {1, 0};
    ASSERT_TRUE(m.play(remove).applied);
    EXPECT_EQ(field(m.page()), ".../11./");
    EXPECT_EQ(m.page().solution.getPhilPathes(), std::vector<PhilPath>{two.path});
    EXPECT_EQ(m.status(), PageStatus::Unfinished);
    remove.cell = {2, 1};  // a free cell
    EXPECT_FALSE(m.play(remove).applied);
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(field(m.page()), solved);
    EXPECT_EQ(m.page().solution.getPhilPathes(), (std::vector<PhilPath>{three.path, two.path}));
    EXPECT_TRUE(m.redo());
    EXPECT_EQ(field(m.page()), ".../11./");
    EXPECT_TRUE(m.undo());
    EXPECT_TRUE(m.check().solvedNow) << "solved anew after the removal was undone";
    EXPECT_TRUE(m.undo());
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(field(m.page()), ".../.../");
    EXPECT_TRUE(m.redo());
    EXPECT_TRUE(m.redo());
    EXPECT_EQ(field(m.page()), solved);

    ASSERT_TRUE(m.save());
    EXPECT_FALSE(m.dirty());
    EXPECT_EQ(savedField(page), solved);
}

TEST_F(MidEndTest, X3RunsOpenOrCloseAsOneStepAndClearReopensTheZeroDigits) {
    const JCData answer = PageBuilder::fromRows({"1100", "0110", "0000"}).build();
    OpenGame game(JCOptions::instance());
    MidEnd& m = play(game, answer, std::make_unique<X3Kind>());
    auto& kind = static_cast<X3Kind&>(m.kind());
    ASSERT_EQ(kind.digits().size(), 4u);
    std::string start;
    for (uint64_t y = 0; y < 3; ++y) {
        for (uint64_t x = 0; x < 4; ++x) {
            const bool zero = kind.digits()[x][y] == 0;
            EXPECT_EQ(m.page().getField(x, y) != 0, zero) << x << "," << y;
        }
    }
    start = field(m.page());
    EXPECT_FALSE(m.undo()) << "the digit-0 cells open outside the history";

    // Opening every answer cell solves the page, each run one step.
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            if (answer.getIOField(x, y) > 0 && m.page().getField(x, y) == 0) {
                EXPECT_TRUE(m.applyRun(cells(x, y, 1, 1), 1).applied);
            }
        }
    }
    EXPECT_EQ(m.status(), PageStatus::Correct);
    const std::string solved = field(m.page());
    // A run over an open corner closes the whole run; undo opens it again at once.
    const MoveReport closed = m.applyRun(cells(0, 0, 4, 1), 1);
    EXPECT_EQ(closed.redraw.width, 4) << "no hints: the run alone";
    EXPECT_EQ(closed.redraw.height, 1);
    EXPECT_EQ(field(m.page()).substr(0, 5), "..../");
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(field(m.page()), solved);
    // A run over a closed cell of an empty answer cell opens it: wrong.
    EXPECT_EQ(m.applyRun(cells(0, 2, 1, 1), 1).status, PageStatus::Wrong);
    EXPECT_GT(m.page().getField(0, 2), 0);
    EXPECT_EQ(static_cast<uint8_t>(m.page().getField(0, 2)), kind.colours()[0][2]);

    m.clear();
    EXPECT_EQ(field(m.page()), start);
    ASSERT_TRUE(m.save());
    EXPECT_FALSE(m.dirty());
}

// Without a clock (and so without a time line) every check of a solved page says so.
TEST_F(MidEndTest, WithoutAClockEveryCheckOfASolvedPageAnnouncesIt) {
    JCData page = PageBuilder::fromRows({"1"}).build();
    JCOptions& options = JCOptions::instance();
    MidEnd m(page, std::make_unique<NonogramKind>(options), options);
    EXPECT_FALSE(m.save()) << "no saver";
    EXPECT_EQ(m.applyRun(cells(0, 0, 1, 1), 1).box, MidEnd::kSolvedText);
    EXPECT_EQ(m.check().box, MidEnd::kSolvedText);
    int ticks = 0;
    float every = 0;
    std::function<void()> tick;
    m.startAutosave([&](std::function<void()> t, float seconds) {
        tick = std::move(t);
        every = seconds;
    });
    EXPECT_EQ(every, MidEnd::kAutosaveSeconds);
    m.setSaver([&] { return ++ticks > 0; });
    tick();
    EXPECT_EQ(ticks, 1);
}

// A page stored as solved opens announced; once unsolved, the next solve is told with its time.
TEST_F(MidEndTest, TheStoredSolvedFlagDoesNotSilenceTheNextSolve) {
    OpenGame game(JCOptions::instance());
    MidEnd& m = play(game, PageBuilder::fromRows({"10"}).build(),
                     std::make_unique<NonogramKind>(game.options()));
    m.applyRun(cells(0, 0, 1, 1), 1);
    ASSERT_TRUE(game.times().page(0).solved);
    MidEnd reopened(m.page(), std::make_unique<NonogramKind>(game.options()), game.options());
    reopened.setClock(&game.clock());
    EXPECT_TRUE(reopened.check().box.empty());
    reopened.applyRun(cells(0, 0, 1, 1), 0);
    MoveReport r = reopened.applyRun(cells(0, 0, 1, 1), 1);
    EXPECT_TRUE(r.solvedNow);
    EXPECT_NE(r.box.find("Время: "), std::string::npos);
}

}  // namespace
