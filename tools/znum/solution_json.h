#pragma once
#include <string>

#include "model/jc_data.h"
#include "platform/base/json_writer.h"

// A page's saved work as JSON: its solution record and its undo history.
namespace solution_json {

// "solution": cells (rows from the top), rowMarks, columnMarks, answer, paths.
void writeSolution(JsonWriter& w, const JCData& page);
// "undo" and "redo": the steps with their times and commands.
void writeHistory(JsonWriter& w, const JCData& page);

// The history document in a file that holds either the plain document or the scrambled
// real-time history file; empty when it cannot be read, and then `problem` says why in one
// line when the file itself could not be read.
std::string readHistoryText(const std::string& file, std::string& problem);

}  // namespace solution_json
