// Hint runs and the X3 layout on arbitrary small pages: clue lines that need not match any
// picture (hidden and zero lengths, blocks longer than the line, unknown colours, mixed lines),
// any cell values, any level and any area, inside and outside the page. A run only ever puts
// dots on undecided cells: a cell the user set is never changed, whatever the clues say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "fuzz_clue_bytes.h"
#include "model/jc_data.h"
#include "solver/field_solver.h"
#include "solver/xa3ap.h"

namespace {

using fuzz::Bytes;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const int width = 1 + in.next() % 14;
    const int height = 1 + in.next() % 14;
    const int colours = 1 + in.next() % 4;
    const int level = in.next() % 4;
    JCData page;
    page.width = static_cast<uint64_t>(width);
    page.height = static_cast<uint64_t>(height);
    page.colorCount = static_cast<uint64_t>(colours);
    page.helpful = true;
    page.solution.field.assign(width, height, 0);
    page.solution.lines.assign(2, {});
    for (int x = 0; x < width; ++x) {
        page.solution.lines[0].push_back(fuzz::readLine(in, {7, 12, colours + 1}));
    }
    for (int y = 0; y < height; ++y) {
        page.solution.lines[1].push_back(fuzz::readLine(in, {7, 12, colours + 1}));
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            page.solution.field[x][y] = static_cast<int32_t>(in.next() % (colours + 3)) - 1;
        }
    }
    const std::span<const int32_t> set = page.solution.field.cells();
    const std::vector<int32_t> before(set.begin(), set.end());
    page.beginUndoGroup();
    runHints(page, nullptr, level);
    const wxRect area{static_cast<int8_t>(in.next()) % 20, static_cast<int8_t>(in.next()) % 20,
                      in.next() % 20, in.next() % 20};
    runHints(page, &area, 3);
    page.endUndoGroup();
    const std::span<const int32_t> after = page.solution.field.cells();
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != 0 && after[i] != before[i]) {
            std::abort();
        }
    }
    page.undo();

    std::vector<uint32_t> cells;
    while (in.more() && cells.size() < 400) {
        cells.push_back(in.next() % 20);
    }
    xa3ap layout(width, cells);
    return 0;
}
