/*
 * Writes a page's saved work as JSON and loads the text of a history file. The writers add members
 * to an object the caller has open: writeSolution gives the current cells, marks, answer and
 * paths, and writeHistory the undo and redo stacks through shared step and command helpers.
 * readHistoryText is separate from them and returns the document's text without parsing it.
 */
#include "solution_json.h"

#include <algorithm>

#include "import_common.h"
#include "issue/jc_number.h"
#include "model/commands.h"

namespace solution_json {

namespace {

// One inner array per line, holding just the marked state of each clue number in order. A line
// without numbers still gives an empty array, so positions keep matching row or column indexes.
void writeMarks(JsonWriter& w, const JCData& page, bool row, uint64_t count) {
    w.beginArray();
    for (uint64_t i = 0; i < count; ++i) {
        w.beginArray();
        for (const NumLine::NumDot& dot : page.getNumLine(row, i).dots) {
            w.value(dot.marked);
        }
        w.endArray();
    }
    w.endArray();
}

void writePoints(JsonWriter& w, const PhilPath& path) {
    w.beginArray();
    for (const wxPoint& p : path) {
        w.beginArray().value(p.x).value(p.y).endArray();
    }
    w.endArray();
}

// The command's dynamic type decides the members. A command that is neither a dot nor a path is
// written as an empty object, which keeps the number and order of commands in the step.
void writeCommand(JsonWriter& w, const JCBaseCommand& command) {
    w.beginObject();
    if (const auto* dot = dynamic_cast<const JCDotCommand*>(&command)) {
        w.key("type").value("dot");
        w.key("x").value(dot->x);
        w.key("y").value(dot->y);
        w.key("color").value(dot->value);
        w.key("back").value(dot->back);
    } else if (const auto* path = dynamic_cast<const JCPathCommand*>(&command)) {
        w.key("type").value("path");
        w.key("color").value(path->value);
        w.key("points");
        writePoints(w, path->path);
    }
    w.endObject();
}

// Steps keep the order of the stack they come from, and each groups the commands recorded under
// one time.
void writeSteps(JsonWriter& w, const std::vector<JCDo::UndoGroup>& steps) {
    w.beginArray();
    for (const JCDo::UndoGroup& step : steps) {
        w.beginObject();
        w.key("time").value(step.time);
        w.key("commands").beginArray();
        for (const auto& command : step.commands) {
            writeCommand(w, *command);
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
}

// Whether the bytes start, after an optional UTF-8 byte order mark and white space, with "<".
bool isPlainDocument(const std::string& bytes) {
    // compare() clamps to the text's length, so files shorter than three bytes are fine and simply
    // start at 0.
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r')) {
        ++i;
    }
    // The bounds test covers an empty file or one of white space only, which is not a plain
    // document.
    return i < bytes.size() && bytes[i] == '<';
}

}  // namespace

void writeSolution(JsonWriter& w, const JCData& page) {
    w.key("solution").beginObject();
    w.key("cells").beginArray();
    for (uint64_t y = 0; y < page.height; ++y) {
        w.beginArray();
        for (uint64_t x = 0; x < page.width; ++x) {
            // Cells come from getField, the solver's current state, whereas page_json's picture
            // section uses getIOField.
            w.value(page.getField(x, y));
        }
        w.endArray();
    }
    w.endArray();
    w.key("rowMarks");
    writeMarks(w, page, true, page.height);
    w.key("columnMarks");
    writeMarks(w, page, false, page.width);
    w.key("answer").value(page.answer);
    w.key("paths").beginArray();
    for (const PhilPath& path : page.solution.getPhilPathes()) {
        writePoints(w, path);
    }
    w.endArray();
    w.endObject();
}

void writeHistory(JsonWriter& w, const JCData& page) {
    w.key("undo");
    writeSteps(w, page.solution.undoStack);
    w.key("redo");
    writeSteps(w, page.solution.redoStack);
}

std::string readHistoryText(const std::string& file, std::string& problem) {
    std::string bytes;
    const WholeFile::Result read = WholeFile::read(file, kimport::kMaxInputFile, bytes);
    // The only place that fills `problem`. An empty result from the scrambled reader below leaves
    // it untouched, so a caller has to test the returned text as well.
    if (read != WholeFile::Result::Ok) {
        problem = kimport::fileProblem(file, read);
        return {};
    }
    if (isPlainDocument(bytes)) {
        return bytes;
    }
    // Takes the path, not the bytes already read, so the file is opened again here.
    return JCNumber::readHistoryFile(file);
}

}  // namespace solution_json
