// Opening an issue of about 200 pages packed from the public puzzles, against the bare work on
// the same bytes: inflating them (and, for the XML form, parsing the document).
#include <benchmark/benchmark.h>
#include <zlib.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "issue/jc_number.h"
#include "issue_writer.h"
#include "platform/base/platform_data_path.h"
#include "puzzle_import.h"

namespace {

constexpr size_t kPages = 200;

struct Issue {
    std::string packed;
    size_t inflatedSize = 0;
};

std::vector<JCData> realPages() {
    std::vector<JCData> pages;
    const std::filesystem::path root = std::string(KLETKA_TEST_DATA) + "/puzzles";
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".non" || ext == ".nin" || ext == ".xml" || ext == ".txt") {
            sources.push_back(entry.path().string());
        }
    }
    std::sort(sources.begin(), sources.end());
    std::string error;
    for (const std::string& source : sources) {
        kimport::importSource(source, pages, error);
    }
    return pages;
}

// Writes the issue into the private files directory under `name`.
Issue makeIssue(const std::string& name, kimport::IssueFormat format) {
    static const std::vector<JCData> all = realPages();
    std::vector<JCData> pages;
    std::string scratch, error;
    for (size_t i = 0; pages.size() < kPages; ++i) {
        const JCData& page = all[i % all.size()];
        if (format == kimport::IssueFormat::binary &&
            !kimport::writeBinaryRecord(page, scratch, error)) {
            continue;  // not every picture fits the binary format
        }
        pages.push_back(page);
    }
    std::string content;
    kimport::buildIssueContent(pages, {"Bench", "2026", format}, content, error);
    Issue issue{kimport::deflateRaw(content), content.size()};
    std::ofstream(PlatformDataPath::getPath(name), std::ios::binary) << issue.packed;
    return issue;
}

const Issue& issue(kimport::IssueFormat format) {
    static const bool dir = [] {
        PlatformDataPath::setDir(
            (std::filesystem::temp_directory_path() / "kletka_bench").string());
        return true;
    }();
    (void)dir;
    static const Issue xml = makeIssue("bench-xml.znum", kimport::IssueFormat::xml);
    static const Issue binary = makeIssue("bench-binary.znum", kimport::IssueFormat::binary);
    return format == kimport::IssueFormat::xml ? xml : binary;
}

// Inflates into a buffer of the known size: the least any reader must do.
std::unique_ptr<char[]> bareInflate(const Issue& issue) {
    std::unique_ptr<char[]> out(new char[issue.inflatedSize]);
    z_stream zs{};
    inflateInit2(&zs, -15);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(issue.packed.data()));
    zs.avail_in = static_cast<uInt>(issue.packed.size());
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

void BM_LoadFileXmlCold(benchmark::State& state) {
    issue(kimport::IssueFormat::xml);
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        JCNumber number;
        if (number.LoadFile("bench-xml.znum") != 0 || number.pages.size() != kPages) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(number.pages.data());
    }
}
BENCHMARK(BM_LoadFileXmlCold)->Unit(benchmark::kMicrosecond);

void BM_BareInflateAndParseXmlCold(benchmark::State& state) {
    const Issue& xml = issue(kimport::IssueFormat::xml);
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        std::unique_ptr<char[]> data = bareInflate(xml);
        pugi::xml_document doc;
        doc.load_buffer_inplace(data.get() + 128, xml.inflatedSize - 128);
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_BareInflateAndParseXmlCold)->Unit(benchmark::kMicrosecond);

void BM_LoadFileXml(benchmark::State& state) {
    issue(kimport::IssueFormat::xml);
    for (auto _ : state) {
        JCNumber number;
        if (number.LoadFile("bench-xml.znum") != 0 || number.pages.size() != kPages) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(number.pages.data());
    }
}
BENCHMARK(BM_LoadFileXml)->Unit(benchmark::kMicrosecond);

void BM_BareInflateAndParseXml(benchmark::State& state) {
    const Issue& xml = issue(kimport::IssueFormat::xml);
    for (auto _ : state) {
        std::unique_ptr<char[]> data = bareInflate(xml);
        pugi::xml_document doc;
        doc.load_buffer_inplace(data.get() + 128, xml.inflatedSize - 128);
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_BareInflateAndParseXml)->Unit(benchmark::kMicrosecond);

void BM_LoadFileBinary(benchmark::State& state) {
    issue(kimport::IssueFormat::binary);
    for (auto _ : state) {
        JCNumber number;
        if (number.LoadFile("bench-binary.znum") != 0 || number.pages.size() != kPages) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(number.pages.data());
    }
}
BENCHMARK(BM_LoadFileBinary)->Unit(benchmark::kMicrosecond);

void BM_BareInflateBinary(benchmark::State& state) {
    const Issue& binary = issue(kimport::IssueFormat::binary);
    for (auto _ : state) {
        std::unique_ptr<char[]> data = bareInflate(binary);
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_BareInflateBinary)->Unit(benchmark::kMicrosecond);

}  // namespace
