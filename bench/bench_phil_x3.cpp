// The linked-number and X3 canvases: one frame of a path drag on a 50 x 50 linked-number page
// at 1080 x 1920 (the finger moves one cell, the path grows or shrinks, the frame is drawn),
// and the X3 layout of a 100 x 100 page, which is made when the page opens.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "game/open_game.h"
#include "issue/jc_number.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/draw_node.h"
#include "screen/zub_canvas_phil.h"
#include "screen/zub_canvas_x3.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

namespace {

// The first page of an issue, side x side empty cells of `colorCount` colours, a palette of 12
// entries all `color`.
JCData emptyPage(uint64_t side, uint64_t colorCount, int64_t color) {
    JCData page;
    page.width = page.height = side;
    page.colorCount = colorCount;
    page.colors.assign(12, color);
    page.picture.assign(side, side, 0);
    page.number = 1;
    return page;
}

// A 50 x 50 linked-number page: a 9 and its partner at the ends of every other row, and
// numbers on every third cell of the lower half, some 450 labels in all.
JCData philPage() {
    JCData page = emptyPage(50, 1, 0);
    for (int32_t y = 0; y < 25; y += 2) {
        page.philDots.push_back({0, y, 9});
        page.philDots.push_back({8, y, 9});
    }
    for (int32_t y = 26; y < 50; ++y) {
        for (int32_t x = y % 3; x < 50; x += 3) {
            page.philDots.push_back({x, y, 1 + (x + y) % 9});
        }
    }
    page.prepareColors();
    return page;
}

// A 100 x 100 picture in two colours: rings and stripes with empty gaps.
JCData picturePage() {
    JCData page = emptyPage(100, 2, 0x336699);
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y) {
            const int r = ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 90;
            page.picture[x][y] = r % 3 == 0 ? 0 : (x / 7 + y / 9) % 2 + 1;
        }
    }
    page.prepareColors();
    return page;
}

class Screen {
  public:
    explicit Screen(JCData page) {
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        Director::getInstance()->setWinSizeInPixels(Size(1080, 1920));
        JCNumber& number = game.issue();
        number.pages = {std::move(page)};
        number.curPage = &number.pages[0];
        auto s = Scene::create();
        scene = s.get();
        Director::getInstance()->runWithScene(std::move(s));
    }
    ~Screen() { Director::destroyInstance(); }
    OpenGame game{JCOptions::instance()};
    Scene* scene = nullptr;
};

void BM_PhilDragFrame(benchmark::State& state) {
    Screen screen(philPage());
    auto* canvas = screen.scene->addChild(
        std::make_unique<ZUBCanvasPhil>(screen.game.page(), screen.game.options()));
    canvas->updatePicture();
    DrawNode* custom = screen.scene->addChild(DrawNode::create(2), 2);
    canvas->initCustomDraw(custom);
    CairoRenderer renderer(1080, 1920);
    Director* d = Director::getInstance();
    d->step(0);
    renderer.renderFrame(*d);
    canvas->customTouchesBegan({0, 0});
    int k = 0;
    for (auto _ : state) {
        // The finger goes along row 0 and back, so the path grows to 8 cells and shrinks.
        const int step = k++ % 14;
        canvas->customTouchesMove({step < 7 ? step + 1 : 14 - step, 0});
        d->step(1.0f / 60);
        canvas->updateCustomDraw(custom);
        auto regions = renderer.renderFrame(*d);
        benchmark::DoNotOptimize(regions);
    }
    state.counters["lastPathCells"] = static_cast<double>(canvas->getCurPath().size());
}
BENCHMARK(BM_PhilDragFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_X3Layout(benchmark::State& state) {
    Screen screen(picturePage());
    for (auto _ : state) {
        auto canvas = std::make_unique<ZUBCanvasX3>(
            screen.game.page(), screen.game.options());  // the layout, and the digit-0 cells open
        benchmark::DoNotOptimize(canvas->getDigitGrid().data());
    }
}
BENCHMARK(BM_X3Layout)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_X3FirstPicture(benchmark::State& state) {
    // For comparison: laying out the page and its 10,000 digit labels after the layout.
    Screen screen(picturePage());
    auto* canvas = screen.scene->addChild(
        std::make_unique<ZUBCanvasX3>(screen.game.page(), screen.game.options()));
    for (auto _ : state) {
        canvas->restoreFirstLayout();
    }
}
BENCHMARK(BM_X3FirstPicture)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
