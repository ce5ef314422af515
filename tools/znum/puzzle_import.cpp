/*
 * Reads a source file and hands it to an importer chosen by its extension, looking into the text
 * where .xml and .txt each cover two formats. Extensions are compared case-sensitively.
 */
#include "puzzle_import.h"

#include "import_common.h"

namespace kimport {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool importSource(const std::string& path, std::vector<JCData>& pages, std::string& error) {
    std::string text;
    if (!readTextFile(path, text, &error)) {
        return false;
    }
    bool ok = false;
    if (endsWith(path, ".non")) {
        ok = importNon(path, text, pages, error);
    } else if (endsWith(path, ".nin")) {
        ok = importNin(path, text, pages, error);
    } else if (endsWith(path, ".xml")) {
        // The space or ">" after "<puzzle" keeps longer element names from matching by accident.
        const bool pbn = text.find("<puzzleset") != std::string::npos ||
                         text.find("<puzzle ") != std::string::npos ||
                         text.find("<puzzle>") != std::string::npos;
        ok = pbn ? importPbnXml(path, pages, error) : importPageXml(path, pages, error);
    } else if (endsWith(path, ".txt")) {
        // GRID counts only at the start of a line, and the first line has no newline before it.
        const bool grid = text.find("\nGRID ") != std::string::npos || text.rfind("GRID ", 0) == 0;
        ok = grid ? importGridText(path, text, pages, error)
                  : importPynogram(path, text, pages, error);
    } else {
        error = "unknown source format (expected .non, .nin, .xml or .txt)";
    }
    // Adds the path only if the message doesn't already begin with it.
    if (!ok && error.rfind(path, 0) != 0) {
        error = path + ": " + error;
    }
    return ok;
}

}  // namespace kimport
