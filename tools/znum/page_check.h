#pragma once
#include <string>

#include "model/jc_data.h"
#include "platform/base/json_writer.h"
#include "solver/complete_solver.h"

// The proof of one nonogram page for znum check and znum pack --check: how many solutions its
// clues have, how hard they were to find, and whether the one solution is the page's answer.
namespace pagecheck {

struct PageCheck {
    SolverReport report;
    bool matches = false;     // one solution, equal to the page's answer
    bool answerGiven = true;  // false: a source of clues alone, whose one solution is its answer
    std::string conflict;     // a source whose clues and goal differ: how (not solved)
    bool skipped = false;     // not a page the solver takes (report.reason says why)
    int grade = 0;            // difficultyGrade
    int64_t diffX = -1;       // two solutions: the first cell (row by row) where they differ
    int64_t diffY = -1;
    bool ok() const {
        const bool proven = !answerGiven && report.outcome == SolverReport::Outcome::unique;
        return conflict.empty() && (skipped || matches || proven);
    }
};

// `page` must be prepared (its clue lines derived).
PageCheck checkPage(const JCData& page, const SolverLimits& limits);
// The clue lines a source writes, for a source without a goal (`page` gives the name and size).
PageCheck checkClues(const JCData& page, const NonogramClues& clues, const SolverLimits& limits);

// "FILE page N "NAME" WxH: 1 solution, matches the answer; ..." on one line.
std::string describe(const std::string& file, const JCData& page, const PageCheck& check);

// One page as a JSON object.
void writeJson(JsonWriter& w, const JCData& page, const PageCheck& check);

}  // namespace pagecheck
