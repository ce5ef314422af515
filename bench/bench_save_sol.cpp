// Saving the solutions of an open issue, as the puzzle screen does every 20 seconds.
//   BM_SaveRealTime/steps/sync: a real-time issue of 10 pages of 30 x 30 whose histories hold
//     `steps` steps in all (strokes of 1 to 5 cells); solution file + scrambled history.
//   BM_SavePlain/steps/sync: the same pages and steps not solved in real time: solution file +
//     undo file, each save after a change of a history (an autosave after a stroke).
//   BM_SaveLarge/dense/sync: 100 pages of 100 x 100, no history; dense = 1 gives pages of
//     about 40 clues a line instead of about 13.
//   BM_LargeRecords/dense: BM_SaveLarge's records built in memory, no file.
//   BM_BareWrite/dense/sync: the same bytes as BM_SaveLarge written to a file and renamed into
//     place.
// sync = 1 waits for the disk (fsync of file and directory), as the app does; 0 leaves it out,
// to tell the cost of the work from the cost of the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "issue/jc_number.h"
#include "platform/base/atomic_file.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/base/platform_data_path.h"
#include "support/page_builder.h"

namespace {

const std::string kDir = std::string(KLETKA_BINARY_DIR) + "/bench-save-sol/";

// A page whose rows are runs of 1 to 8 filled cells with gaps of 1 to 6 (about 13 clues a
// line, as on real pages), or, dense, a pattern of short blocks (about 40 clues a line).
JCData makePage(uint64_t side, uint64_t seed, bool dense) {
    test_support::PageBuilder page(side, side);
    if (dense) {
        return page
            .cells(
                [seed](uint64_t x, uint64_t y) { return (x * 7 + y * 3 + seed) % 5 < 2 ? 1 : 0; })
            .build();
    }
    uint64_t state = seed * 2654435761u + 1;
    auto next = [&state](uint64_t n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % n;
    };
    for (uint64_t y = 0; y < side; ++y) {
        uint64_t x = next(4);
        while (x < side) {
            const uint64_t run = 1 + next(8);
            for (uint64_t k = 0; k < run && x < side; ++k, ++x) {
                page.set(x, y, 1);
            }
            x += 1 + next(6);
        }
    }
    return page.build();
}

void openIssue(JCNumber& number, size_t pages, uint64_t side, bool realtime, bool dense = false) {
    std::filesystem::create_directories(kDir);
    Environment::current().data.set(kDir);
    number.clear();
    number.path = kDir + "1-2-3.znum";
    for (size_t i = 0; i < pages; ++i) {
        number.pages.push_back(makePage(side, i, dense));
        number.pages.back().realtime = realtime;
    }
    number.curPage = &number.pages.front();
    number.setSolutionExtension("zjs");
}

// `steps` strokes spread over the pages, one every 2 seconds; each sets 1 to 5 cells of a row.
void solve(JCNumber& number, int64_t steps) {
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    const size_t count = number.pages.size();
    for (int64_t i = 0; i < steps; ++i) {
        JCData& page = number.pages[static_cast<size_t>(i) % count];
        const uint64_t at = static_cast<uint64_t>(i / static_cast<int64_t>(count));
        const uint64_t y = at % page.height;
        const uint64_t length = static_cast<uint64_t>(i % 5) + 1;
        const int32_t value = (at / page.height) % 2 == 0 ? 1 : -1;
        page.beginUndoGroup();
        for (uint64_t k = 0; k < length; ++k) {
            page.setFieldSingle((at * 5 + k) % page.width, y, value);
        }
        page.endUndoGroup();
        Environment::current().clock.advance(2'000'000);
    }
}

void BM_SaveRealTime(benchmark::State& state) {
    AtomicFile::setSync(state.range(1) != 0);
    JCNumber number;
    openIssue(number, 10, 30, true);
    solve(number, state.range(0));
    for (auto _ : state) {
        if (!number.saveSol()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(number.solutionPath) +
                                                  std::filesystem::file_size(number.historyPath()));
    number.clear();
    AtomicFile::setSync(true);
}
BENCHMARK(BM_SaveRealTime)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"steps", "sync"})
    ->Unit(benchmark::kMillisecond);

void BM_SavePlain(benchmark::State& state) {
    AtomicFile::setSync(state.range(1) != 0);
    JCNumber number;
    openIssue(number, 10, 30, false);
    solve(number, state.range(0));
    for (auto _ : state) {
        number.pages[0].solution.changed = true;
        if (!number.saveSol()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(number.solutionPath) +
                                                  std::filesystem::file_size(number.undoPath()));
    number.clear();
    AtomicFile::setSync(true);
}
BENCHMARK(BM_SavePlain)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"steps", "sync"})
    ->Unit(benchmark::kMillisecond);

void BM_SaveLarge(benchmark::State& state) {
    AtomicFile::setSync(state.range(1) != 0);
    JCNumber number;
    openIssue(number, 100, 100, false, state.range(0) != 0);
    for (JCData& page : number.pages) {
        page.setFieldSingle(3, 4, 1);
    }
    for (auto _ : state) {
        if (!number.saveSol()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(number.solutionPath));
    number.clear();
    AtomicFile::setSync(true);
}
BENCHMARK(BM_SaveLarge)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"dense", "sync"})
    ->Unit(benchmark::kMillisecond);

// The records of BM_SaveLarge built in memory only: the work of a save without the disk.
void BM_LargeRecords(benchmark::State& state) {
    JCNumber number;
    openIssue(number, 100, 100, false, state.range(0) != 0);
    for (auto _ : state) {
        std::ostringstream records;
        for (const JCData& page : number.pages) {
            page.writeSolTo(records);
        }
        benchmark::DoNotOptimize(records.view().data());
    }
    number.clear();
}
BENCHMARK(BM_LargeRecords)->Arg(0)->Arg(1)->ArgName("dense")->Unit(benchmark::kMillisecond);

// Writes the bytes to a temporary file, renames it over the target; nothing else.
bool bareWrite(const std::string& path, const std::string& bytes, bool sync) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = (!sync || ::fsync(fd) == 0) && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok && sync) {
        const int dir = ::open(kDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) {
            ::close(dir);
        }
    }
    return ok;
}

void BM_BareWrite(benchmark::State& state) {
    const bool sync = state.range(1) != 0;
    JCNumber number;
    openIssue(number, 100, 100, false, state.range(0) != 0);
    std::ostringstream records;
    for (const JCData& page : number.pages) {
        page.writeSolTo(records);
    }
    const std::string bytes = records.str();
    const std::string path = kDir + "bare.zjs";
    number.clear();
    for (auto _ : state) {
        if (!bareWrite(path, bytes, sync)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWrite)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"dense", "sync"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
