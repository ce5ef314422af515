// The local issue list with 2,000 issues in ten series of 200, each with a count of solved
// pages: building its rows from the register, unfolding a series of 200 issues, and one frame
// of the list while it scrolls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/open_game.h"
#include "issue/solved_summary.h"
#include "library/library_context.h"
#include "library/zub_files_local.h"
#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "settings/jc_options.h"

namespace {

constexpr int kSeries = 10;
constexpr int kPerSeries = 200;

// A register of 2,000 issues on the phone, made once for the whole program.
void makeRegister() {
    static bool made = false;
    if (made) {
        return;
    }
    made = true;
    const std::string dir = std::filesystem::temp_directory_path().string() + "/bench_files_list";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Environment::current().data.set(dir);
    Environment::current().reopenKeyValueStore();
    zzNumberBase::reset();
    zzNumberBase& base = zzNumberBase::instance();
    SolvedSummary::Counts solved;
    for (int s = 0; s < kSeries; ++s) {
        for (int i = 0; i < kPerSeries; ++i) {
            const int64_t number = 10000 + s * 1000 + i;
            char date[16];
            std::snprintf(date, sizeof date, "%02d.%02d.12", 1 + i % 28, 1 + i % 12);
            const std::string stem =
                std::to_string(i + 1) + "-" + std::to_string(s) + "-" + std::to_string(number);
            base.insert(number, stem, "Серия номер " + std::to_string(s + 1), date);
            solved[stem] = SolvedSummary::Count{1 + i % 12, 12};
        }
    }
    std::ofstream(PlatformDataPath::getPath(SolvedSummary::kFileName), std::ios::binary)
        << SolvedSummary::format(solved);
}

// The open game of the benchmarks.
OpenGame game{JCOptions::instance()};
// The lists' library: the single register, made above.
LibraryContext library{[]() -> zzNumberBase& { return zzNumberBase::instance(); }};

ZUBFilesLocal* setUp() {
    makeRegister();
    FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    JCOptions::instance().setInt(OptionKeys::kLastNumber, 0);
    Director* d = Director::getInstance();
    d->setWinSizeInPixels(Size(1080, 1920));
    auto scene = Scene::create();
    auto list = ZUBFilesLocal::create(game, library);
    list->setContentSize(Size(1072, 1848));
    ZUBFilesLocal* raw = scene->addChild(std::move(list));
    d->runWithScene(std::move(scene));
    return raw;
}

// The tab shown: the tree from the register and its rows (ten folded series).
void BM_LocalBuildRows(benchmark::State& state) {
    ZUBFilesLocal* list = setUp();
    for (auto _ : state) {
        list->createControls();
        Director::getInstance()->releasePending();
    }
    state.counters["rows"] = static_cast<double>(list->getItems().size());
    Director::destroyInstance();
}
BENCHMARK(BM_LocalBuildRows)->Unit(benchmark::kMillisecond);

// The rows of the whole tree with every series unfolded: 2,010 rows.
void BM_LocalBuildAllRowsUnfolded(benchmark::State& state) {
    ZUBFilesLocal* list = setUp();
    list->createControls();
    for (ZUBFilesListItem& series : list->getRoot().children) {
        series.toggle();
    }
    for (auto _ : state) {
        list->updateTree();
        Director::getInstance()->releasePending();
    }
    state.counters["rows"] = static_cast<double>(list->getItems().size());
    Director::destroyInstance();
}
BENCHMARK(BM_LocalBuildAllRowsUnfolded)->Unit(benchmark::kMillisecond);

// A touch on a folded series of 200 issues: the rows made again with its issues.
void BM_UnfoldSeriesOf200(benchmark::State& state) {
    ZUBFilesLocal* list = setUp();
    list->createControls();
    ZUBFilesListItem& series = list->getRoot().children[kSeries / 2];
    for (auto _ : state) {
        state.PauseTiming();
        if (series.expanded) {
            series.toggle();
            list->updateTree();
        }
        Director::getInstance()->releasePending();
        state.ResumeTiming();
        series.toggle();
        list->updateTree();
    }
    Director::destroyInstance();
}
BENCHMARK(BM_UnfoldSeriesOf200)->Unit(benchmark::kMillisecond);

// One frame of the list with a series of 200 unfolded while a finger scrolls it.
void BM_ScrollFrame(benchmark::State& state) {
    ZUBFilesLocal* list = setUp();
    list->createControls();
    list->getRoot().children[kSeries / 2].toggle();
    list->updateTree();
    CairoRenderer r(1080, 1920);
    r.renderFrame(*Director::getInstance());
    float p = 0;
    for (auto _ : state) {
        p = p >= 100 ? 0 : p + 0.5f;
        list->jumpToPercentVertical(p);
        benchmark::DoNotOptimize(r.renderFrame(*Director::getInstance()));
    }
    Director::destroyInstance();
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
