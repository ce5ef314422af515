// Frames of a puzzle-sized stress scene at 1080 x 1920: 10,000 solid cells in one layer, grid
// lines, 2,000 one- and two-digit labels. Whole frame, a frame with one cell changed (the layer
// rebuilt as a canvas does it), and a frame where nothing changed.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"

namespace {

// Builds one fixed scene, then times frames of it under three conditions. StressScene hands its
// node tree to the shared Director and keeps only a pointer to the cell layer. Each benchmark
// makes the scene first, then a renderer, and draws one frame before its loop, so the first
// drawing of the scene is not timed.
constexpr int kCols = 100, kRows = 100;
// 100 cells of 10.8 make 1080, the full window width; the field is as tall, so from its offset of
// 300 it ends at 1380 of 1920.
constexpr float kCell = 10.8f;

// For cell (50, 50) the sum 350 + 650 is a multiple of 5, so `changed` alone picks its colour. In
// C++ -1 % 5 is -1, which falls through to the light grey.
Color4F cellColor(int x, int y, int changed) {
    int v = (x * 7 + y * 13 + changed) % 5;
    return v == 0   ? Color4F(0.1f, 0.1f, 0.1f, 1)
           : v == 1 ? Color4F(0.9f, 0.3f, 0.2f, 1)
                    : Color4F(0.9f, 0.9f, 0.9f, 1);
}

struct StressScene {
    // Not owned: the node belongs to the scene, so it is valid only until the Director is
    // destroyed.
    DrawNode* cells = nullptr;
    int flip = 0;

    StressScene() {
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        Director* d = Director::getInstance();
        d->setWinSizeInPixels(Size(1080, 1920));
        auto scene = Scene::create();
        auto field = Node::create();
        field->setPosition(0, 300);
        Node* f = scene->addChild(std::move(field));
        cells = f->addChild(DrawNode::create(2), 1);
        fillCells(-1);
        auto lines = DrawNode::create(1);
        // Runs to kCols inclusive, as 100 columns need 101 lines to close the right edge.
        for (int i = 0; i <= kCols; ++i) {
            lines->drawLine(Vec2(i * kCell, 0), Vec2(i * kCell, kRows * kCell),
                            Color4F(0.3f, 0.3f, 0.3f, 1));
        }
        for (int j = 0; j <= kRows; ++j) {
            lines->drawLine(Vec2(0, j * kCell), Vec2(kCols * kCell, j * kCell),
                            Color4F(0.3f, 0.3f, 0.3f, 1));
        }
        f->addChild(std::move(lines), 2);
        auto labels = Node::create();
        Node* l = f->addChild(std::move(labels), 5);
        for (int i = 0; i < 2000; ++i) {
            // Every fifth column gets a label, 20 to a row, so 2,000 labels reach all 100 rows: i
            // = 21 gives 105, which is column 5 of row 1.
            int x = (i * 5) % kCols, y = (i * 5) / kCols;
            auto label =
                Label::createWithTTF(std::to_string(1 + i % 25), "fonts/arial.ttf", kCell * 0.8f,
                                     Size(kCell, kCell), TextHAlign::Center, TextVAlign::Center);
            label->setPosition((x + 0.5f) * kCell, (y + 0.5f) * kCell);
            label->setColor(Color3B{255, 255, 255});
            l->addChild(std::move(label));
        }
        d->runWithScene(std::move(scene));
    }
    ~StressScene() { Director::destroyInstance(); }

    void fillCells(int changed) {
        // Without this, each call would add another 10,000 rectangles to the earlier ones.
        cells->clear();
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kCols; ++x) {
                // All other cells get 0 and so keep their colours from call to call.
                int c = (x == 50 && y == 50) ? changed : 0;
                cells->drawSolidRect(Vec2(x * kCell, y * kCell),
                                     Vec2((x + 1) * kCell, (y + 1) * kCell), cellColor(x, y, c));
            }
        }
    }
};

void BM_StressFrame(benchmark::State& state) {
    StressScene s;
    CairoRenderer r(1080, 1920);
    r.renderFrame(*Director::getInstance());
    for (auto _ : state) {
        // Marks the whole display as damaged, since the scene itself does not change between
        // passes.
        Director::getInstance()->getDisplay().damageAll();
        auto regions = r.renderFrame(*Director::getInstance());
        benchmark::DoNotOptimize(regions);
    }
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OneCellChanged(benchmark::State& state) {
    StressScene s;
    CairoRenderer r(1080, 1920);
    r.renderFrame(*Director::getInstance());
    int k = 0;
    for (auto _ : state) {
        s.fillCells(++k % 3 + 1);
        auto regions = r.renderFrame(*Director::getInstance());
        benchmark::DoNotOptimize(regions);
    }
}
BENCHMARK(BM_OneCellChanged)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UnchangedFrame(benchmark::State& state) {
    StressScene s;
    CairoRenderer r(1080, 1920);
    r.renderFrame(*Director::getInstance());
    for (auto _ : state) {
        auto regions = r.renderFrame(*Director::getInstance());
        benchmark::DoNotOptimize(regions);
    }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
