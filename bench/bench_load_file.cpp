// Opening an issue of about 200 pages packed from the public puzzles, against the bare work on
// the same bytes: inflating them (and, for the XML form, parsing the document).
#include <benchmark/benchmark.h>
#include <zlib.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "bench_issue.h"
#include "issue/jc_number.h"

namespace {

using bench_issue::kPages;
using bench_issue::Packed;

const Packed& issue(kimport::IssueFormat format) {
    static const Packed xml = bench_issue::writeIssue("bench-xml.znum", kimport::IssueFormat::xml);
    static const Packed binary =
        bench_issue::writeIssue("bench-binary.znum", kimport::IssueFormat::binary);
    return format == kimport::IssueFormat::xml ? xml : binary;
}

// Inflates into a buffer of the known size: the least any reader must do.
std::unique_ptr<char[]> bareInflate(const Packed& issue) {
    std::unique_ptr<char[]> out(new char[issue.inflatedSize]);
    z_stream zs{};
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(issue.bytes.data()));
    zs.avail_in = static_cast<uInt>(issue.bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.get());
    zs.avail_out = static_cast<uInt>(issue.inflatedSize);
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return out;
}

// Writes a block larger than the caches, so that the next run starts cold, as opening an
// issue in the app does.
void evictCaches() {
    static std::vector<char> block(64 << 20);
    static char value = 0;
    ++value;
    for (size_t i = 0; i < block.size(); i += 64) {
        block[i] = value;
    }
    benchmark::DoNotOptimize(block.data());
}

enum class Cache { warm, cold };

const char* fileName(kimport::IssueFormat format) {
    return format == kimport::IssueFormat::xml ? "bench-xml.znum" : "bench-binary.znum";
}

void startRun(benchmark::State& state, Cache cache) {
    if (cache == Cache::cold) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
    }
}

void BM_LoadFile(benchmark::State& state, kimport::IssueFormat format, Cache cache) {
    issue(format);
    for (auto _ : state) {
        startRun(state, cache);
        JCNumber number;
        if (number.LoadFile(fileName(format)) != 0 || number.pages.size() != kPages) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(number.pages.data());
    }
}

// Inflating, and for the XML form parsing the document in place.
void BM_Bare(benchmark::State& state, kimport::IssueFormat format, Cache cache) {
    const Packed& packed = issue(format);
    for (auto _ : state) {
        startRun(state, cache);
        std::unique_ptr<char[]> data = bareInflate(packed);
        if (format == kimport::IssueFormat::xml) {
            pugi::xml_document doc;
            doc.load_buffer_inplace(data.get() + 128, packed.inflatedSize - 128);
            benchmark::DoNotOptimize(doc.first_child());
        }
        benchmark::DoNotOptimize(data.get());
    }
}

using kimport::IssueFormat;
BENCHMARK_CAPTURE(BM_LoadFile, Xml, IssueFormat::xml, Cache::warm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, Xml, IssueFormat::xml, Cache::warm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadFile, Binary, IssueFormat::binary, Cache::warm)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, Binary, IssueFormat::binary, Cache::warm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadFile, XmlCold, IssueFormat::xml, Cache::cold)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Bare, XmlCold, IssueFormat::xml, Cache::cold)->Unit(benchmark::kMicrosecond);

}  // namespace
