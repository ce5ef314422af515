// Settings reads happen many times per frame; they must cost a map look-up. Writes flush to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"

namespace {

// A private files directory of its own for the run of one benchmark.
struct ScratchDir {
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place, which is why it gets a writable
        // string.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/bench_opt_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
        Environment::current().data.set(path);
        // Comes after the directory switch, so that the store is reopened for the new directory
        // and not for that of an earlier benchmark.
        Environment::current().reopenKeyValueStore();
        // The text BM_GetString reads: 18 Cyrillic letters and 2 spaces, 38 bytes in UTF-8.
        JCOptions().setString(OptionKeys::kFio, "Иванов Иван Иванович");
    }
    ~ScratchDir() {
        // The setting is cleared before the directory it names is removed.
        Environment::current().data.set("");
        std::filesystem::remove_all(path);
    }
    std::string path;
};

void BM_GetCached(benchmark::State& state) {
    ScratchDir dir;
    JCOptions options;
    // An untimed read first, so that any work done only on the first look-up stays out of the
    // loop.
    options.get(OptionKeys::kButtonSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(options.get(OptionKeys::kButtonSize));
        // Each pass makes two reads, so the reported time covers both.
        benchmark::DoNotOptimize(options.is(OptionKeys::kIsPods));
    }
}
BENCHMARK(BM_GetCached);

void BM_GetString(benchmark::State& state) {
    ScratchDir dir;
    JCOptions options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(options.getString(OptionKeys::kFio));
    }
}
BENCHMARK(BM_GetString);

void BM_SetIntFlushes(benchmark::State& state) {
    ScratchDir dir;
    JCOptions options;
    int32_t value = 0;
    for (auto _ : state) {
        // The value differs on every pass (1, 2, 3), so no write repeats the stored one.
        options.setInt(OptionKeys::kPodsM, ++value);
    }
}
BENCHMARK(BM_SetIntFlushes)->Unit(benchmark::kMicrosecond);

}  // namespace
