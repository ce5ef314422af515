#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/jc_do.h"

namespace pugi {
class xml_node;
}

// An undoable change of a page's solution state.
class JCBaseCommand {
  public:
    JCDo* solution = nullptr;  // not owned
    int32_t value = 0;         // the value the command sets

    JCBaseCommand() = default;
    JCBaseCommand(JCDo* solution, int32_t value) : solution(solution), value(value) {}
    virtual ~JCBaseCommand() = default;

    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual bool isEmpty() const { return false; }
    virtual bool isVoid() const { return false; }
    // Appends the command's XML element, one line.
    virtual void makeNode(std::string& text) const = 0;
    virtual std::unique_ptr<JCBaseCommand> clone() const = 0;

    // "dotcommand" gives a JCDotCommand, any other element name a JCPathCommand.
    static std::unique_ptr<JCBaseCommand> fabric(JCDo* solution, const pugi::xml_node& node);

  protected:
    void setField(int32_t x, int32_t y, int32_t v);
    void setMark(int row, int32_t line, int32_t clue, bool on);
    void assignPath(const PhilPath& path, bool add);
};

// One cell or one clue mark.
class JCDotCommand : public JCBaseCommand {
  public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t back = 0;  // the value before the command

    JCDotCommand(JCDo* solution, int32_t x, int32_t y, int32_t value);  // applies itself
    JCDotCommand(JCDo* solution, const pugi::xml_node& node);           // applies nothing

    void undo() override;
    void redo() override { redoDot(); }
    bool isEmpty() const override { return value == back; }
    bool isVoid() const override { return value == back; }
    void makeNode(std::string& text) const override;
    std::unique_ptr<JCBaseCommand> clone() const override;

    // Applies `value`; returns the value before.
    int32_t redoDot();
};

// One path of a linked-number page.
class JCPathCommand : public JCBaseCommand {
  public:
    PhilPath path;

    JCPathCommand(JCDo* solution, const PhilPath& path, int32_t value);  // applies itself
    JCPathCommand(JCDo* solution, const pugi::xml_node& node);           // applies nothing

    void undo() override;
    void redo() override;
    void makeNode(std::string& text) const override;
    std::unique_ptr<JCBaseCommand> clone() const override;
};
