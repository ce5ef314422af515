// The puzzle screen on a 100 x 100 colour page (four colours, hints on) at 1080 x 1920: one
// stroke's whole path (the run applied, the hint run of its lines, the changed layers drawn
// again and rendered), the frame after it, a pinch-zoom frame and an idle frame, each beside
// a bare fill of the whole window through the same surface. Each reports `x_fill`, its time
// over the bare fill's measured in the same run (the fastest of a few fills), so that a
// figure from a busy machine still says how far a frame is from the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "game/open_game.h"
#include "issue/jc_number.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "screen/zub_canvas_hud_layer.h"
#include "screen/zub_canvas_jc.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"
#include "support/xml_issue.h"

namespace {

constexpr int kSide = 100;
constexpr float kFrame = 1.0f / 30;

// A picture of blobs in four colours, so that lines hold a realistic number of clues.
std::string pagePicture() {
    std::string grid;
    uint32_t seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int band = ((x / 7) + (y / 5)) % 5;
            const bool hole = (seed >> 16) % 4 == 0;
            grid += hole ? '0' : static_cast<char>('0' + band);
        }
    }
    return grid;
}

struct PuzzleScreen {
    ZUBCanvasJC* canvas = nullptr;
    OpenGame game{JCOptions::instance()};
    ZUBCanvasHudLayer::TapMemory taps;
    CairoRenderer renderer{1080, 1920};
    MessageBox::Handler previous;

    // `withClues` false: the setting "HideNumberFields" on, no clue areas or clue labels.
    explicit PuzzleScreen(bool withClues = true) {
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        Environment::current().data.set(KLETKA_BINARY_DIR "/bench-home-canvas");
        Environment::current().reopenKeyValueStore();
        JCOptions::instance() = JCOptions();
        previous = MessageBox::setHandler([](const std::string&, const std::string&) {});
        std::string bytes = test_support::xmlIssueContent(
            {"<page usedcolcount=\"4\" usedcolors=\"16777215-255-65280-16711680-32896\" "
             "helpful=\"1\" sizex=\"100\" sizey=\"100\">" +
             pagePicture() + "</page>"});
        game.issue().loadInflated(bytes.data(), bytes.size());
        Director* d = Director::getInstance();
        d->setWinSizeInPixels(Size(1080, 1920));
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
        JCOptions::instance().setInt(OptionKeys::kHideNumberFields, withClues ? 0 : 1);
        auto scene = ZUBCanvasHudLayer::scene(game, taps);
        for (const auto& c : scene->getChildren()) {
            if (auto* hud = dynamic_cast<ZUBCanvasHudLayer*>(c.get())) {
                canvas = static_cast<ZUBCanvasJC*>(hud->getCanvas());
            }
        }
        d->runWithScene(std::move(scene));
        frame();
        frame();
    }
    ~PuzzleScreen() {
        Director::destroyInstance();
        MessageBox::setHandler(previous);
    }
    void frame() {
        Director::getInstance()->step(kFrame);
        renderer.renderFrame(*Director::getInstance());
    }
    Vec2 cellPoint(int x, int y) const {
        const float s = canvas->drawing()._scale;
        return canvas->convertToWorldSpace(Vec2((x + 0.5f) * s, -(y + 0.5f) * s));
    }
    static Touch touch(Vec2 p, int id = 0) {
        Touch t;
        t.id = id;
        t.location = t.previousLocation = t.startLocation = p;
        return t;
    }
    // A ten-cell stroke in row `y` from column `x`, in colour `colour`: the finger goes down,
    // moves and lifts (the run and its hint run are applied), and the frame is drawn.
    void strokeAndDraw(int x, int y, int colour) {
        canvas->setDrawValue(colour);
        Director* d = Director::getInstance();
        d->touchesBegan({touch(cellPoint(x, y))});
        d->touchesMoved({touch(cellPoint(x + 9, y))});
        d->touchesEnded({touch(cellPoint(x + 9, y))});
        frame();
    }
};

void fillWindow(CairoRenderer& r, int k) {
    const Rect all(0, 0, 1080, 1920);
    r.beginRegion(all);
    r.setTransform(Xform());
    r.fillRect(all, Color4F(0.2f, 0.4f, 0.2f + 0.1f * static_cast<float>(k % 2), 1));
    r.endRegion();
    benchmark::DoNotOptimize(r.data());
}

using Clock = std::chrono::steady_clock;

// The timed seconds per iteration over the bare fill's, as the counter `x_fill`.
void reportFillRatio(benchmark::State& state, double fill, double timedSeconds) {
    const double perIteration = timedSeconds / static_cast<double>(state.iterations());
    state.counters["x_fill"] = perIteration / fill;
}

double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Seconds of a bare fill of the whole window, now: the fastest of a few.
double fillSeconds() {
    CairoRenderer r(1080, 1920);
    double best = 1;
    for (int k = 0; k < 30; ++k) {
        const auto t0 = Clock::now();
        fillWindow(r, k);
        best = std::min(best, since(t0));
    }
    return best;
}

void BM_BareFill(benchmark::State& state) {
    const double fill = fillSeconds();
    CairoRenderer r(1080, 1920);
    int k = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        fillWindow(r, ++k);
    }
    reportFillRatio(state, fill, since(t0));
}
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Stroke(benchmark::State& state) {
    const double fill = fillSeconds();
    PuzzleScreen p;
    int i = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // Rows and colours in turn, so every stroke changes its cells.
        const int row = (i * 7) % kSide, colour = 1 + i % 4;
        p.strokeAndDraw((i * 13) % (kSide - 10), row, colour);
        ++i;
    }
    reportFillRatio(state, fill, since(t0));
}
BENCHMARK(BM_Stroke)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FrameAfterStroke(benchmark::State& state) {
    const double fill = fillSeconds();
    PuzzleScreen p;
    int i = 0;
    double timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.strokeAndDraw((i * 13) % (kSide - 10), (i * 7) % kSide, 1 + i % 4);
        ++i;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        p.frame();
        timed += since(t0);
    }
    reportFillRatio(state, fill, timed);
}
// A fixed count: each timed frame follows an untimed stroke.
BENCHMARK(BM_FrameAfterStroke)->Unit(benchmark::kMillisecond)->Iterations(300);

void pinchFrames(benchmark::State& state, bool withClues) {
    const double fill = fillSeconds();
    PuzzleScreen p(withClues);
    Director* d = Director::getInstance();
    const Vec2 m(540, 960);
    auto pair = [&](float dist) {
        return Touches{PuzzleScreen::touch(m - Vec2(dist / 2, 0), 0),
                       PuzzleScreen::touch(m + Vec2(dist / 2, 0), 1)};
    };
    d->touchesBegan(pair(300));
    int k = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // Zooming in and out between 1x and 2x of the first layout.
        const float dist = 300 + 300 * static_cast<float>((k < 20 ? k : 40 - k)) / 20;
        k = (k + 1) % 40;
        d->touchesMoved(pair(dist));
        p.frame();
    }
    const double timed = since(t0);
    d->touchesEnded(pair(300));
    reportFillRatio(state, fill, timed);
}

void BM_PinchFrame(benchmark::State& state) {
    pinchFrames(state, true);
}
BENCHMARK(BM_PinchFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same without the clue areas: how much of a zoom frame the clue numbers take.
void BM_PinchFrameWithoutClues(benchmark::State& state) {
    pinchFrames(state, false);
}
BENCHMARK(BM_PinchFrameWithoutClues)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IdleFrame(benchmark::State& state) {
    const double fill = fillSeconds();
    PuzzleScreen p;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        p.frame();
    }
    reportFillRatio(state, fill, since(t0));
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
