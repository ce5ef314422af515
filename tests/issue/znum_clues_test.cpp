// znum check and znum pack prove the clue lines a source file writes: a file of clues alone is
// proven from them, and a file whose clues and goal differ is refused.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "import_common.h"
#include "issue_test_util.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::string text;
    kimport::readTextFile(path.string(), text);
    return text;
}

class ZnumClues : public ::testing::Test {
  protected:
    // Runs znum; `status` gets the exit status.
    std::string znum(const std::string& arguments, int* status) {
        const std::string out = issue_test::runZnum(" " + arguments + " 2>&1", status);
        *status = WEXITSTATUS(*status);
        return out;
    }

    // What a check line says about the page, from after the page's size to the time, with the
    // file's name and the answer's words left out.
    static std::string verdict(std::string line, const std::string& file) {
        for (const char* words : {", matches the answer", ", the file gives no answer"}) {
            const size_t at = line.find(words);
            if (at != std::string::npos) {
                line.erase(at, std::string(words).size());
            }
        }
        const size_t at = line.find(file);
        if (at != std::string::npos) {
            line.erase(at, file.size());
        }
        // The effort of a search the budget stopped depends on the machine.
        const bool unknown = line.find("unknown") != std::string::npos;
        return line.substr(0, unknown ? line.find(';') : line.rfind(';'));
    }

    issue_test::DataDir dir_{"znum_clues"};
};

// Every public puzzle, copied without its goal (the goal line of a .non, the sidecars of the
// rest), gives the answer it gives with its goal: the clues' own solutions.
TEST_F(ZnumClues, ClueOnlyCopiesGiveTheAnswersOfTheirGoals) {
    const fs::path puzzles = fs::path(KLETKA_TEST_DATA) / "puzzles";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(puzzles)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".non" && ext != ".nin" && ext != ".xml" && ext != ".txt") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        std::string text = readAll(entry.path());
        bool hadGoal = ext == ".non" && text.find("\ngoal ") != std::string::npos;
        for (const auto& sidecar : fs::directory_iterator(entry.path().parent_path())) {
            const std::string other = sidecar.path().filename().string();
            hadGoal = hadGoal || (other.rfind(name + ".", 0) == 0 && other.size() > name.size() &&
                                  sidecar.path().extension() == ".goal");
        }
        if (!hadGoal) {
            continue;  // its goal is in the file itself, not one a copy can leave out
        }
        const size_t goal = text.find("\ngoal ");
        if (goal != std::string::npos) {
            text.erase(goal + 1, text.find('\n', goal + 1) - goal);
        }
        dir_.writeRaw(name, text);
        int withGoal = 0, clueOnly = 0;
        // A budget of search nodes gives the same verdict on any machine; the time limit only
        // keeps a page the nodes cannot settle from running long. The largest page, which no
        // budget of a test settles, gets a small one: its verdict is "unknown" either way.
        const bool unsettled = name.find("frans_faase") != std::string::npos;
        const std::string budget = unsettled ? " --max-nodes 200 --max-seconds 120"
                                             : " --max-nodes 8000 --max-seconds 120";
        const std::string a = znum("check " + entry.path().string() + budget, &withGoal);
        const std::string b = znum("check " + dir_.path(name) + budget, &clueOnly);
        std::istringstream linesA(a), linesB(b);
        std::string lineA, lineB;
        while (std::getline(linesA, lineA)) {
            ASSERT_TRUE(std::getline(linesB, lineB)) << name << "\n" << b;
            EXPECT_EQ(verdict(lineA, entry.path().string()), verdict(lineB, dir_.path(name)))
                << name;
            if (lineA.find(" 1 solution") != std::string::npos) {
                EXPECT_NE(lineB.find("1 solution, the file gives no answer"), std::string::npos)
                    << lineB;
            }
        }
        EXPECT_EQ(withGoal, clueOnly) << name << "\n" << a << b;
        ++checked;
    }
    EXPECT_GE(checked, 40);
}

// A clue and goal disagreement is refused by check (exit 1) and pack, naming the first line
// that differs; clues alone are packed only with --check, and only with one solution.
TEST_F(ZnumClues, DisagreementsAndCluesAlone) {
    // Rows 2 and 0, columns 1 and 1: one solution, the top row full; the goal is another grid.
    dir_.writeRaw("square.non", "width 2\nheight 2\nrows\n2\n0\ncolumns\n1\n1\ngoal \"0110\"\n");
    dir_.writeRaw("square_clues.non", "width 2\nheight 2\nrows\n2\n0\ncolumns\n1\n1\n");
    dir_.writeRaw("huge.non", "width 99999999999999999999999\nheight 2\n");
    dir_.writeRaw("diagonals.nin", "2 2\n1\n1\n1\n1\n");
    dir_.writeRaw("size.txt", "GRID wide\nROWS\n[ 1 ]\n[ 1 ]\nCOLUMNS\n[ 1 ]\n[ 1 ]\n");
    dir_.writeRaw("size.txt.1.goal", "#..\n.#.\n");
    const std::string colours =
        "width 2\nheight 1\ncolor red FF0000 r\ncolor blue 0000FF b\n"
        "rows\nred 1 blue 1\ncolumns\nred 1\nblue 1\n";
    dir_.writeRaw("colours.non", colours);
    dir_.writeRaw("swapped.non", colours);
    dir_.writeRaw("swapped.non.goal", "br\n");
    // 9-Dom's clues with a goal of empty cells.
    const fs::path domino =
        fs::path(KLETKA_TEST_DATA) / "puzzles/bw/picross-solver/domino_logic.txt";
    dir_.writeRaw("domino.txt", readAll(domino));
    for (int k = 1; k <= 6; ++k) {
        const std::string sidecar = "domino_logic.txt." + std::to_string(k) + ".goal";
        dir_.writeRaw("domino.txt." + std::to_string(k) + ".goal",
                      readAll(domino.parent_path() / sidecar));
    }
    std::string empty;
    for (int y = 0; y < 19; ++y) {
        empty += std::string(19, '.') + "\n";
    }
    dir_.writeRaw("domino.txt.7.goal", empty);

    struct Case {
        std::string arguments;
        int status;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string out = dir_.path("out.znum");
    const Case cases[] = {
        {"check " + dir_.path("square.non"),
         1,
         {"2x2: clues and goal differ: row 1 is \"2\" in the clues, \"1\" in the goal"},
         {"solution"}},
        {"check " + dir_.path("square_clues.non"),
         0,
         {"2x2: 1 solution, the file gives no answer; line logic finishes it"},
         {}},
        {"check " + dir_.path("diagonals.nin"), 1, {"2x2: 2+ solutions"}, {}},
        {"check " + dir_.path("huge.non"), 2, {"huge.non: bad width line"}, {}},
        {"check " + dir_.path("size.txt"), 1, {"the clues are 2x2, the goal 3x2"}, {}},
        {"check " + dir_.path("colours.non"), 0, {"2x1: 1 solution, the file gives no answer"}, {}},
        {"check " + dir_.path("swapped.non"),
         1,
         {"2x1: clues and goal differ: row 1 is \"1c1 1c2\" in the clues, \"1c2 1c1\" in the "
          "goal"},
         {}},
        // Its two largest pages take seconds under the sanitizers: the time limit is set far
        // beyond them, so a busy machine gives the same verdicts.
        {"check " + dir_.path("domino.txt") + " --max-seconds 600",
         1,
         {"page 6 \"8-Dom\" 17x17: 1 solution, matches the answer",
          "page 7 \"9-Dom\" 19x19: clues and goal differ: row 1 is \"3\" in the clues, \"0\" "
          "in the goal"},
         {"page 7 \"9-Dom\" 19x19: 1 solution"}},
        {"pack " + out + " " + dir_.path("square.non") + " --check --force",
         1,
         {"square.non: clues and goal differ: row 1"},
         {}},
        {"pack " + out + " " + dir_.path("domino.txt"),
         1,
         {"domino.txt puzzle 7: clues and goal differ: row 1"},
         {}},
        {"pack " + out + " " + dir_.path("square_clues.non"),
         1,
         {"square_clues.non: no goal, only clues; --check finds their answer"},
         {}},
        {"pack " + out + " " + dir_.path("diagonals.nin") + " --check --force",
         1,
         {"2+ solutions", "has clues alone and not exactly one solution"},
         {}},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string text = znum(c.arguments, &status);
        EXPECT_EQ(status, c.status) << c.arguments << "\n" << text;
        for (const std::string& line : c.present) {
            EXPECT_NE(text.find(line), std::string::npos) << c.arguments << "\n" << text;
        }
        for (const std::string& line : c.absent) {
            EXPECT_EQ(text.find(line), std::string::npos) << c.arguments << "\n" << text;
        }
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }

    // With --check, clues alone are packed with their one solution as the page's answer.
    int status = 0;
    const std::string packed =
        znum("pack " + out + " " + dir_.path("square_clues.non") + " --check", &status);
    ASSERT_EQ(status, 0) << packed;
    const std::string check = znum("check " + out, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("2x2: 1 solution, matches the answer"), std::string::npos) << check;
}

}  // namespace
