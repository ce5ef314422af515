// Reads a linked-number solution record of arbitrary bytes, then walks the rebuilt history
// (undo all, redo all, remove every path by touch) and writes the record again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/jc_data.h"

namespace {

JCData makePage() {
    JCData page;
    page.width = 7;
    page.height = 6;
    page.colorCount = 1;
    page.colors.assign(12, 0);
    page.picture.assign(7, 6, 0);
    page.philDots = {{0, 0, 3}, {2, 0, 3}, {6, 5, 1}};
    page.prepareColors();
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const JCData blank = makePage();
    JCData page = blank;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    page.readSolFrom(in);

    const size_t steps = page.solution.undoStack.size();
    if (page.solution.getPhilPathes().size() != steps) {
        std::abort();
    }
    std::ostringstream first;
    page.writeSolTo(first);
    // What a page writes is a record that fits it, to its last byte.
    size_t fits = 0;
    if (!blank.solRecordFits(first.str(), fits) || fits != first.str().size()) {
        std::abort();
    }

    while (page.undo()) {
    }
    while (page.redo()) {
    }
    std::ostringstream second;
    page.writeSolTo(second);
    JCData again = blank;
    std::istringstream back(second.str());
    again.readSolFrom(back);
    if (again.solution.getPhilPathes() != page.solution.getPhilPathes()) {
        std::abort();
    }
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            page.solution.removePhilPathAt({x, y}, true);
        }
    }
    if (page.solution.field.size() != 7) {
        std::abort();
    }
    return 0;
}
