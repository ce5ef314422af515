// The history of one page as a "page" element: written as plain text, read with pugixml.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "model/commands.h"
#include "model/jc_do.h"
#include "platform/base/clock.h"
#include "platform/base/usual.h"

namespace {

// Appends ` name="value"`, built on the stack and appended at once: a long history has
// hundreds of thousands of them.
template <typename T>
void appendAttribute(std::string& text, std::string_view name, T value) {
    char buffer[64];
    char* p = buffer;
    *p++ = ' ';
    // At most 36 bytes of the name are copied. With the space, the equals sign and the two quotes
    // that leaves 24 bytes for the number, and the longest 64-bit integer takes 20.
    const size_t n = std::min(name.size(), sizeof buffer - 28);
    std::memcpy(p, name.data(), n);
    p += n;
    *p++ = '=';
    *p++ = '"';
    p = std::to_chars(p, buffer + sizeof buffer - 1, value).ptr;
    *p++ = '"';
    text.append(buffer, p);
}

bool cellInside(const JCDo& s, int32_t x, int32_t y) {
    return s.field.contains(x, y);
}

// Whether a command read from a history acts only on this page: a cell inside the field, a
// mark of an existing line, or a non-empty path of cells inside the field.
bool belongsToPage(const JCDo& s, const JCBaseCommand& command) {
    if (const auto* dot = dynamic_cast<const JCDotCommand*>(&command)) {
        if (dot->x >= 0 && dot->y >= 0) {
            return cellInside(s, dot->x, dot->y);
        }
        if (dot->x < 0 && dot->y < 0) {
            return false;
        }
        const size_t group = dot->x < 0 ? 1 : 0;
        const int32_t line = dot->x < 0 ? dot->y : dot->x;
        return group < s.lines.size() && static_cast<size_t>(line) < s.lines[group].size();
    }
    if (const auto* path = dynamic_cast<const JCPathCommand*>(&command)) {
        if (path->path.empty()) {
            return false;
        }
        for (const wxPoint& p : path->path) {
            if (!cellInside(s, p.x, p.y)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

// The attribute names must stay those that the constructor taking a node reads, with value under
// the name color. Integers need no escaping.
void JCDotCommand::makeNode(std::string& text) const {
    text += "<dotcommand";
    appendAttribute(text, "x", x);
    appendAttribute(text, "y", y);
    appendAttribute(text, "color", value);
    appendAttribute(text, "back", back);
    text += " />\n";
}

// The dots go out in path order and the constructor taking a node appends them in document order,
// so the path comes back in the same sequence.
void JCPathCommand::makeNode(std::string& text) const {
    text += "<pathcommand";
    appendAttribute(text, "color", value);
    text += ">\n";
    for (const wxPoint& p : path) {
        text += "<dot";
        appendAttribute(text, "x", p.x);
        appendAttribute(text, "y", p.y);
        text += " />\n";
    }
    text += "</pathcommand>\n";
}

void JCDo::UndoGroup::out(std::string& text, const char* tag) const {
    text += '<';
    text += tag;
    // A negative time is written as its unsigned 64-bit image and load casts it back, so -1 goes
    // out as 18446744073709551615 and returns as -1.
    appendAttribute(text, "time", static_cast<uint64_t>(time));
    text += ">\n";
    for (const auto& command : commands) {
        command->makeNode(text);
    }
    text += "</";
    text += tag;
    text += ">\n";
}

void JCDo::save(std::string& text, uint64_t width, uint64_t height, uint64_t dx, uint64_t dy,
                uint64_t number, size_t skipUndo, size_t skipRedo) {
    setTimeBase(PlatformClock::seconds());
    text += "<page";
    appendAttribute(text, "width", static_cast<int32_t>(width));
    appendAttribute(text, "height", static_cast<int32_t>(height));
    // The narrowing turns a wrapped negative back into a signed number: a dx of 2^64 - 1 is
    // written as -1.
    appendAttribute(text, "dx", static_cast<int32_t>(dx));
    appendAttribute(text, "dy", static_cast<int32_t>(dy));
    appendAttribute(text, "time", static_cast<uint64_t>(timeBase));
    appendAttribute(text, "number", number);
    text += ">\n";
    // The skips count from the bottom of each stack: with 10 undo steps and a skipUndo of 3, the
    // steps at index 3 to 9 are written. A skip of the stack's size or more writes none.
    for (size_t i = skipUndo; i < undoStack.size(); ++i) {
        undoStack[i].out(text, "undo");
    }
    for (size_t i = skipRedo; i < redoStack.size(); ++i) {
        redoStack[i].out(text, "redo");
    }
    text += "</page>\n";
    changed = false;
}

// Needs the field and the lines in their final size, since belongsToPage tests against them. It
// replaces both stacks but leaves the cells and marks as they are, because commands made from a
// node apply nothing.
void JCDo::load(const pugi::xml_node& page) {
    undoStack.clear();
    redoStack.clear();
    timeBase = Usual::str2long(page.attribute("time").value());
    for (pugi::xml_node element = page.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        UndoGroup step;
        step.time = static_cast<int64_t>(element.attribute("time").as_ullong(0));
        for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            auto command = JCBaseCommand::fabric(this, node);
            // Commands that name anything outside this page are dropped.
            if (belongsToPage(*this, *command)) {
                step.commands.push_back(std::move(command));
            }
        }
        if (step.commands.empty()) {
            continue;  // nothing of it acts on this page
        }
        // An element with any name other than undo goes to the redo stack. Document order is stack
        // order, so the last step read lies on top.
        if (std::string_view(element.name()) == "undo") {
            undoStack.push_back(std::move(step));
        } else {
            redoStack.push_back(std::move(step));
        }
    }
    changed = false;
}
