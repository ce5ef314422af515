// Reads a nonogram solution record of arbitrary bytes into a small colour page, writes it back
// and reads that again: the second read must give the same cells and marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/jc_data.h"

namespace {

JCData makePage() {
    // 6 x 5, two colours, blocks in most lines.
    static const char* const kRows[] = {"120210", "011100", "202020", "000000", "112211"};
    JCData page;
    page.width = 6;
    page.height = 5;
    page.colorCount = 2;
    page.colors.assign(12, 0);
    page.picture.assign(6, 5, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            page.picture[x][y] = kRows[y][x] - '0';
        }
    }
    page.name = "ЂЂЂ";
    page.prepareColors();
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const JCData blank = makePage();
    JCData page = blank;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    page.readSolFrom(in);
    // A second page after it reads nothing once the data has run out.
    JCData next = blank;
    next.readSolFrom(in);

    std::ostringstream out;
    page.writeSolTo(out);
    // What a page writes is a record that fits it, to its last byte.
    size_t fits = 0;
    if (!blank.solRecordFits(out.str(), fits) || fits != out.str().size()) {
        std::abort();
    }
    JCData again = blank;
    std::istringstream back(out.str());
    again.readSolFrom(back);
    if (again.solution.field != page.solution.field) {
        std::abort();
    }
    for (int row = 0; row < 2; ++row) {
        for (size_t i = 0; i < page.solution.lines[row].size(); ++i) {
            const auto& a = page.solution.lines[row][i].dots;
            const auto& b = again.solution.lines[row][i].dots;
            for (size_t j = 0; j < a.size(); ++j) {
                if (a[j].marked != b[j].marked) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
