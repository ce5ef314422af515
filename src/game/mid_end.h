#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/puzzle_kind.h"

class JCData;
class JCOptions;
class SolvingClock;

// What a move, an undo or a check did, for the screen to show.
struct MoveReport {
    bool applied = false;  // the page took the move
    PageStatus status = PageStatus::Unfinished;
    // The cells whose look the move may have changed (empty when none); after a hint run the
    // whole page, clue marks included.
    wxRect redraw;
    std::string box;         // the completion box to show now; empty for none
    bool solvedNow = false;  // the box announces a solve
};

// Plays one page: every move goes through here. It applies the move of the page's kind as one
// undo step together with the hint run that follows it, keeps undo, redo and clear, decides
// when the page is solved and what box says so, counts the solve on the solving clock and saves
// through the call it is given. The canvas draws and forwards input; it never opens an undo step.
class MidEnd {
  public:
    // Seconds between two saves while the page is played.
    static constexpr float kAutosaveSeconds = 20;
    static constexpr const char* kSolvedTitle = "Решение завершено";
    static constexpr const char* kSolvedText = "Решено без ошибок";
    static constexpr const char* kWrongText = "Ошибка в решении!";

    // Starts playing `page` as `kind`: the kind prepares the page, and a hinted kind runs the
    // hints over the whole page outside the history. The hints run as far as `options` says.
    MidEnd(JCData& page, std::unique_ptr<PuzzleKind> kind, JCOptions& options);
    MidEnd(const MidEnd&) = delete;
    MidEnd& operator=(const MidEnd&) = delete;

    JCData& page() { return page_; }
    const JCData& page() const { return page_; }
    PuzzleKind& kind() { return *kind_; }
    const PuzzleKind& kind() const { return *kind_; }

    // --- moves, each one undo step with its hint run; check() tells what the move solved
    MoveReport play(const PuzzleMove& move);
    // The cells of `run` with `value` (a stroke or a key), then the completion check.
    MoveReport applyRun(const wxRect& run, int32_t value);
    // The removals of one stroke (the right button over several paths) make one undo step:
    // the steps recorded between the two calls are joined when the stroke ends. Any other move,
    // an undo or a redo ends the stroke first.
    void beginStroke();
    void endStroke();
    bool undo();
    bool redo();
    // Clears the page (one undo step); what the kind shows from the start comes back.
    void clear();

    // --- completion, after every stroke
    PageStatus status() const { return kind_->status(page_); }
    // The page's status and the box it earns now: the solve is announced once per solve (with
    // the time line when a clock counts it; every time without a clock), the error once.
    MoveReport check();

    // --- clock, dirty state and saving
    // Counts the solve on `clock` (null: none). A page shown solved on a clock that has it
    // solved already is taken as announced.
    void setClock(SolvingClock* clock);
    // The page changed since the mid-end last saved it (or since it opened).
    bool dirty() const { return dirty_; }
    void setSaver(std::function<bool()> save) { save_ = std::move(save); }
    // Saves through the saver; false without one or when saving failed (the page stays dirty).
    bool save();
    // A timer: calls `tick` every `seconds` for as long as the page is played.
    using Timer = std::function<void(std::function<void()> tick, float seconds)>;
    void startAutosave(const Timer& timer);

  private:
    // Undo, redo and clear never announce; a page they leave unsolved is solved anew later.
    void forgetSolveUnlessCorrect();

    JCData& page_;
    std::unique_ptr<PuzzleKind> kind_;
    JCOptions& options_;
    bool inStroke_ = false;
    size_t strokeFrom_ = 0;  // the first step of the running stroke
    SolvingClock* clock_ = nullptr;
    std::function<bool()> save_;
    bool announced_ = false;  // the solve of the page as it is now was announced
    bool errorShown_ = false;
    bool dirty_ = false;
};
