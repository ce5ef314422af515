#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/jc_data.h"
#include "platform/base/whole_file.h"

// Helpers shared by the importers of the public puzzle formats.
namespace kimport {

// Every file znum reads is read whole, up to this size.
inline constexpr size_t kMaxInputFile = size_t{64} << 20;

// The whole file, never more than kMaxInputFile bytes; on false `error` (when given) says why
// in one line (see fileProblem).
bool readTextFile(const std::string& path, std::string& text, std::string* error = nullptr);
// One line saying why a file was not read: "PATH: no such file", "PATH: not a file" (a folder,
// a FIFO, ...), "PATH: too large" or "PATH: cannot be read".
std::string fileProblem(const std::string& path, WholeFile::Result result);
std::vector<std::string> splitLines(const std::string& text);  // without "\r" and "\n"
std::string trim(const std::string& text);
std::string fileName(const std::string& path);  // the part after the last "/"
bool endsWith(const std::string& text, const std::string& tail);
// A whole number in decimal digits only (no sign, blank, fraction or exponent) from `low` to
// `high`; false otherwise, `value` unchanged.
bool parseWhole(const std::string& text, uint64_t low, uint64_t high, uint64_t& value);

// Colour value of the page model: red in the lowest byte, then green and blue.
int64_t rgb(int r, int g, int b);
// "RRGGBB" or "RGB", with or without a leading "#".
bool parseHex(const std::string& text, int64_t& value);

// A fresh page with the given palette (entry 0 the background, then the page's colours).
JCData makePage(const std::string& name, const std::string& author,
                const std::vector<int64_t>& palette);

// Fills width, height and picture from goal rows (top row first), mapping each character to a
// colour index through `map`. Every row must have the same length.
bool setGoal(JCData& page, const std::vector<std::string>& rows, const std::map<char, int32_t>& map,
             std::string& error);

// Reads a goal sidecar when there is one: `found` false (and true returned) when no file of
// that name exists; any other problem is an error, as for readGoalSidecar.
bool readOptionalGoalSidecar(const std::string& path, JCData& page, std::map<char, int32_t> map,
                             uint64_t width, uint64_t height, bool& found, std::string& error);

// Reads a goal sidecar ("." background, "#" black in black-and-white puzzles, otherwise the
// colour characters in `map`) and checks the size when width and height are not 0.
bool readGoalSidecar(const std::string& path, JCData& page, std::map<char, int32_t> map,
                     uint64_t width, uint64_t height, std::string& error);

}  // namespace kimport
