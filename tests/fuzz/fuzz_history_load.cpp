// Loads an arbitrary XML history into a small page, undoes and redoes every step, and writes
// the history again: every command must stay inside the page. A history checked against the
// cells before it is taken must replay onto them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "model/jc_data.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"

namespace {

JCData makePage() {
    static const char* const kRows[] = {"11011", "10001", "00100", "01110"};
    JCData page;
    page.width = 5;
    page.height = 4;
    page.colorCount = 1;
    page.colors.assign(12, 0);
    page.picture.assign(5, 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            page.picture[x][y] = kRows[y][x] - '0';
        }
    }
    page.prepareColors();
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const JCData blank = makePage();
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) {
        return 0;
    }
    JCData page = blank;
    page.loadRTS(doc.first_child());
    while (page.undo()) {
    }
    while (page.redo()) {
    }
    while (page.undo()) {
    }
    std::string text;
    page.saveRTS(text, 0);

    // What was written loads again with the same steps.
    pugi::xml_document again;
    if (!again.load_string(text.c_str())) {
        std::abort();
    }
    JCData copy = blank;
    copy.loadRTS(again.first_child());
    if (copy.solution.undoStack.size() != page.solution.undoStack.size() ||
        copy.solution.redoStack.size() != page.solution.redoStack.size()) {
        std::abort();
    }
    if (page.solution.field.size() != 5 || page.solution.field[4].size() != 4) {
        std::abort();
    }

    // A saved history is taken only where it replays onto the cells: taken, undoing every
    // step and redoing as many gives the cells back exactly.
    JCData saved = blank;
    saved.solution.field[1][2] = 1;
    saved.solution.field[3][0] = -1;
    if (saved.takeSavedHistory(doc.first_child())) {
        const Grid start = saved.solution.field;
        size_t undone = 0;
        while (saved.undo()) {
            ++undone;
        }
        for (size_t i = 0; i < undone; ++i) {
            saved.redo();
        }
        if (saved.solution.field != start) {
            std::abort();
        }
    } else if (!saved.solution.undoStack.empty() || !saved.solution.redoStack.empty()) {
        std::abort();  // not taken: the page keeps the history it had, none
    }
    return 0;
}
