/*
 * Turns a puzzle source file into pages, choosing the importer by the file's ending and, for .xml
 * and .txt, by its text. importSourcePages passes each page read through settleSource, which may
 * record a conflict without failing. importSource builds on it and refuses pages with a conflict
 * or without a goal. Both append to the caller's list only once the whole file has been accepted.
 */
#include "puzzle_import.h"

#include "import_common.h"

namespace kimport {

bool importSourcePages(const std::string& path, std::vector<SourcePage>& pages,
                       std::string& error) {
    std::string text;
    if (!readTextFile(path, text, &error)) {
        return false;
    }
    std::vector<SourcePage> read;
    bool ok = false;
    if (endsWith(path, ".non")) {
        ok = importNon(path, text, read, error);
    } else if (endsWith(path, ".nin")) {
        ok = importNin(path, text, read, error);
    } else if (endsWith(path, ".xml")) {
        // The space or ">" after "<puzzle" keeps longer element names that merely start the same
        // from matching.
        const bool pbn = text.find("<puzzleset") != std::string::npos ||
                         text.find("<puzzle ") != std::string::npos ||
                         text.find("<puzzle>") != std::string::npos;
        ok = pbn ? importPbnXml(path, read, error) : importPageXml(path, read, error);
    } else if (endsWith(path, ".txt")) {
        // GRID counts only at the start of a line, and the first line has no newline before it,
        // hence the second test.
        const bool grid = text.find("\nGRID ") != std::string::npos || text.rfind("GRID ", 0) == 0;
        ok = grid ? importGridText(path, text, read, error)
                  : importPynogram(path, text, read, error);
    } else {
        error = "unknown source format (expected .non, .nin, .xml or .txt)";
    }
    for (size_t i = 0; ok && i < read.size(); ++i) {
        ok = settleSource(read[i], error);
        if (!ok && read.size() > 1) {
            error = "puzzle " + std::to_string(i + 1) + ": " + error;
        }
    }
    // An importer may have put the path in front already, so it is added only when absent.
    if (!ok && error.rfind(path, 0) != 0) {
        error = path + ": " + error;
    }
    if (ok) {
        for (SourcePage& page : read) {
            pages.push_back(std::move(page));
        }
    }
    return ok;
}

bool importSource(const std::string& path, std::vector<JCData>& pages, std::string& error) {
    std::vector<SourcePage> read;
    if (!importSourcePages(path, read, error)) {
        return false;
    }
    for (SourcePage& source : read) {
        if (!source.conflict.empty()) {
            error = path + ": " + source.conflict;
            return false;
        }
        if (!source.hasGoal) {
            error = path + ": no goal, only clues (znum pack --check finds their answer)";
            return false;
        }
    }
    for (SourcePage& source : read) {
        pages.push_back(std::move(source.page));
    }
    return true;
}

}  // namespace kimport
