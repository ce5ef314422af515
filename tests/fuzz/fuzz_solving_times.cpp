// The readers of the solving times file and of the summary of solved pages.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "issue/solved_summary.h"
#include "issue/solving_times.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SolvingTimes::Page> pages(size % 7);
    SolvingTimes::parse(text, pages);
    SolvedSummary::Counts counts;
    SolvedSummary::parse(text, counts);
    return 0;
}
