// omtool build of a project with 64 MiB of bitmaps and sounds, as a whole
// process, against copying the same bytes into one file flushed to disk,
// measured in the same run (scripts/bench reports the ratio). Also the build
// per sound of projects of 1,000 and of 100,000 distinct sounds.

#include "bench/BenchFolder.h"
#include "bench/FlushedCopy.h"
#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "model/ObjectProps.h"
#include "platform/desktop/ProcessLauncher.h"
#include "model/ResourceCatalog.h"
#include "bench/ScaleCost.h"
#include "tests/support/WaveFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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

// A project of links in frames of 100, each link with a click sound of its
// own (a short wave, no two alike), written once for each number of sounds.
const std::string& SoundsProject(std::int64_t sounds)
{
    static std::map<std::int64_t, std::string> written;
    auto [at, added] = written.try_emplace(sounds, (Folder() / ("sounds-" + std::to_string(sounds) + ".omd")).string());
    if (!added)
        return at->second;
    const fs::path folder = Folder() / ("sounds-" + std::to_string(sounds));
    fs::create_directories(folder);
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    CConsole console(resolver);
    console.m_settings = ConsoleSettings::NewProject();
    for (std::int64_t i = 0; i < sounds; ++i) {
        if (i % 100 == 0) {
            console.m_frames.push_back(std::make_unique<CConsoleFrame>(resolver));
            console.m_frames.back()->m_nNumber = int(i / 100 + 1);
            console.m_frames.back()->SetSize(640, 480);
        }
        std::vector<std::uint8_t> samples(32);
        for (std::size_t b = 0; b < samples.size(); ++b)
            samples[b] = std::uint8_t(std::uint64_t(i) >> (8 * (b % 4)));
        const std::string wave = (folder / ("s" + std::to_string(i) + ".wav")).string();
        CBenchFolder::Write(wave, WaveFile(samples));
        ObjectProps p;
        p.type = kLinkObject;
        p.rect = {int(i % 10) * 60, int(i / 10 % 10) * 40, int(i % 10) * 60 + 50, int(i / 10 % 10) * 40 + 30};
        p.hasClickSound = true;
        p.clickSound = wave;
        console.m_frames.back()->AppendObject(std::make_unique<CLinkObject>(p));
    }
    CDocumentFormat::Write(at->second, console.m_settings, console.Frames());
    return at->second;
}

// The whole omtool build per sound, at 1,000 and 100,000 distinct sounds.
const bool g_scaleRegistered = [] {
    RegisterScale("BM_OmtoolBuildPerSound", 1000, 100000, [](benchmark::State& state, std::int64_t sounds) {
        CTimePerUnit perUnit(sounds);
        (void)Project();  // the first build, which prepares the carried libraries
        const std::string& project = SoundsProject(sounds);
        const std::string into = (Folder() / ("Disc-sounds-" + std::to_string(sounds))).string();
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            auto process = CProcessLauncher::Start({OMTOOL_PATH, "build", project, "--into", into, "--runtime",
                                                    RUNTIME_PATH});
            if (!process || process->Wait() != 0) {
                state.SkipWithError("omtool build failed");
                break;
            }
            perUnit.Add(std::chrono::steady_clock::now() - started);
        }
        perUnit.Count(state);
    });
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
