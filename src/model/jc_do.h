#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/geometry.h"
#include "model/grid.h"
#include "model/num_line.h"

namespace pugi {
class xml_node;
}

class JCBaseCommand;

using PhilPath = std::vector<wxPoint>;

// The solution state of one page: cells, clue lines with their marks, and the undo history.
class JCDo {
  public:
    // One "line" element of an XML page.
    struct LineProps {
        int32_t number = 0;          // the line's index
        int32_t dest = 0;            // 0 = column, 1 = row
        int32_t mixed = 0;           // 1 = mixed line
        std::vector<int32_t> aster;  // hidden-length block positions, from the line's start
    };

    // One step of the history; owns its commands.
    class UndoGroup {
      public:
        int64_t time = 0;  // solving seconds when committed
        std::vector<std::unique_ptr<JCBaseCommand>> commands;

        UndoGroup();
        ~UndoGroup();
        UndoGroup(const UndoGroup& other);  // deep copy; commands keep their solution
        UndoGroup& operator=(const UndoGroup& other);
        UndoGroup(UndoGroup&&) noexcept;
        UndoGroup& operator=(UndoGroup&&) noexcept;

        // Records a cell or mark change, merging with an earlier change of the same address.
        void addDotCommand(JCDo* solution, int32_t x, int32_t y, int32_t value);
        // Appends the step as an element named `tag` ("undo" or "redo").
        void out(std::string& text, const char* tag) const;
        // Copies of the paths of the step's path commands, in recording order.
        std::vector<PhilPath> getPhilPathes() const;
        // Points every command at `solution` (after the state was copied or moved).
        void rebind(JCDo* solution);
        // Forgets the address lookup; call after changing `commands` other than by appending.
        void forgetIndex();

      private:
        // The dot command of each address in `commands`, so that merging a change into a
        // large group costs no scan. Copies start empty and are rebuilt on first use.
        struct DotIndex {
            std::unordered_map<uint64_t, JCBaseCommand*> commands;
            size_t synced = 0;  // the leading commands already entered in the map

            DotIndex() = default;
            DotIndex(const DotIndex&) {}
            DotIndex& operator=(const DotIndex&) {
                commands.clear();
                synced = 0;
                return *this;
            }
            DotIndex(DotIndex&&) noexcept = default;
            DotIndex& operator=(DotIndex&&) noexcept = default;
        };
        DotIndex index;

        void syncIndex();
    };

    bool changed = false;
    std::vector<UndoGroup> undoStack;
    std::vector<UndoGroup> redoStack;
    UndoGroup group;
    std::vector<std::vector<NumLine>> lines;  // [0] column lines, [1] row lines
    Grid field;                               // solution cells
    NumLine emptyLine;
    std::vector<LineProps> lineProps;
    int64_t timeBase = 0;  // solving-time origin, wall-clock seconds; 0 = not yet set

    JCDo() = default;
    JCDo(const JCDo& other);
    JCDo& operator=(const JCDo& other);
    JCDo(JCDo&& other) noexcept;
    JCDo& operator=(JCDo&& other) noexcept;
    ~JCDo() = default;

    // Clue line `index` of the rows (row = true) or columns; emptyLine outside the page.
    const NumLine& getNumLine(bool row, size_t index) const;

    // Editing: every change is a recorded dot command in `group`.
    void setField(int32_t x, int32_t y, int32_t value);
    void addDotCommand(int32_t x, int32_t y, int32_t value);
    void setMark(bool row, uint32_t line, uint32_t clue, bool on);
    void clearMarks(bool row, int32_t line);
    void clearSol();
    void setFieldAvoidUndo(const std::vector<std::pair<int32_t, int32_t>>& cells,
                           const std::vector<int32_t>& values);

    // History.
    void append();
    bool undo();
    bool redo();
    // The page element; the first `skipUndo` steps of undoStack (the oldest) and the first
    // `skipRedo` of redoStack (the last to be redone) are left out.
    void save(std::string& text, uint64_t width, uint64_t height, uint64_t dx, uint64_t dy,
              uint64_t number, size_t skipUndo = 0, size_t skipRedo = 0);
    void load(const pugi::xml_node& page);
    // The cells and clue marks that the committed steps give a blank page (every cell 0, no
    // mark): what the history says the solution is.
    void replayHistory(Grid& cells, std::vector<std::vector<NumLine>>& marks) const;
    // Sets every cell and mark that differs from replayHistory() to the replayed value,
    // directly (no command, no step); returns how many changed.
    size_t takeHistoryCells();
    // Whether the history replays onto the present cells and marks: undoing the committed
    // steps from the newest, every cell and mark command finds what it set; redoing the undone
    // steps from the next, every one finds what it found. Path commands are not replayed; a
    // history holding one fits only when `pathsAllowed` (a linked-number page).
    bool historyFitsCells(bool pathsAllowed) const;

    // Linked-number paths.
    void addPhilPath(const PhilPath& path);
    // Records the removal of a path (a path command of value 0) in the current step.
    void removePhilPath(const PhilPath& path);
    void appendPhilPath(const PhilPath& path, int32_t value);
    void removePhilPathAt(wxPoint cell, bool move);
    // The paths of the committed steps, oldest first; a path taken back is left out.
    std::vector<PhilPath> getPhilPathes() const;

    // Solution records.
    void writeSolTo(std::ostream& out, uint64_t dx, uint64_t dy) const;
    // Cell bytes above `colorCount` (and below 16) read as undecided.
    void readSolFrom(std::istream& in, uint64_t dx, uint64_t dy, bool blackAndWhite,
                     uint64_t colorCount = 15);
    void writePhilSolTo(std::ostream& out) const;
    void readPhilSolFrom(std::istream& in);

  private:
    void rebindCommands();
    // Sets `timeBase` from `now` when it is still 0, continuing from the newest step's time.
    void setTimeBase(int64_t now);
};
