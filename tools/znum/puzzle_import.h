#pragma once
#include <string>
#include <vector>

#include "model/jc_data.h"

// Importers of page sources for issue files. Every importer appends unprepared pages (palette
// entry 0 the background, the picture the puzzle's goal) and returns false with a one-line
// reason when the source cannot be used.
namespace kimport {

// Chooses the importer by the file's name and content.
bool importSource(const std::string& path, std::vector<JCData>& pages, std::string& error);

// "key value" .non files, with goal "..." or a sidecar, and the colour dialect with
// "color NAME RRGGBB CHAR" lines (goal in a sidecar).
bool importNon(const std::string& path, const std::string& text, std::vector<JCData>& pages,
               std::string& error);
// "W H" then the clue lines; goal in a sidecar.
bool importNin(const std::string& path, const std::string& text, std::vector<JCData>& pages,
               std::string& error);
// <puzzleset>/<puzzle> XML with <color> palette; goal in <solution type="goal"> or a sidecar.
bool importPbnXml(const std::string& path, std::vector<JCData>& pages, std::string& error);
// A page element in the issue's own XML form, or a root element holding such pages.
bool importPageXml(const std::string& path, std::vector<JCData>& pages, std::string& error);
// INI-like [colors]/[clues] text; goal in a sidecar.
bool importPynogram(const std::string& path, const std::string& text, std::vector<JCData>& pages,
                    std::string& error);
// "GRID name" / ROWS / COLUMNS text with several puzzles; goals in NAME.N.goal sidecars.
bool importGridText(const std::string& path, const std::string& text, std::vector<JCData>& pages,
                    std::string& error);

}  // namespace kimport
