// Start-up of the issue register with 2,000 issue files in the private files directory: the
// first start reads and registers every file, a later start finds them all registered.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "support/issue_file.h"

namespace {

constexpr int kIssues = 2000;
constexpr int64_t kFirstNumber = 10000;

// A small real issue: the 128-byte header and one 10 x 10 binary page.
std::string issueFile() {
    std::string picture(20, '\0');
    for (int i = 0; i < 20; i += 3) {
        picture[i] = 0x15;
    }
    return test_support::oneBinaryPageIssue("Звюк - Японские кроссворды. Цветные", "05.12.11", 10,
                                            10, picture);
}

// A private files directory holding kIssues copies of one issue file.
class IssueDirectory {
  public:
    IssueDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_number_base_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = pattern;
        Environment::current().data.set(dir);
        Environment::current().reopenKeyValueStore();
        const std::string bytes = issueFile();
        for (int i = 0; i < kIssues; ++i) {
            std::ofstream(
                PlatformDataPath::getPath("3-100-" + std::to_string(kFirstNumber + i) + ".znum"),
                std::ios::binary)
                << bytes;
        }
    }
    ~IssueDirectory() {
        zzNumberBase::reset();
        std::filesystem::remove_all(dir);
    }
    void forgetDatabase() {
        zzNumberBase::reset();
        std::filesystem::remove(PlatformDataPath::getPath("numbers.db"));
    }

  private:
    std::string dir;
};

void checkRegistered(benchmark::State& state) {
    if (zzNumberBase::instance().getFilesList().size() != kIssues) {
        state.SkipWithError("not every issue was registered");
    }
}

// Reads all 2,000 files and inserts 2,000 rows.
void BM_FirstStart(benchmark::State& state) {
    IssueDirectory files;
    for (auto _ : state) {
        state.PauseTiming();
        files.forgetDatabase();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&zzNumberBase::instance());
    }
    checkRegistered(state);
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reads 2,000 rows and marks 2,000 files on disk. Goal: 50 ms or less.
void BM_LaterStart(benchmark::State& state) {
    IssueDirectory files;
    zzNumberBase::instance();
    for (auto _ : state) {
        state.PauseTiming();
        zzNumberBase::reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&zzNumberBase::instance());
    }
    checkRegistered(state);
}
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond);

// What 2,000 rows cost when each insert opens the database and commits on its own, as every
// insert after start-up does (a download registers one issue at a time).
void BM_InsertsOneStatementEach(benchmark::State& state) {
    IssueDirectory files;
    for (auto _ : state) {
        state.PauseTiming();
        files.forgetDatabase();
        zzNumberBase& base = zzNumberBase::instance();
        state.ResumeTiming();
        for (int i = 0; i < kIssues; ++i) {
            base.insert(100000 + i, "3-100-1", "Звюк - Японские кроссворды. Цветные", "05.12.11");
        }
    }
}
BENCHMARK(BM_InsertsOneStatementEach)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
