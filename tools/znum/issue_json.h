#pragma once
#include <functional>

#include "issue_open.h"
#include "model/jc_data.h"
#include "platform/base/json_writer.h"

namespace issue_json {

// Writes what a page adds after its own sections (its saved work, hints, ...).
using PageExtra = std::function<void(JsonWriter&, const JCData&)>;
// Which pages to write; every page when not given.
using PageFilter = std::function<bool(const JCData&)>;

// {"result", "title", "date", "version", "pages": [...]}: every page with all its sections,
// then what `extra` adds.
void writeIssue(JsonWriter& w, const OpenedIssue& opened, const JCNumber& number,
                const PageExtra& extra, const PageFilter& filter = nullptr);

}  // namespace issue_json
