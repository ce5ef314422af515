// Copying and moving a solution state: every command must act on the state that owns it.
#include "model/commands.h"
#include "model/jc_do.h"

// Gives every copied or moved solution state commands that act on itself. Each command holds a
// pointer to its solution, which neither cloning nor moving a group updates, so the JCDo
// constructors and the move assignment finish with rebindCommands(). The special members are
// defaulted here because destroying the owned commands needs the complete JCBaseCommand, which the
// header only declares.
JCDo::UndoGroup::UndoGroup() = default;
JCDo::UndoGroup::~UndoGroup() = default;
JCDo::UndoGroup::UndoGroup(UndoGroup&&) noexcept = default;
JCDo::UndoGroup& JCDo::UndoGroup::operator=(UndoGroup&&) noexcept = default;

// `index` is not copied: its map points at the other group's commands, so this one starts empty.
JCDo::UndoGroup::UndoGroup(const UndoGroup& other) : time(other.time) {
    commands.reserve(other.commands.size());
    for (const auto& c : other.commands) {
        commands.push_back(c->clone());
    }
}

JCDo::UndoGroup& JCDo::UndoGroup::operator=(const UndoGroup& other) {
    if (this != &other) {
        // Cloning into a temporary first leaves this group untouched if a clone throws.
        UndoGroup copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void JCDo::UndoGroup::rebind(JCDo* solution) {
    for (auto& c : commands) {
        c->solution = solution;
    }
}

JCDo::JCDo(const JCDo& other)
    : changed(other.changed),
      undoStack(other.undoStack),
      redoStack(other.redoStack),
      group(other.group),
      lines(other.lines),
      field(other.field),
      emptyLine(other.emptyLine),
      lineProps(other.lineProps),
      timeBase(other.timeBase) {
    rebindCommands();
}

JCDo& JCDo::operator=(const JCDo& other) {
    if (this != &other) {
        // The temporary's commands point at the temporary; the move assignment then points them at
        // this object.
        JCDo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JCDo::JCDo(JCDo&& other) noexcept
    : changed(other.changed),
      undoStack(std::move(other.undoStack)),
      redoStack(std::move(other.redoStack)),
      group(std::move(other.group)),
      lines(std::move(other.lines)),
      field(std::move(other.field)),
      emptyLine(std::move(other.emptyLine)),
      lineProps(std::move(other.lineProps)),
      timeBase(other.timeBase) {
    // Moving the stacks hands over the same command objects, which still point at `other` until
    // this call.
    rebindCommands();
}

JCDo& JCDo::operator=(JCDo&& other) noexcept {
    changed = other.changed;
    undoStack = std::move(other.undoStack);
    redoStack = std::move(other.redoStack);
    group = std::move(other.group);
    lines = std::move(other.lines);
    field = std::move(other.field);
    emptyLine = std::move(other.emptyLine);
    lineProps = std::move(other.lineProps);
    timeBase = other.timeBase;
    rebindCommands();
    return *this;
}

// Covers all three owners of commands: both stacks and the pending group.
void JCDo::rebindCommands() {
    for (auto& g : undoStack) {
        g.rebind(this);
    }
    for (auto& g : redoStack) {
        g.rebind(this);
    }
    group.rebind(this);
}
