// The solution file and the real-time history file after the process is killed while it saves:
// a child process edits and saves a real-time issue and is killed, either at a chosen rename of
// the save (before or after it) or at a random moment; the files it leaves are then read as a
// restart reads them. The cells must be what the history on disk replays to, and every save that
// had finished before the kill must be there whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "../model/edit_fixture.h"
#include "issue/jc_number.h"
#include "issue_test_util.h"
#include "model/commands.h"
#include "platform/base/atomic_file.h"

namespace {

using kletka_test::makePage;

// What a restart must find: the cells, the marks and the step times of every page.
struct State {
    std::vector<std::vector<int32_t>> cells;
    std::vector<std::vector<bool>> marks;
    std::vector<std::vector<int64_t>> undoTimes;
    std::vector<size_t> redoCount;

    bool operator==(const State&) const = default;
};

std::vector<int32_t> cellsOf(const JCData& page) {
    std::vector<int32_t> cells;
    for (uint64_t y = 0; y < page.height; ++y) {
        for (uint64_t x = 0; x < page.width; ++x) {
            cells.push_back(page.getField(x, y));
        }
    }
    return cells;
}

std::vector<bool> marksOf(const JCData& page) {
    std::vector<bool> marks;
    for (bool row : {false, true}) {
        for (uint64_t i = 0; i < (row ? page.height : page.width); ++i) {
            const NumLine& line = page.getNumLine(row, i);
            for (size_t j = 0; j < line.dots.size(); ++j) {
                marks.push_back(line.dot(j).marked);
            }
        }
    }
    return marks;
}

State stateOf(const JCNumber& number) {
    State s;
    for (const JCData& page : number.pages) {
        s.cells.push_back(cellsOf(page));
        s.marks.push_back(marksOf(page));
        std::vector<int64_t> times;
        for (const auto& step : page.solution.undoStack) {
            times.push_back(step.time);
        }
        s.undoTimes.push_back(times);
        s.redoCount.push_back(page.solution.redoStack.size());
    }
    return s;
}

std::vector<JCData> blankPages() {
    return {makePage({"11011001", "01110110", "11100111", "00111100", "10101011", "11111111"}),
            makePage({"10101", "01110", "11011", "00100"})};
}

// The page as its committed steps leave a blank copy of it.
JCData replay(const JCData& page, const JCData& blank) {
    JCData copy = blank;
    for (const auto& step : page.solution.undoStack) {
        for (const auto& command : step.commands) {
            auto again = command->clone();
            again->solution = &copy.solution;
            again->redo();
        }
    }
    return copy;
}

// Save number `save` of the script: a few strokes, marks and undos, then the save; the same
// edits each time the script runs, on `clock`.
void editBeforeSave(JCNumber& number, int save, Environment::Clock& clock) {
    std::mt19937 random(static_cast<unsigned>(save));
    clock.advance(7'000'000);
    for (int stroke = 0; stroke < 3; ++stroke) {
        JCData& page = number.pages[random() % number.pages.size()];
        const int what = static_cast<int>(random() % 6);
        if (what == 0) {
            page.undo();
        } else if (what == 1) {
            page.redo();
        } else if (what == 2) {
            const bool row = random() % 2 == 0;
            const auto line = static_cast<int32_t>(random() % (row ? page.height : page.width));
            page.setMark(row, line, 0, random() % 2 == 0);
        } else {
            wxRect run{static_cast<int32_t>(random() % page.width),
                       static_cast<int32_t>(random() % page.height), 1, 1};
            if (random() % 2 == 0) {
                run.width = static_cast<int32_t>(random() % (page.width - run.x)) + 1;
            } else {
                run.height = static_cast<int32_t>(random() % (page.height - run.y)) + 1;
            }
            const int32_t values[] = {1, -1, 0};
            page.beginUndoGroup();
            page.setFieldRect(run, values[random() % 3]);
            page.endUndoGroup();
        }
        clock.advance(1'000'000);
    }
}

class SaveCrash : public kletka_test::VirtualClockTest {
  protected:
    static constexpr int kSaves = 8;
    static constexpr int kRandomSaves = 60;

    SaveCrash() : dir_(environment, "save_crash") {}

    void open(JCNumber& number) const {
        number.path = dir_.path("12-5.znum");
        number.pages = blankPages();
        for (JCData& page : number.pages) {
            page.realtime = realtime_;
        }
        number.curPage = &number.pages.front();
        number.loadSol(false);
    }

    // The states after each save of the script, [0] before any.
    std::vector<State> expectedStates(int saves) {
        std::vector<State> states;
        JCNumber number;
        number.pages = blankPages();
        states.push_back(stateOf(number));
        for (int save = 1; save <= saves; ++save) {
            editBeforeSave(number, save, environment.clock);
            number.historyDocument();  // a save starts the solving clock of every page
            states.push_back(stateOf(number));
        }
        environment.clock.setVirtual(kletka_test::kStart * 1'000'000);
        return states;
    }

    // Runs the script in a child process, which tells `report` after every finished save.
    pid_t startChild(int saves, int report) {
        const pid_t child = fork();
        if (child != 0) {
            return child;
        }
        environment.files.sync = false;  // a killed process leaves its writes to the system anyway
        JCNumber number;
        open(number);
        for (int save = 1; save <= saves; ++save) {
            editBeforeSave(number, save, environment.clock);
            if (!number.saveSol()) {
                _exit(3);
            }
            if (write(report, &save, sizeof save) != sizeof save) {
                _exit(4);
            }
        }
        _exit(0);
    }

    // The last save the child reported finished.
    static int lastReported(int report) {
        int save = 0, got = 0;
        while (read(report, &got, sizeof got) == sizeof got) {
            save = got;
        }
        return save;
    }

    // A restart after the kill: the cells replay the history on disk, and the files hold the
    // last finished save or the one that was under way.
    void checkRestart(const std::vector<State>& states, int finished) const {
        JCNumber number;
        open(number);
        const std::vector<JCData> blank = blankPages();
        for (size_t i = 0; i < number.pages.size(); ++i) {
            const JCData replayed = replay(number.pages[i], blank[i]);
            EXPECT_EQ(cellsOf(number.pages[i]), cellsOf(replayed)) << "page " << i;
            EXPECT_EQ(marksOf(number.pages[i]), marksOf(replayed)) << "page " << i;
        }
        const State found = stateOf(number);
        const bool kept = found == states[static_cast<size_t>(finished)];
        const bool ahead =
            static_cast<size_t>(finished) + 1 < states.size() && found == states[finished + 1];
        EXPECT_TRUE(kept || ahead) << "after save " << finished;
        number.solutionPath.clear();  // read only
    }

    // The same for an issue not solved in real time, whose undo file is written after the
    // solution file: the cells are those of the last finished save or of the one under way, and
    // the history read is none or that of one of those saves, and replays onto the cells.
    void checkPlainRestart(const std::vector<State>& states, int finished) const {
        JCNumber number;
        open(number);
        const State found = stateOf(number);
        std::vector<const State*> near = {&states[static_cast<size_t>(finished)]};
        if (static_cast<size_t>(finished) + 1 < states.size()) {
            near.push_back(&states[static_cast<size_t>(finished) + 1]);
        }
        bool cellsKept = false;
        for (const State* s : near) {
            cellsKept = cellsKept || (found.cells == s->cells && found.marks == s->marks);
        }
        EXPECT_TRUE(cellsKept) << "after save " << finished;
        for (size_t i = 0; i < number.pages.size(); ++i) {
            EXPECT_TRUE(number.pages[i].solution.historyFitsCells(false)) << "page " << i;
            const size_t undo = found.undoTimes[i].size(), redo = found.redoCount[i];
            bool known = undo == 0 && redo == 0;
            for (const State* s : near) {
                known = known || (undo == s->undoTimes[i].size() && redo == s->redoCount[i]);
            }
            EXPECT_TRUE(known) << "page " << i << ": " << undo << " steps, " << redo << " undone";
        }
        number.solutionPath.clear();  // read only
    }

    void clearFiles() const {
        std::filesystem::remove_all(dir_.path(""));
        std::filesystem::create_directories(dir_.path(""));
    }

    int killedAtRename(int rename, bool after, bool mayFinish);

    issue_test::DataDir dir_;
    bool realtime_ = true;
};

// The rename the child stops at, and whether before or after it.
int killAtRename = 0;
bool killAfterRename = false;
int renames = 0;

int killingRename(const char* from, const char* to) {
    const bool here = ++renames == killAtRename;
    if (here && !killAfterRename) {
        raise(SIGKILL);
    }
    const int result = std::rename(from, to);
    if (here) {
        raise(SIGKILL);
    }
    return result;
}

// Runs the script in a child killed before or after its rename number `rename`; the last save
// it finished, or -1 when it did not end as `mayFinish` allows (killed, or also done).
int SaveCrash::killedAtRename(int rename, bool after, bool mayFinish) {
    clearFiles();
    killAtRename = rename;
    killAfterRename = after;
    renames = 0;
    environment.files.rename = killingRename;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    const pid_t child = startChild(kSaves, pipeEnds[1]);
    environment.files = Environment::Files();
    close(pipeEnds[1]);
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    const int finished = lastReported(pipeEnds[0]);
    close(pipeEnds[0]);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return waited && (killed || (mayFinish && done)) ? finished : -1;
}

TEST_F(SaveCrash, KilledAtEachRenameTheRestartReplaysTheHistoryAndKeepsEverySave) {
    const std::vector<State> states = expectedStates(kSaves);
    for (int rename = 1; rename <= 2 * kSaves; ++rename) {
        for (bool after : {false, true}) {
            SCOPED_TRACE("rename " + std::to_string(rename) + (after ? " after" : " before"));
            const int finished = killedAtRename(rename, after, false);
            // Each save renames the history file, then the solution file.
            ASSERT_EQ(finished, (rename - 1) / 2);
            checkRestart(states, finished);
        }
    }
}

TEST_F(SaveCrash, KilledAtEachRenameOfAPlainIssueTheCellsAreASaveAndTheHistoryFitsThem) {
    realtime_ = false;
    const std::vector<State> states = expectedStates(kSaves);
    for (int rename = 1; rename <= 2 * kSaves; ++rename) {
        for (bool after : {false, true}) {
            SCOPED_TRACE("rename " + std::to_string(rename) + (after ? " after" : " before"));
            // A save whose edits left every history as it was renames the solution file only,
            // so the last renames may lie beyond the script's end.
            const int finished = killedAtRename(rename, after, true);
            ASSERT_GE(finished, 0);
            checkPlainRestart(states, finished);
        }
    }
}

TEST_F(SaveCrash, KilledAtRandomMomentsTheRestartReplaysTheHistoryAndKeepsEverySave) {
    const std::vector<State> states = expectedStates(kRandomSaves);
    std::mt19937 random(2024);
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        clearFiles();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = startChild(kRandomSaves, pipeEnds[1]);
        close(pipeEnds[1]);
        // Killed at some moment after a random save has finished: within the next save or
        // the edits before it.
        const int after = static_cast<int>(random() % (kRandomSaves - 1)) + 1;
        int finished = 0;
        while (finished < after && read(pipeEnds[0], &finished, sizeof finished) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        finished = std::max(finished, lastReported(pipeEnds[0]));
        close(pipeEnds[0]);
        checkRestart(states, finished);
    }
}

}  // namespace
