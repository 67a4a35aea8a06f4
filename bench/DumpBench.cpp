// omtool dump-doc's work on a document of 100,000 objects against reading
// the same file, measured in the same run (scripts/bench reports the ratio),
// and its work per object at 10,000 and at 1,000,000 objects.

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceCatalog.h"
#include "bench/ScaleCost.h"
#include "model/TextObject.h"
#include "tools/omtool/DocumentDump.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <malloc.h>

namespace {

// Frames of 100 objects each, texts and links, written once for each
// number of frames.
const std::string& DocumentFile(int frameCount = 1000)
{
    static const CBenchFolder folder("ombrix-bench-dump");
    static std::map<int, std::string> written;
    auto [at, added] = written.try_emplace(frameCount);
    if (added) {
        CResourceCatalog catalog;
        CArchiveResolver resolver(catalog);
        CConsole console(resolver);
        console.m_settings = ConsoleSettings::NewProject();
        std::vector<CConsoleFrame*> frames;
        for (int f = 0; f < frameCount; ++f) {
            auto frame = CBenchConsole::TextsAndLinks(resolver, f + 1, 400, 300);
            frames.push_back(frame.get());
            console.m_frames.push_back(std::move(frame));
        }
        at->second = folder.File("dump-" + std::to_string(frameCount) + ".omd");
        CBenchFolder::Write(at->second, CDocumentFormat::Serialize(console.m_settings, frames));
    }
    return at->second;
}

void BM_ReadDocumentFile(benchmark::State& state)
{
    const std::string& path = DocumentFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(CDocumentFormat::ReadBytes(path));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadDocumentFile)->Unit(benchmark::kMillisecond);

// The read and the dump, its JSON written to /dev/null.
void BM_DumpDocument(benchmark::State& state)
{
    const std::string& path = DocumentFile();
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!out)
        throw std::runtime_error("cannot open /dev/null");
    for (auto _ : state)
        DumpDocument(CDocumentFormat::ReadBytes(path), out);
    std::fclose(out);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_DumpDocument)->Unit(benchmark::kMillisecond);

// The read and the dump per object, at 10,000 and 1,000,000 objects.
const bool g_scaleRegistered = [] {
    RegisterScale("BM_DumpDocumentPerObject", 10000, 1000000, [](benchmark::State& state, std::int64_t objects) {
        CTimePerUnit perUnit(objects);
        const std::string& path = DocumentFile(int(objects / 100));
        std::FILE* out = std::fopen("/dev/null", "w");
        if (!out)
            throw std::runtime_error("cannot open /dev/null");
        for (auto _ : state) {
            // As omtool dump-doc reads it, in a process of its own: into
            // memory fresh from the system at either size. Without the
            // trim the small document's room came back warm from the last
            // turn, and only the large one's paid for its pages.
            state.PauseTiming();
            ::malloc_trim(0);
            state.ResumeTiming();
            const auto started = std::chrono::steady_clock::now();
            CDocumentFormat::ReadBuffer bytes;
            CDocumentFormat::ReadBytes(path, bytes);
            DumpDocument(bytes, out);
            perUnit.Add(std::chrono::steady_clock::now() - started);
        }
        std::fclose(out);
        perUnit.Count(state);
    });
    return true;
}();

}  // namespace
