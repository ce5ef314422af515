// History on a 100 x 100 page: single-cell edits, undo and redo of all of them, and writing the
// history as text. Items are steps, so the time per item must not grow with the history.
#include <benchmark/benchmark.h>

#include <string>

#include "model/jc_data.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "support/page_builder.h"

namespace {

constexpr uint64_t kSide = 100;

JCData makePage() {
    return test_support::PageBuilder(kSide, kSide)
        .cells([](uint64_t x, uint64_t y) { return (x * 7 + y * 3) % 5 < 2 ? 1 : 0; })
        .build();
}

// Step i sets one cell; cells repeat after 10,000 steps with another value.
void edit(JCData& page, int64_t steps) {
    for (int64_t i = 0; i < steps; ++i) {
        const uint64_t cell = static_cast<uint64_t>(i) % (kSide * kSide);
        page.setFieldSingle(cell % kSide, cell / kSide, (i / (kSide * kSide)) % 2 == 0 ? 1 : -1);
    }
}

void BM_Edit(benchmark::State& state) {
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    const JCData blank = makePage();
    for (auto _ : state) {
        state.PauseTiming();
        JCData page = blank;
        state.ResumeTiming();
        edit(page, state.range(0));
        benchmark::DoNotOptimize(page.solution.undoStack.data());
        state.PauseTiming();
        page = JCData();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UndoRedoAll(benchmark::State& state) {
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    JCData page = makePage();
    edit(page, state.range(0));
    for (auto _ : state) {
        while (page.undo()) {
        }
        while (page.redo()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_WriteHistory(benchmark::State& state) {
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    JCData page = makePage();
    edit(page, state.range(0));
    for (int i = 0; i < state.range(0) / 2; ++i) {
        page.undo();  // half the steps as redo elements
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        page.saveRTS(text, 0);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// One explicit group over the whole page: every cell, then every cell back (merges to nothing).
void BM_LargeGroupMerge(benchmark::State& state) {
    Environment::current().clock.setVirtual(int64_t{1'600'000'000} * 1'000'000);
    JCData page = makePage();
    const int64_t cells = state.range(0);
    for (auto _ : state) {
        page.beginUndoGroup();
        for (int64_t i = 0; i < cells; ++i) {
            page.setFieldSingle(i % kSide, i / kSide, 1);
        }
        for (int64_t i = 0; i < cells; ++i) {
            page.setFieldSingle(i % kSide, i / kSide, 0);
        }
        page.endUndoGroup();
    }
    state.SetItemsProcessed(state.iterations() * cells * 2);
}

}  // namespace

BENCHMARK(BM_Edit)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteHistory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeGroupMerge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
