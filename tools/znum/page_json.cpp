/*
 * Writes the sections of a page as JSON members, leaving their choice and order to the caller.
 * Apart from writeLine, which emits a complete object, the functions add keys to an object the
 * caller must already have open and must close afterwards. They read the page and keep no state of
 * their own.
 */
#include "page_json.h"

namespace page_json {

void writeHeader(JsonWriter& w, const JCData& page) {
    w.key("number").value(page.number);
    w.key("width").value(page.width);
    w.key("height").value(page.height);
    w.key("dx").value(page.dx);
    w.key("dy").value(page.dy);
    w.key("colorCount").value(page.colorCount);
    w.key("colors").beginArray();
    for (int64_t c : page.colors) {
        w.value(c);
    }
    w.endArray();
    w.key("difficulty").value(page.difficulty);
    w.key("name").value(page.name);
    w.key("author").value(page.author);
}

void writeContest(JsonWriter& w, const JCData& page) {
    w.key("konkurs").value(page.konkurs);
    w.key("ciphers").beginArray();
    for (const wxPoint& c : page.ciphers) {
        // Each point becomes a two-element array, so a cipher at x 3, y 5 is written as [3,5].
        w.beginArray().value(c.x).value(c.y).endArray();
    }
    w.endArray();
    w.key("letters").beginArray();
    for (const std::string& l : page.letters) {
        w.value(l);
    }
    w.endArray();
}

void writeFlags(JsonWriter& w, const JCData& page) {
    w.key("xa3aPable").value(page.xa3aPable);
    w.key("helpful").value(page.helpful);
    w.key("realtime").value(page.realtime);
    w.key("trid").value(page.trid);
}

// One clue line as a self-contained object, used as an array element by writeLines.
void writeLine(JsonWriter& w, const NumLine& line) {
    w.beginObject();
    w.key("mixed").value(line.mixed);
    w.key("dots").beginArray();
    for (const NumLine::NumDot& d : line.dots) {
        w.beginObject();
        w.key("count").value(d.count);
        w.key("color").value(d.color);
        w.key("marked").value(d.marked);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

// The first argument of getNumLine picks the direction: true takes a row by y, false a column by
// x.
void writeLines(JsonWriter& w, const JCData& page) {
    w.key("rows").beginArray();
    for (uint64_t y = 0; y < page.height; ++y) {
        writeLine(w, page.getNumLine(true, y));
    }
    w.endArray();
    w.key("columns").beginArray();
    for (uint64_t x = 0; x < page.width; ++x) {
        writeLine(w, page.getNumLine(false, x));
    }
    w.endArray();
}

void writePicture(JsonWriter& w, const JCData& page) {
    w.key("picture").beginArray();
    // Rows are the outer arrays, so a reader finds a cell at picture[y][x], the reverse of the (x,
    // y) order used in the call.
    for (uint64_t y = 0; y < page.height; ++y) {
        w.beginArray();
        for (uint64_t x = 0; x < page.width; ++x) {
            w.value(page.getIOField(x, y));
        }
        w.endArray();
    }
    w.endArray();
}

void writePhilDots(JsonWriter& w, const JCData& page) {
    w.key("philDots").beginArray();
    for (const JCData::PhilDot& d : page.philDots) {
        // The order within each triple is x, y, number.
        w.beginArray().value(d.x).value(d.y).value(d.number).endArray();
    }
    w.endArray();
}

}  // namespace page_json
