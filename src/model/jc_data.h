#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.h"
#include "model/grid.h"
#include "model/jc_do.h"
#include "model/num_line.h"

namespace pugi {
class xml_node;
}

// One puzzle page of an issue: what the issue file says about it, the clue lines derived from
// it, and the user's solution state.
class JCData {
  public:
    struct PhilDot {
        int32_t x = 0;
        int32_t y = 0;
        int32_t number = 0;  // never 0
    };
    struct konkursPoint {
        wxPoint point;
        std::string label;
    };

    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t dx = 0;  // clue columns left of the grid
    uint64_t dy = 0;  // clue rows above the grid
    uint64_t colorCount = 0;
    Grid picture;                 // the answer
    std::vector<int64_t> colors;  // 0xBBGGRR by colour index; 0 = background
    int32_t difficulty = 0;
    int32_t number = 0;  // 1-based position in the issue
    std::string name;
    std::string author;
    std::string answer;  // the contest answer the user typed
    // The most characters of an answer a solution record keeps (one byte each, in the site's
    // code page, and a closing zero).
    static constexpr size_t kMaxAnswerChars = 31;
    std::array<std::string, 4> letters;
    int32_t konkurs = 0;
    std::array<wxPoint, 5> ciphers{};
    bool xa3aPable = false;
    bool helpful = false;
    bool realtime = false;
    bool trid = false;
    JCDo solution;
    bool changed = false;
    bool inUndoGroup = false;
    std::vector<PhilDot> philDots;

    // --- Reading and preparation ---
    // Both loaders return false for a page they cannot use: a binary record cut short (the
    // missing bytes read as zeros), or an XML page with a negative or absurd size or colour
    // count, or with a grid text shorter than width x height. An XML page above kMaxPageCells
    // is refused with its width and height set, so that the reader can tell why.
    bool load(std::istream& in, int number);
    bool loadXml(const pugi::xml_node& node, int number);
    static int bytes2int(const std::string& text);
    void prepareColors();

    static constexpr uint64_t kMaxXmlSide = 1024;   // largest XML width or height accepted
    static constexpr uint64_t kMaxXmlColors = 255;  // largest XML colour count accepted
    static constexpr size_t kRecordHeader = 228;    // binary record bytes before the planes
    // Largest page accepted (width x height): the puzzle screen's memory grows with the cells,
    // and the binary record holds at most 255 x 255.
    static constexpr uint64_t kMaxPageCells = 65536;
    // XML texts are cut to these many characters when read (binary records have fixed fields).
    static constexpr size_t kMaxNameChars = 64;
    static constexpr size_t kMaxAuthorChars = 128;

    // --- Accessors ---
    int32_t getField(uint64_t x, uint64_t y) const;
    int32_t getIOField(uint64_t x, uint64_t y) const;
    const NumLine& getNumLine(bool row, size_t index) const;
    std::vector<konkursPoint> getKonkursPoints() const;
    std::vector<uint8_t> getPreview(int scale) const;
    bool isChanged() const;
    bool isPhil() const { return !philDots.empty(); }

    // --- Editing ---
    void setFieldSingle(uint64_t x, uint64_t y, int32_t value);
    void setFieldRect(const wxRect& r, int32_t value);
    void clearSol();
    void clearMarks(bool row, int32_t line);
    void setMark(bool row, int32_t line, uint32_t clue, bool on);
    void openSolAvoidUndo(const std::vector<std::pair<int32_t, int32_t>>& cells);
    // Commits the collected changes as one step unless an explicit undo group is open.
    void commit();

    // --- History ---
    void beginUndoGroup();
    void endUndoGroup();
    void dropUndoGroup();
    bool undo();
    bool redo();
    void saveRTS(std::string& text, uint64_t number, size_t skipUndo = 0, size_t skipRedo = 0);
    void loadRTS(const pugi::xml_node& page);
    // Takes the history of a saved "page" element when it replays onto the cells and marks
    // (and, on a linked-number page, gives the paths) read from the solution record; otherwise
    // the page keeps the history it has. False when the saved one was not taken.
    bool takeSavedHistory(const pugi::xml_node& page);

    // --- Linked-number paths ---
    void setPathFill(const PhilPath& path, int32_t value);
    // Frees the path's cells and takes the path back, as one undo step when no explicit group
    // is open; undo brings both back.
    void removePathFill(const PhilPath& path);
    void fillPhilField(Grid& grid);

    // --- Solution records ---
    void writeSolTo(std::ostream& out) const;
    void readSolFrom(std::istream& in);
    // Whether the record at the start of `data` is one this page writes: its size follows from
    // the page (and, on a linked-number page, from its counts), its counts are 7-bit pairs and
    // its points lie on the page. On true, `size` is the record's length in bytes.
    bool solRecordFits(std::string_view data, size_t& size) const;
    // The same, telling a record that `data` ends inside of (its bytes so far could be one this
    // page writes) from one this page never writes.
    enum class SolRecordFit { whole, cut, foreign };
    SolRecordFit solRecordFit(std::string_view data, size_t& size) const;
};
