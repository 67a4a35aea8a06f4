// omtool build of a project with 64 MiB of bitmaps and sounds, as a whole
// process, against copying the same bytes into one file flushed to disk,
// measured in the same run (scripts/bench reports the ratio).

#include "BenchFolder.h"
#include "FlushedCopy.h"
#include "BmpFixture.h"
#include "Console.h"
#include "DocumentFormat.h"
#include "ImageObject.h"
#include "LinkObject.h"
#include "LoadingResolver.h"
#include "ObjectProps.h"
#include "ProcessLauncher.h"
#include "ResourceCatalog.h"
#include "WaveFixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private folder under $TMPDIR for the run, removed at its end.
const fs::path& Folder()
{
    static const CBenchFolder folder("ombrix-bench-build");
    return folder.Path();
}

// 64 MiB: 16 bitmaps of 1024x768 in grey colours (so that loading maps
// every pixel), each an image of the project's frame, and 52 wave files of
// 1 MiB, each the click sound of a link.
struct BuildProject {
    std::vector<std::string> sources;
    std::string project;
    std::uint64_t bytes = 0;

    BuildProject()
    {
        fs::create_directories(Folder() / "sources");
        // The prepared libraries a build keeps go to the run's folder, not
        // the user's cache; the first build below prepares them, as the
        // user's first build does.
        ::setenv("XDG_CACHE_HOME", (Folder() / "cache").c_str(), 1);
        CResourceCatalog catalog;
        CLoadingResolver resolver(catalog);
        CConsole console(resolver);
        console.m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(resolver);
        frame->SetSize(1024, 768);
        for (int i = 0; i < 16; ++i) {
            std::uint32_t seed = 99u + std::uint32_t(i);
            const BmpFixture f = BmpFixture::Indexed8(1024, 768, GreyPalette(), [&](int, int) {
                seed = seed * 1664525u + 1013904223u;
                return std::uint8_t(seed >> 24);
            });
            sources.push_back((Folder() / "sources" / ("picture" + std::to_string(i) + ".bmp")).string());
            CBenchFolder::Write(sources.back(), f.Build());
            ObjectProps p;
            p.type = kImageObject;
            p.imageFile = sources.back();
            frame->AppendObject(std::make_unique<CImageObject>(resolver, p));
        }
        for (int i = 0; i < 52; ++i) {
            // A wave the player can play: a build refuses any other file.
            const std::vector<std::uint8_t> wave = WaveOfSize(1 << 20, std::uint8_t(i));
            sources.push_back((Folder() / "sources" / ("sound" + std::to_string(i) + ".wav")).string());
            CBenchFolder::Write(sources.back(), wave);
            ObjectProps p;
            p.type = kLinkObject;
            p.hasClickSound = true;
            p.clickSound = sources.back();
            frame->AppendObject(std::make_unique<CLinkObject>(p));
        }
        console.m_frames.push_back(std::move(frame));
        project = (Folder() / "project.omd").string();
        CDocumentFormat::Write(project, console.m_settings, console.Frames());
        for (const auto& p : sources)
            bytes += fs::file_size(p);
        // A build also writes the runtime and the libraries it carries: a
        // first build tells which, and the reference copies them too.
        const fs::path into = Folder() / "Disc1";
        if (auto process = CProcessLauncher::Start({OMTOOL_PATH, "build", project, "--into", into.string(), "--runtime",
                                                    RUNTIME_PATH});
            process && process->Wait() == 0) {
            carried.push_back(RUNTIME_PATH);
            for (const auto& entry : fs::recursive_directory_iterator(into / "lib"))
                if (entry.is_regular_file())
                    carried.push_back(entry.path().string());
        }
        for (const auto& p : carried)
            bytes += fs::file_size(p);
    }
    // What a build copies beside the resources.
    std::vector<std::string> carried;
};

const BuildProject& Project()
{
    static const BuildProject project;
    return project;
}

void SetBytes(benchmark::State& state, std::uint64_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

void BM_CopyBuildSourcesIntoOneFlushed(benchmark::State& state)
{
    const BuildProject& project = Project();
    const std::string target = (Folder() / "one.bin").string();
    std::vector<std::string> all = project.sources;
    all.insert(all.end(), project.carried.begin(), project.carried.end());
    for (auto _ : state)
        CopyIntoOneFlushed(all, target);
    SetBytes(state, project.bytes);
}
BENCHMARK(BM_CopyBuildSourcesIntoOneFlushed)->Unit(benchmark::kMillisecond);

// The whole command: start-up, reading the project and its bitmaps, the
// archive, the data file, the runtime's copy with its libraries (prepared
// by the first build and taken from the cache since, as for the user's
// repeated builds) and the autorun files.
void BM_OmtoolBuild(benchmark::State& state)
{
    const BuildProject& project = Project();
    const std::string into = (Folder() / "Disc1").string();
    for (auto _ : state) {
        auto process = CProcessLauncher::Start({OMTOOL_PATH, "build", project.project, "--into", into, "--runtime",
                                                RUNTIME_PATH});
        if (!process || process->Wait() != 0) {
            state.SkipWithError("omtool build failed");
            break;
        }
    }
    SetBytes(state, project.bytes);
}
BENCHMARK(BM_OmtoolBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
