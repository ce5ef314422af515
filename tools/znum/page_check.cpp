/*
 * Runs a nonogram through the solver and words the outcome as a line of text or a JSON object.
 * checkPage and checkClues take the clues from different places, but both pass their SolverReport
 * to finish, which compares a single solution with the page's picture, looks for the cell where
 * two solutions part and sets the grade. describe and writeJson test conflict first, then skipped,
 * and only then use the solver's outcome. Neither check function sets conflict, so a caller that
 * has one must put it in before asking for output.
 */
#include "page_check.h"

#include <algorithm>
#include <cstdio>

namespace pagecheck {

namespace {

const char* solutionsText(const PageCheck& check) {
    // There is no default label, so a compiler can warn when a new outcome has no text here.
    switch (check.report.outcome) {
        case SolverReport::Outcome::none:
            return "0";
        case SolverReport::Outcome::unique:
            return "1";
        case SolverReport::Outcome::several:
            return "2+";
        case SolverReport::Outcome::unknown:
            break;
    }
    return "unknown";
}

// A grid as rows of characters: '.' empty, colour k as the character 48 + k ('1', '2', ...).
void writeGrid(JsonWriter& w, const Grid& grid) {
    w.beginArray();
    for (size_t y = 0; y < grid.height(); ++y) {
        std::string row;
        for (size_t x = 0; x < grid.width(); ++x) {
            const int32_t v = grid[x][y];
            // Colour 1 gives '1' and colour 10 gives ':' (48 + 10). From 78 on every colour gives
            // '~' (126), the last printable ASCII character, so high colours share one sign.
            row.push_back(v == 0 ? '.' : static_cast<char>(48 + std::min(v, 78)));
        }
        w.value(row);
    }
    w.endArray();
}

// Fills in what follows from the report.
PageCheck finish(const JCData& page, SolverReport report, bool answerGiven) {
    PageCheck check;
    check.report = std::move(report);
    check.answerGiven = answerGiven;
    // A reason in the report is the sole sign that the page was not solved, so whoever refuses a
    // page must fill it in.
    check.skipped = !check.report.reason.empty();
    check.grade = difficultyGrade(check.report);
    const std::vector<Grid>& found = check.report.solutions;
    // Without a given answer the picture is no goal to compare with, so matches stays false and
    // PageCheck::ok() relies on the unique outcome instead.
    if (check.report.outcome == SolverReport::Outcome::unique && answerGiven) {
        check.matches = found[0] == page.picture;
    }
    if (found.size() >= 2) {
        // The break leaves only the inner loop; the test of diffX ends the outer one. With
        // differences at (5, 0) and (0, 1) the result is (5, 0), as row 0 is searched first.
        for (size_t y = 0; y < found[0].height() && check.diffX < 0; ++y) {
            for (size_t x = 0; x < found[0].width(); ++x) {
                if (found[0][x][y] != found[1][x][y]) {
                    check.diffX = static_cast<int64_t>(x);
                    check.diffY = static_cast<int64_t>(y);
                    break;
                }
            }
        }
    }
    return check;
}

}  // namespace

PageCheck checkPage(const JCData& page, const SolverLimits& limits) {
    return finish(page, solvePage(page, limits), true);
}

PageCheck checkClues(const JCData& page, const NonogramClues& clues, const SolverLimits& limits) {
    SolverReport report;
    // Too many colours are turned away before the solver runs. The reason makes finish mark the
    // page as skipped, which ok() accepts when there is no conflict.
    if (clues.colors > kMaxSolverColors) {
        report.reason = "more than " + std::to_string(kMaxSolverColors) + " colours";
        return finish(page, std::move(report), false);
    }
    return finish(page, solveNonogram(clues, limits), false);
}

std::string describe(const std::string& file, const JCData& page, const PageCheck& check) {
    std::string line = file + " page " + std::to_string(page.number) + " \"" + page.name + "\" " +
                       std::to_string(page.width) + "x" + std::to_string(page.height) + ": ";
    if (!check.conflict.empty()) {
        return line + check.conflict;
    }
    if (check.skipped) {
        return line + "not checked (" + check.report.reason + ")";
    }
    const SolverReport& r = check.report;
    switch (r.outcome) {
        case SolverReport::Outcome::none:
            line += "no solution";
            break;
        case SolverReport::Outcome::unique:
            // answerGiven has to be tested before matches, which is false for a source of clues
            // alone and would read as a wrong answer.
            line += !check.answerGiven ? "1 solution, the file gives no answer"
                    : check.matches    ? "1 solution, matches the answer"
                                       : "1 solution, differs from the answer";
            break;
        case SolverReport::Outcome::several:
            line += "2+ solutions, the first two differ at cell (" + std::to_string(check.diffX) +
                    ", " + std::to_string(check.diffY) + ")";
            break;
        case SolverReport::Outcome::unknown:
            line += "unknown, the budget ran out";
            break;
    }
    line += std::string("; line logic ") + (r.lineSolved ? "finishes it" : "does not finish it");
    line += ", probing rounds " + std::to_string(r.probingRounds) + ", search nodes " +
            std::to_string(r.nodes);
    // A grade of 0 is left out of the text, while writeJson writes it as it is.
    if (check.grade > 0) {
        line += ", grade " + std::to_string(check.grade);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "; %.3f s", r.seconds);
    return line + seconds;
}

void writeJson(JsonWriter& w, const JCData& page, const PageCheck& check) {
    const SolverReport& r = check.report;
    w.beginObject();
    w.field("page", static_cast<int64_t>(page.number));
    w.field("name", page.name);
    w.field("width", static_cast<uint64_t>(page.width));
    w.field("height", static_cast<uint64_t>(page.height));
    if (!check.conflict.empty()) {
        w.field("checked", false);
        w.field("conflict", check.conflict);
        w.endObject();
        return;
    }
    if (check.skipped) {
        w.field("checked", false);
        w.field("reason", r.reason);
        w.endObject();
        return;
    }
    w.field("checked", true);
    w.field("solutions", solutionsText(check));
    // False here can also mean that there was no single solution or no answer to compare with;
    // "solutions" and "answerGiven" tell these cases apart.
    w.field("matchesAnswer", check.matches);
    w.field("lineLogicFinishes", r.lineSolved);
    w.field("answerGiven", check.answerGiven);
    w.field("probingRounds", r.probingRounds);
    w.field("searchNodes", static_cast<uint64_t>(r.nodes));
    w.field("grade", check.grade);
    w.field("seconds", r.seconds);
    // The same condition under which finish looks for a difference, so diffX and diffY belong to
    // the two grids written here.
    if (r.solutions.size() >= 2) {
        w.key("firstDifference").beginObject();
        w.field("x", check.diffX);
        w.field("y", check.diffY);
        w.endObject();
        w.beginArray("grids");
        writeGrid(w, r.solutions[0]);
        writeGrid(w, r.solutions[1]);
        w.endArray();
    }
    w.endObject();
}

}  // namespace pagecheck
