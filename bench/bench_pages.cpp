// The page list of a 200-page issue packed from the public puzzles, half of them solved part
// way, at 1080 x 1920: building the list with its previews (the solutions read again, as each
// time the tab is shown), one scrolling frame, and the way back from a page (the main screen
// made again on the page list at its stored place, and its first frame drawn).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_issue.h"
#include "contest/contest_sender.h"
#include "contest/zub_pages.h"
#include "game/open_game.h"
#include "issue/jc_number.h"
#include "kit/zub_scroll_view.h"
#include "library/library_context.h"
#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "settings/jc_options.h"
#include "shell/main_scene.h"

namespace {

const Size kWindow(1080, 1920);

// The open game of the benchmarks.
OpenGame game{JCOptions::instance()};
// The main screen's library and contest sender, as the app's wiring makes them.
LibraryContext library{[]() -> zzNumberBase& { return zzNumberBase::instance(game); }};
ContestSender sender{library.site};

// Opens the bench issue once, with every second page solved in its upper half.
void openIssue() {
    static const bool opened = [] {
        bench_issue::writeIssue("1-2-200.znum", kimport::IssueFormat::xml);
        std::filesystem::remove(PlatformDataPath::getPath("1-2-200.zjs"));
        Environment::current().reopenKeyValueStore();
        JCNumber& number = game.issue();
        game.open("1-2-200.znum");
        number.loadSol(false);
        for (size_t i = 0; i < number.pages.size(); i += 2) {
            JCData& page = number.pages[i];
            for (uint64_t y = 0; y < page.height / 2; ++y) {
                for (uint64_t x = 0; x < page.width; ++x) {
                    int32_t v = page.picture[x][y];
                    page.setFieldSingle(x, y, v > 0 ? v : -1);
                }
            }
            page.commit();
        }
        number.saveSol();
        return true;
    }();
    (void)opened;
    FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    Director::getInstance()->setWinSizeInPixels(kWindow);
}

ZUBPages* showList() {
    auto scene = Scene::create();
    auto list = ZUBPages::create(game, sender);
    list->setTag(2000);
    list->setContentSize(Size(kWindow.width, kWindow.height - 64));
    list->setGravity(ListView::Gravity::Left);
    ZUBPages* pages = scene->addChild(std::move(list));
    Director::getInstance()->runWithScene(std::move(scene));
    return pages;
}

void BM_BuildPageList(benchmark::State& state) {
    openIssue();
    ZUBPages* pages = showList();
    for (auto _ : state) {
        pages->createControls();
        benchmark::DoNotOptimize(pages->getItems().size());
    }
    state.counters["rows"] = static_cast<double>(pages->getItems().size());
    Director::destroyInstance();
}
BENCHMARK(BM_BuildPageList)->Unit(benchmark::kMillisecond);

void BM_ScrollPageList(benchmark::State& state) {
    openIssue();
    ZUBPages* pages = showList();
    pages->createControls();
    CairoRenderer r(static_cast<int>(kWindow.width), static_cast<int>(kWindow.height));
    r.renderFrame(*Director::getInstance());
    float p = 0;
    for (auto _ : state) {
        p = p >= 100 ? 0 : p + 0.5f;  // about 25 pixels a frame
        pages->jumpToPercentVertical(p);
        benchmark::DoNotOptimize(r.renderFrame(*Director::getInstance()));
    }
    Director::destroyInstance();
}
BENCHMARK(BM_ScrollPageList)->Unit(benchmark::kMillisecond);

void BM_BackToPageList(benchmark::State& state) {
    openIssue();
    ZUBScrollView::scrollPositions().at(2000) = 50;
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    CairoRenderer r(static_cast<int>(kWindow.width), static_cast<int>(kWindow.height));
    for (auto _ : state) {
        d->replaceScene(MainScene::createScene(game, library, sender, 0));
        d->step(0);
        benchmark::DoNotOptimize(r.renderFrame(*d));
    }
    Director::destroyInstance();
}
BENCHMARK(BM_BackToPageList)->Unit(benchmark::kMillisecond);

}  // namespace
