#pragma once
#include "model/jc_data.h"
#include "platform/base/json_writer.h"

// A loaded page as JSON, one function per section so that other commands can reuse them.
namespace page_json {

void writeHeader(JsonWriter& w, const JCData& page);   // number ... name, author
void writeContest(JsonWriter& w, const JCData& page);  // konkurs, ciphers, letters
void writeFlags(JsonWriter& w, const JCData& page);    // xa3aPable, helpful, realtime, trid
void writeLine(JsonWriter& w, const NumLine& line);
void writeLines(JsonWriter& w, const JCData& page);    // rows, columns
void writePicture(JsonWriter& w, const JCData& page);  // rows from the top
void writePhilDots(JsonWriter& w, const JCData& page);

}  // namespace page_json
