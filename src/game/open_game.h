#pragma once
#include <string>

#include "issue/jc_number.h"

class Node;

// The game the user has open: the issue with its pages (each page keeps its solution and its
// undo history), the page being played and the autosave of the puzzle screen. The app holds one
// for its whole run and hands it to the screens that show or change the issue; a test makes a
// fresh one for each case.
class OpenGame {
  public:
    // Seconds between two saves while the puzzle screen is shown.
    static constexpr float kAutosaveSeconds = 20;

    OpenGame() = default;
    OpenGame(const OpenGame&) = delete;
    OpenGame& operator=(const OpenGame&) = delete;

    JCNumber& issue() { return issue_; }
    const JCNumber& issue() const { return issue_; }
    // The page being played; null when no issue with pages is open.
    JCData* page() { return issue_.getCurPage(); }

    // Reads the issue file `name` (".znum" may be left off) of the private files directory in
    // place of the open issue; the reader's result (JCNumber::LoadResult).
    int open(const std::string& name);
    // Puts `read`, an issue read already from the bytes of the file `name`, in place of the
    // open issue, as open(name) would have read it; `read` is left empty.
    void open(JCNumber& read, const std::string& name);
    // True when the file `name` (with its extension) is the open issue's file.
    bool isOpen(const std::string& name) const;
    // No issue open any more; its unsaved work is dropped.
    void close() { issue_.clear(); }
    // Makes page `index` (from 0) the page being played; false when the issue has no such page.
    bool selectPage(int index);

    // Writes the solutions (and the history) of every changed page: JCNumber::saveSol.
    bool save() { return issue_.saveSol(); }
    // Saves every kAutosaveSeconds while `view` is in the running scene, until `view` goes.
    void startAutosave(Node& view);

  private:
    JCNumber issue_;
};
