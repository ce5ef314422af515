// Applying, undoing and redoing single changes of a solution state, and reading them from a
// history element.
#include "model/commands.h"

#include <pugixml.hpp>
#include <string_view>

namespace {

bool cellInside(const JCDo& s, int32_t x, int32_t y) {
    return s.field.contains(x, y);
}

// The row is checked before lines[row] is read. Group 0 holds the marks of the columns, group 1
// those of the rows.
bool lineInside(const JCDo& s, int row, int32_t line) {
    return row >= 0 && static_cast<size_t>(row) < s.lines.size() && line >= 0 &&
           static_cast<size_t>(line) < s.lines[row].size();
}

}  // namespace

// --- JCBaseCommand ---

void JCBaseCommand::setField(int32_t x, int32_t y, int32_t v) {
    if (solution != nullptr && cellInside(*solution, x, y)) {
        solution->field[x][y] = v;
    }
}

// Does nothing without a solution, for a negative clue or for an absent line, so undo can call it
// unchecked.
void JCBaseCommand::setMark(int row, int32_t line, int32_t clue, bool on) {
    if (solution != nullptr && clue >= 0 && lineInside(*solution, row, line)) {
        solution->lines[row][line].setMarked(static_cast<size_t>(clue), on);
    }
}

void JCBaseCommand::assignPath(const PhilPath& path, bool add) {
    if (solution == nullptr) {
        return;
    }
    if (add) {
        solution->appendPhilPath(path, 1);
    } else {
        // The command's own cells: a path taken back earlier may share the first cell.
        solution->appendPhilPath(path, 0);
    }
}

std::unique_ptr<JCBaseCommand> JCBaseCommand::fabric(JCDo* solution, const pugi::xml_node& node) {
    if (std::string_view(node.name()) == "dotcommand") {
        return std::make_unique<JCDotCommand>(solution, node);
    }
    return std::make_unique<JCPathCommand>(solution, node);
}

// --- JCDotCommand ---

JCDotCommand::JCDotCommand(JCDo* solution, int32_t x, int32_t y, int32_t value)
    : JCBaseCommand(solution, value), x(x), y(y) {
    // Runs once x and y are set, because redoDot reads them. It may also rewrite a negative value,
    // so that value and back describe the change made.
    back = redoDot();
}

JCDotCommand::JCDotCommand(JCDo* solution, const pugi::xml_node& node)
    : JCBaseCommand(solution, node.attribute("color").as_int(0)),
      x(node.attribute("x").as_int(0)),
      y(node.attribute("y").as_int(0)),
      back(node.attribute("back").as_int(0)) {}

// Without a solution or a target it returns value, so a new command gets back equal to value and
// counts as empty.
int32_t JCDotCommand::redoDot() {
    if (solution == nullptr) {
        return value;
    }
    if (x < 0 || y < 0) {
        // A clue mark: row marks have x < 0, column marks y < 0.
        const bool row = x < 0;
        const int32_t line = row ? y : x;
        // The negative coordinate carries the clue, counted down from -1: x = -3, y = 5 is clue 2
        // of row 5, and x = 4, y = -1 is clue 0 of column 4.
        const int32_t clue = row ? -1 - x : -1 - y;
        if ((x < 0 && y < 0) || !lineInside(*solution, row ? 1 : 0, line)) {
            // No such line: the command settles on a value and changes nothing.
            if (value < 0) {
                value = 1;
            }
            return value;
        }
        const bool old = solution->lines[row ? 1 : 0][line].dot(static_cast<size_t>(clue)).marked;
        // A negative value means toggle and is settled here once: on a set mark it becomes 0 while
        // 1 is returned. A later redo then sets that same state instead of toggling again.
        if (value < 0) {
            value = old ? 0 : 1;
        }
        setMark(row ? 1 : 0, line, clue, value != 0);
        return old ? 1 : 0;
    }
    if (!cellInside(*solution, x, y)) {
        // Outside the page: nothing changes, so the command is empty.
        return value;
    }
    const int32_t old = solution->field[x][y];
    solution->field[x][y] = value;
    return old;
}

void JCDotCommand::undo() {
    if (x < 0 || y < 0) {
        const bool row = x < 0;
        // redoDot changes no mark at such an address, so there is nothing to restore.
        if (x < 0 && y < 0) {
            return;
        }
        setMark(row ? 1 : 0, row ? y : x, row ? -1 - x : -1 - y, back != 0);
        return;
    }
    setField(x, y, back);
}

std::unique_ptr<JCBaseCommand> JCDotCommand::clone() const {
    return std::make_unique<JCDotCommand>(*this);
}

// --- JCPathCommand ---

JCPathCommand::JCPathCommand(JCDo* solution, const PhilPath& path, int32_t value)
    : JCBaseCommand(solution, value), path(path) {
    assignPath(this->path, value > 0);
}

// The mask keeps the value within 0 to 255, so only 0 makes redo take the path away.
JCPathCommand::JCPathCommand(JCDo* solution, const pugi::xml_node& node)
    : JCBaseCommand(solution, node.attribute("color").as_int(0) & 0xFF) {
    for (pugi::xml_node dot = node.first_child(); dot; dot = dot.next_sibling()) {
        if (dot.type() == pugi::node_element) {
            path.push_back({dot.attribute("x").as_int(0), dot.attribute("y").as_int(0)});
        }
    }
}

// The mirror of redo: a command with value 1 added its path, so undo takes it away, and one with
// value 0 puts it back.
void JCPathCommand::undo() {
    assignPath(path, value <= 0);
}

void JCPathCommand::redo() {
    assignPath(path, value > 0);
}

std::unique_ptr<JCBaseCommand> JCPathCommand::clone() const {
    return std::make_unique<JCPathCommand>(*this);
}
