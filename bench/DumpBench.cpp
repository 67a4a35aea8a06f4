// omtool dump-doc's work on a document of 100,000 objects against reading
// the same file, measured in the same run (scripts/bench reports the ratio).

#include "BenchFolder.h"
#include "Console.h"
#include "DocumentFormat.h"
#include "LinkObject.h"
#include "ObjectProps.h"
#include "ArchiveResolver.h"
#include "ResourceCatalog.h"
#include "TextObject.h"
#include "omtool/DocumentDump.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// 1,000 frames of 100 objects each, texts and links, written once.
const std::string& DocumentFile()
{
    static const CBenchFolder folder("ombrix-bench-dump");
    static const std::string path = [] {
        CResourceCatalog catalog;
        CArchiveResolver resolver(catalog);
        CConsole console(resolver);
        console.m_settings = ConsoleSettings::NewProject();
        LOGFONT font{};
        font.lfHeight = -16;
        std::strcpy(font.lfFaceName, "Arial");
        std::vector<CConsoleFrame*> frames;
        for (int f = 0; f < 1000; ++f) {
            auto frame = std::make_unique<CConsoleFrame>(resolver);
            frame->m_strName = "Frame " + std::to_string(f + 1);
            frame->m_strTitle = "A title for the frame";
            frame->SetSize(400, 300);
            for (int o = 0; o < 100; ++o) {
                if (o % 2) {
                    frame->AppendObject(std::make_unique<CTextObject>("Install the program now", POINT{o, o}, font,
                                                                      RGB(1, 2, 3), RGB(4, 5, 6)));
                } else {
                    ObjectProps p;
                    p.type = kLinkObject;
                    p.command = kLaunchApplication;
                    p.target = "setup\\setup.exe";
                    p.rect = {o, o, o + 50, o + 20};
                    frame->AppendObject(std::make_unique<CLinkObject>(p));
                }
            }
            frames.push_back(frame.get());
            console.m_frames.push_back(std::move(frame));
        }
        const std::string p = folder.File("dump.omd");
        CBenchFolder::Write(p, CDocumentFormat::Serialize(console.m_settings, frames));
        return p;
    }();
    return path;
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

}  // namespace
