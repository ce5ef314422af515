#pragma once
#include <string>

#include "game/solving_clock.h"
#include "issue/jc_number.h"
#include "issue/solving_times.h"

class JCOptions;

// The game the user has open: the issue with its pages (each page keeps its solution and its
// undo history), the page being played, the settings it is played under and the saving of its
// work. The app holds one for its whole run and hands it to the screens that show or change
// the issue; a test makes a fresh one for each case.
class OpenGame {
  public:
    explicit OpenGame(JCOptions& options) : options_(options), clock_(times_) {}
    OpenGame(const OpenGame&) = delete;
    OpenGame& operator=(const OpenGame&) = delete;

    // The settings store of the run, handed in by the app's wiring (or a test).
    JCOptions& options() const { return options_; }

    JCNumber& issue() { return issue_; }
    const JCNumber& issue() const { return issue_; }
    // The page being played; null when no issue with pages is open.
    JCData* page() { return issue_.getCurPage(); }

    // Reads the issue file `name` (".znum" may be left off) of the private files directory in
    // place of the open issue, whose unsaved work (solutions and times) is dropped; the
    // reader's result (JCNumber::LoadResult).
    int open(const std::string& name);
    // Puts `read`, an issue read already from the bytes of the file `name`, in place of the
    // open issue, as open(name) would have read it; `read` is left empty.
    void open(JCNumber& read, const std::string& name);
    // True when the file `name` (with its extension) is the open issue's file.
    bool isOpen(const std::string& name) const;
    // No issue open any more; its unsaved work is dropped.
    void close();
    // Makes page `index` (from 0) the page being played; false when the issue has no such page.
    bool selectPage(int index);
    // The index of the page being played; -1 without one.
    int pageIndex();

    // Reads the saved solutions and solving times again (JCNumber::loadSol); `playX3` chooses
    // the file of a page that can be played both ways. What the user is to be told about the
    // files comes back, for the caller to tell() when its screen is up.
    IssueNotices loadSolutions(bool playX3);
    // One message box per notice: what every way of opening or saving an issue shows.
    static void tell(const IssueNotices& notices);
    // The solving time of every page, and the clock that counts it on the puzzle screen.
    SolvingTimes& times() { return times_; }
    const SolvingTimes& times() const { return times_; }
    SolvingClock& clock() { return clock_; }

    // What a save could not write; true when everything was written.
    struct Saved {
        bool solutions = true;  // the solution file and the history
        bool times = true;      // the solving times
        explicit operator bool() const { return solutions && times; }
        // "the solutions", "the solving times" or both, for the log.
        std::string failed() const;
    };
    // Writes the solutions (and the history) of every changed page (JCNumber::saveSol), then
    // the solving times and the issue's count of solved pages; tells the user what the
    // solutions' save has to tell.
    Saved save();

    // Reads the times of the solution file now chosen (loadSolutions does it too).
    void loadTimes();

  private:
    JCOptions& options_;
    JCNumber issue_;
    SolvingTimes times_;
    SolvingClock clock_;
};
