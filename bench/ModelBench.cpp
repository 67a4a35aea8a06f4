// Archive and document work against plain file operations on the same
// bytes, measured in the same run (scripts/bench reports the ratios).

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "bench/FlushedCopy.h"
#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "platform/core/File.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "model/DocumentPieces.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceResolver.h"
#include "model/SoundTable.h"
#include "model/TextObject.h"
#include "tests/support/WaveFixture.h"
#include "platform/audio/WavePlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private folder under $TMPDIR for the run, removed at its end.
const fs::path& Folder()
{
    static const CBenchFolder folder("ombrix-bench-model");
    return folder.Path();
}

// 64 MiB of resources: 16 bitmaps of 1024x768 (in grey colours, so that
// loading must map every pixel) and 52 wave files of 1 MiB.
struct ArchiveSources {
    std::vector<std::string> bitmaps, waves;
    std::uint64_t bytes = 0;

    ArchiveSources()
    {
        fs::create_directories(Folder() / "sources");
        for (int i = 0; i < 16; ++i) {
            std::uint32_t seed = 99u + std::uint32_t(i);
            const BmpFixture f = BmpFixture::Indexed8(1024, 768, GreyPalette(), [&](int, int) {
                seed = seed * 1664525u + 1013904223u;
                return std::uint8_t(seed >> 24);
            });
            bitmaps.push_back((Folder() / "sources" / ("picture" + std::to_string(i) + ".bmp")).string());
            CBenchFolder::Write(bitmaps.back(), f.Build());
        }
        for (int i = 0; i < 52; ++i) {
            // A wave the player takes, as a build only stores those.
            const std::vector<std::uint8_t> wave = WaveFile(std::vector<std::uint8_t>((1 << 20) - 44, std::uint8_t(i)));
            waves.push_back((Folder() / "sources" / ("sound" + std::to_string(i) + ".wav")).string());
            CBenchFolder::Write(waves.back(), wave);
        }
        for (const auto& p : bitmaps)
            bytes += fs::file_size(p);
        for (const auto& p : waves)
            bytes += fs::file_size(p);
    }
};

const ArchiveSources& Sources()
{
    static const ArchiveSources sources;
    return sources;
}

// A build's view of the sources: the bitmaps in the catalog, each wave the
// click sound of a link.
struct BuildInput {
    CResourceCatalog catalog;
    CLoadingResolver resolver{catalog};
    CConsole console{resolver};

    BuildInput()
    {
        for (const auto& name : Sources().bitmaps)
            catalog.FindOrLoad(name);
        auto frame = std::make_unique<CConsoleFrame>(resolver);
        for (const auto& name : Sources().waves) {
            ObjectProps p;
            p.type = kLinkObject;
            p.hasClickSound = true;
            p.clickSound = name;
            frame->AppendObject(std::make_unique<CLinkObject>(p));
        }
        console.m_frames.push_back(std::move(frame));
    }
};

void SetBytes(benchmark::State& state, std::uint64_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// The archive's reference: every resource copied into one file, flushed to
// disk once at the end, the durability a build's archive has (the archive
// writer flushes before it puts the new archive in place of the old).
void BM_CopyResourcesIntoOneFlushed(benchmark::State& state)
{
    const ArchiveSources& sources = Sources();
    const std::string target = (Folder() / "one.bin").string();
    std::vector<std::string> files = sources.bitmaps;
    files.insert(files.end(), sources.waves.begin(), sources.waves.end());
    for (auto _ : state)
        CopyIntoOneFlushed(files, target);
    SetBytes(state, sources.bytes);
}
BENCHMARK(BM_CopyResourcesIntoOneFlushed)->Unit(benchmark::kMillisecond);

void BM_WriteArchive(benchmark::State& state)
{
    BuildInput input;
    const std::string path = (Folder() / "Ombrix.omr").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(CResourceArchive::WriteArchive(path, input.catalog, input.console.m_settings,
                                                                {input.console.m_frames[0].get()},
                                                                CWavePlayer::Instance()));
    SetBytes(state, Sources().bytes);
}
BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond);

const std::string& ArchiveFile()
{
    static const std::string path = [] {
        BuildInput input;
        const std::string p = (Folder() / "load.omr").string();
        CResourceArchive::WriteArchive(p, input.catalog, input.console.m_settings, {input.console.m_frames[0].get()},
                                       CWavePlayer::Instance());
        return p;
    }();
    return path;
}

void BM_ReadArchivePlain(benchmark::State& state)
{
    const std::string& path = ArchiveFile();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
        ::close(fd);
    }
    SetBytes(state, fs::file_size(path));
}
BENCHMARK(BM_ReadArchivePlain)->Unit(benchmark::kMillisecond);

void BM_LoadArchive(benchmark::State& state)
{
    const std::string& path = ArchiveFile();
    for (auto _ : state) {
        CResourceCatalog catalog;
        CSoundTable sounds(CWavePlayer::Instance());
        benchmark::DoNotOptimize(CResourceArchive::LoadArchive(path, catalog, sounds));
    }
    SetBytes(state, fs::file_size(path));
}
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond);

// 100 frames of 100 objects each: texts and links, no bitmaps to resolve.
struct BigDocument {
    CResourceCatalog catalog;
    CArchiveResolver resolver{catalog};
    CConsole console{resolver};
    std::vector<CConsoleFrame*> frames;
    std::vector<std::uint8_t> bytes;

    BigDocument()
    {
        console.m_settings = ConsoleSettings::NewProject();
        for (int f = 0; f < 100; ++f) {
            auto frame = CBenchConsole::TextsAndLinks(resolver, f + 1, 640, 480);
            frames.push_back(frame.get());
            console.m_frames.push_back(std::move(frame));
        }
        bytes = CDocumentFormat::Serialize(console.m_settings, frames);
    }
};

BigDocument& Document()
{
    static BigDocument document;
    return document;
}

void WriteOnce(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    CFile file(path, CFile::Mode::CreateReplace);
    file.Write(bytes.data(), bytes.size());
    file.Close();
}

void BM_WriteDocumentPlain(benchmark::State& state)
{
    BigDocument& doc = Document();
    const std::string path = (Folder() / "plain.omd").string();
    for (auto _ : state)
        WriteOnce(path, doc.bytes);
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_WriteDocumentPlain)->Unit(benchmark::kMicrosecond);

// The writer's own work: every field into the buffer, then the same one
// write as the reference. (Saving also flushes the file to disk before it
// replaces the old one; that is measured apart, in BM_SaveDocument.)
void BM_WriteDocument(benchmark::State& state)
{
    BigDocument& doc = Document();
    const std::string path = (Folder() / "written.omd").string();
    for (auto _ : state)
        WriteOnce(path, CDocumentFormat::Serialize(doc.console.m_settings, doc.frames));
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMicrosecond);

// The bytes alone, made as a save makes them (in pieces, into room kept
// between saves): what a save adds to its reference's file operations. A
// save comes long after the objects were last read, so the caches are
// first filled with other bytes (outside the time measured).
void BM_SerializeDocument(benchmark::State& state)
{
    BigDocument& doc = Document();
    CDocumentPieces pieces;
    std::vector<char> other(state.range(0) ? std::size_t(64) << 20 : 0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < other.size(); i += 64)
            other[i] = char(other[i] + 1);
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        pieces.Make(doc.console.m_settings, doc.frames);
        benchmark::DoNotOptimize(pieces.Pieces().data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_SerializeDocument)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reference of a save: the same bytes written into a new file beside
// the old one, flushed to disk, put in its place, and the folder flushed so
// that the new name is on disk too. That is the least a save must do that
// never leaves a half-written document behind (a new file, and so a new
// inode, each time) and whose document is on disk once it returns (without
// the folder's flush a crash may bring the old document back); what the
// figure shows is what the writer adds to it.
void BM_WriteDocumentFlushed(benchmark::State& state)
{
    BigDocument& doc = Document();
    const std::string path = (Folder() / "flushed.omd").string();
    const std::string next = path + ".new";
    for (auto _ : state) {
        const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        benchmark::DoNotOptimize(::write(fd, doc.bytes.data(), doc.bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(next.c_str(), path.c_str());
        const int folder = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    }
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_WriteDocumentFlushed)->Unit(benchmark::kMicrosecond);

void BM_SaveDocument(benchmark::State& state)
{
    BigDocument& doc = Document();
    const std::string path = (Folder() / "saved.omd").string();
    for (auto _ : state)
        CDocumentFormat::Write(path, doc.console.m_settings, doc.frames);
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMicrosecond);

// The same save keeping the version it replaces as NAME~: a second link to
// the old file before the new one takes its name, then a rename; no byte
// of it is copied.
void BM_SaveDocumentWithBackup(benchmark::State& state)
{
    BigDocument& doc = Document();
    const std::string path = (Folder() / "saved-with-backup.omd").string();
    for (auto _ : state)
        CDocumentFormat::Write(path, doc.console.m_settings, doc.frames, CSafeFileWriter::Backup::Keep);
    SetBytes(state, doc.bytes.size());
}
BENCHMARK(BM_SaveDocumentWithBackup)->Unit(benchmark::kMicrosecond);

const std::string& DocumentFile()
{
    static const std::string path = [] {
        const std::string p = (Folder() / "read.omd").string();
        WriteOnce(p, Document().bytes);
        return p;
    }();
    return path;
}

void BM_ReadDocumentPlain(benchmark::State& state)
{
    const std::string& path = DocumentFile();
    const std::size_t size = fs::file_size(path);
    for (auto _ : state) {
        std::vector<std::uint8_t> buffer(size);
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), size));
        ::close(fd);
    }
    SetBytes(state, size);
}
BENCHMARK(BM_ReadDocumentPlain)->Unit(benchmark::kMicrosecond);

void BM_ReadDocument(benchmark::State& state)
{
    const std::string& path = DocumentFile();
    BigDocument& doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(CDocumentFormat::Read(path, doc.resolver));
    SetBytes(state, fs::file_size(path));
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
