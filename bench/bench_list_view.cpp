// Filling a tab's list with titled rows and drawing a frame of the list while it scrolls: what
// each rebuild of a tab and each frame of a drag cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kit/standard_buttons.h"
#include "kit/zub_scroll_view.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/layout.h"

namespace {

class Rows : public ZUBScrollView {
  public:
    // Set this before the list is filled; zero leaves it empty.
    int count = 0;
    void createControls() override {
        // Without this, each rebuild would add its rows below the old ones, and the passes of
        // BM_FillList would measure ever longer lists.
        removeAllItems();
        for (int i = 0; i < count; ++i) {
            auto b = StandardButtons::create(" Номер " + std::to_string(i), true, Size(0, 32),
                                             "gbutton", "h", false);
            auto box = HBox::create(Size(32, 32));
            box->addChild(std::move(b));
            // The last argument cycles through 0, 1 and 2, so row 4 gets 1 and neighbouring rows
            // differ.
            addControl(std::move(box), 2, i % 3);
        }
    }
};

// The scene owns the returned list, so the pointer must not be used after the Director is
// destroyed.
Rows* setUp(int rows) {
    FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
    Director* d = Director::getInstance();
    d->setWinSizeInPixels(Size(1080, 1920));
    auto scene = Scene::create();
    auto list = std::make_unique<Rows>();
    list->count = rows;
    list->setContentSize(Size(1080, 1856));
    Rows* raw = scene->addChild(std::move(list));
    d->runWithScene(std::move(scene));
    return raw;
}

void BM_FillList(benchmark::State& state) {
    Rows* list = setUp(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        list->update();
        // Inside the timed loop, so releasing what a rebuild leaves pending counts towards its
        // cost and does not pile up over the passes.
        Director::getInstance()->releasePending();
    }
    Director::destroyInstance();
}
BENCHMARK(BM_FillList)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ScrollFrame(benchmark::State& state) {
    Rows* list = setUp(static_cast<int>(state.range(0)));
    list->update();
    CairoRenderer r(1080, 1920);
    // One untimed frame, so that work needed only for the first drawing is not measured.
    r.renderFrame(*Director::getInstance());
    float p = 0;
    for (auto _ : state) {
        // Positions run 1, 2, up to 100, then 0, so one frame in 101 jumps back over the whole
        // list.
        p = p >= 100 ? 0 : p + 1;
        list->jumpToPercentVertical(p);
        benchmark::DoNotOptimize(r.renderFrame(*Director::getInstance()));
    }
    Director::destroyInstance();
}
BENCHMARK(BM_ScrollFrame)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
