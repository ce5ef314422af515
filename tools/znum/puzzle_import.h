#pragma once
#include <string>
#include <vector>

#include "model/jc_data.h"
#include "source_page.h"

// Importers of page sources for issue files. Every importer appends unprepared pages (palette
// entry 0 the background, the picture the puzzle's goal when the file has one) with the clue
// lines the file writes, and returns false with a one-line reason when the source cannot be
// used. Every page has a goal, clues or both; where it has both they agree (settleSource).
namespace kimport {

// Chooses the importer by the file's name and content.
bool importSourcePages(const std::string& path, std::vector<SourcePage>& pages, std::string& error);
// The pages of a source whose every page has a goal; a page with clues alone is refused with a
// line saying that znum pack --check finds its answer.
bool importSource(const std::string& path, std::vector<JCData>& pages, std::string& error);

// "key value" .non files, clues after "rows" and "columns", with goal "..." or a sidecar, and
// the colour dialect with "color NAME RRGGBB CHAR" lines (goal in a sidecar).
bool importNon(const std::string& path, const std::string& text, std::vector<SourcePage>& pages,
               std::string& error);
// "W H" then the clue lines; goal in a sidecar.
bool importNin(const std::string& path, const std::string& text, std::vector<SourcePage>& pages,
               std::string& error);
// <puzzleset>/<puzzle> XML with <color> palette; goal in <solution type="goal"> or a sidecar.
bool importPbnXml(const std::string& path, std::vector<SourcePage>& pages, std::string& error);
// A page element in the issue's own XML form, or a root element holding such pages.
bool importPageXml(const std::string& path, std::vector<SourcePage>& pages, std::string& error);
// INI-like [colors]/[clues] text; goal in a sidecar.
bool importPynogram(const std::string& path, const std::string& text,
                    std::vector<SourcePage>& pages, std::string& error);
// "GRID name" / ROWS / COLUMNS text with several puzzles; goals in NAME.N.goal sidecars.
bool importGridText(const std::string& path, const std::string& text,
                    std::vector<SourcePage>& pages, std::string& error);

}  // namespace kimport
