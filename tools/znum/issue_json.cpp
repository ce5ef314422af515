/*
 * Writes an opened issue as one JSON object. The keys stay the same when loading failed: title and
 * date are then empty and the page list has no entries, while result and version still come from
 * `opened`.
 */
#include "issue_json.h"

#include "page_json.h"

namespace issue_json {

void writeIssue(JsonWriter& w, const OpenedIssue& opened, const JCNumber& number,
                const PageExtra& extra, const PageFilter& filter) {
    const bool ok = opened.result == JCNumber::kLoaded;
    w.beginObject();
    w.key("result").value(opened.result);
    w.key("title").value(ok ? number.title : "");
    w.key("date").value(ok ? number.date : "");
    w.key("version").value(opened.version);
    w.key("pages").beginArray();
    if (ok) {
        for (const JCData& page : number.pages) {
            if (filter && !filter(page)) {
                continue;
            }
            w.beginObject();
            page_json::writeHeader(w, page);
            page_json::writeContest(w, page);
            page_json::writeFlags(w, page);
            page_json::writeLines(w, page);
            page_json::writePicture(w, page);
            page_json::writePhilDots(w, page);
            if (extra) {
                // Called while the page's object is still open, so it must write key and value
                // pairs and close whatever it opens.
                extra(w, page);
            }
            w.endObject();
        }
    }
    w.endArray();
    w.endObject();
}

}  // namespace issue_json
