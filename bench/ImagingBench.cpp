// Picture work against the plain memory and file operations it is
// measured by: each pair moves the same bytes, so the ratio of their
// speeds is what scripts/bench reports.

#include "bench/BenchFolder.h"
#include "tests/support/BmpFixture.h"
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "platform/core/DrawingContext.h"
#include "platform/core/File.h"
#include "platform/core/MemFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight;

// A busy picture: every index, in no order, with runs of its top-left
// index scattered through it (a tenth of the pixels).
CDib MakePicture()
{
    CDib dib;
    dib.CreateBlank(kWidth, kHeight);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint8_t v = std::uint8_t(seed >> 24);
            *dib.GetPixelAddress(x, y) = v < 26 ? 0 : v;
        }
    *dib.GetPixelAddress(0, 0) = 0;
    return dib;
}

void SetBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_MemcpyCanvas(benchmark::State& state)
{
    std::vector<std::uint8_t> src(kBytes, 1), dst(kBytes, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes);
}
BENCHMARK(BM_MemcpyCanvas);

void ComposeBench(benchmark::State& state, bool transparent)
{
    const CDib picture = MakePicture();
    CDib canvas;
    canvas.CreateBlank(kWidth, kHeight);
    canvas.Fill(kWidth, kHeight, RGB(0, 0, 0xFF));
    for (auto _ : state) {
        picture.Compose(canvas, 0, 0, kWidth, kHeight, 0, 0, transparent);
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes);
}
void BM_ComposeOpaque(benchmark::State& state) { ComposeBench(state, false); }
void BM_ComposeTransparent(benchmark::State& state) { ComposeBench(state, true); }
BENCHMARK(BM_ComposeOpaque);
BENCHMARK(BM_ComposeTransparent);

// MapToPalette of a picture in grey colours: the table is put back after
// each mapping (1 KiB, against the 768 KiB of pixels) so that every
// iteration really maps.
void BM_MapToPalette(benchmark::State& state)
{
    CDib dib = MakePicture();
    const std::vector<RGBQUAD> grey = GreyPalette();
    auto* table = const_cast<RGBQUAD*>(dib.GetColorTable());
    for (auto _ : state) {
        std::memcpy(table, grey.data(), 1024);
        dib.MapToPalette(&CConsolePalette::Console());
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes);
}
BENCHMARK(BM_MapToPalette);

// The reference for MapToPalette: the same pixels through the same kind of
// 256-entry byte table, as the plain loop the compiler makes of it (one
// table load per pixel; no vector code is written for it).
void BM_PlainTableLookup(benchmark::State& state)
{
    const CDib picture = MakePicture();
    const std::uint8_t* in = picture.GetBits();
    std::vector<std::uint8_t> out(kBytes);
    std::uint8_t table[256];
    const std::vector<RGBQUAD> grey = GreyPalette();
    for (int i = 0; i < 256; ++i)
        table[i] = CConsolePalette::Console().GetNearestPaletteIndex(RGB(grey[i].rgbRed, grey[i].rgbGreen, grey[i].rgbBlue));
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBytes; ++i)
            out[i] = table[in[i]];
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes);
}
BENCHMARK(BM_PlainTableLookup);

void BM_MemcpyExpandOutput(benchmark::State& state)
{
    std::vector<std::uint32_t> src(kBytes, 1), dst(kBytes, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes * 4);
}
BENCHMARK(BM_MemcpyExpandOutput);

// A surface that takes the expanded picture and does nothing with it, so
// that only Draw's own work is measured.
class CNullContext : public CDrawingContext {
public:
    int DrawImage(int, int, int, int height, const std::uint32_t* pixels, std::ptrdiff_t) override
    {
        benchmark::DoNotOptimize(pixels);
        return height;
    }
    void FillSolidRect(const RECT&, COLORREF) override {}
    COLORREF SetTextColor(COLORREF) override { return 0; }
    COLORREF GetTextColor() const override { return 0; }
    const CFont* SelectFont(const CFont*) override { return nullptr; }
    RECT CalcTextRect(std::string_view, const RECT& rect) override { return rect; }
    void DrawText(std::string_view, const RECT&) override {}
    void DrawRectOutline(const RECT&, LineStyle, COLORREF) override {}
    void FillHatchedRect(const RECT&, COLORREF) override {}
};

void BM_DrawExpand(benchmark::State& state)
{
    const CDib dib = MakePicture();
    CNullContext dc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dib.Draw(dc, 0, 0));
        benchmark::ClobberMemory();
    }
    SetBytes(state, kBytes * 4);
}
BENCHMARK(BM_DrawExpand);

// The files for the read figures: 8-bit 1024x768 bitmaps, one in grey
// colours (every pixel must be mapped) and one already in the console
// colours (the mapping is known to change nothing).
std::string MakeBenchFile(const char* name, const std::vector<RGBQUAD>& palette)
{
    static const CBenchFolder folder("ombrix-bench-imaging");
    const std::string path = folder.File(std::string(name) + ".bmp");
    std::uint32_t seed = 7;
    const BmpFixture f = BmpFixture::Indexed8(kWidth, kHeight, palette, [&](int, int) {
        seed = seed * 1664525u + 1013904223u;
        return std::uint8_t(seed >> 24);
    });
    const auto bytes = f.Build();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

const std::string& GreyFile()
{
    static const std::string path = MakeBenchFile("grey", GreyPalette());
    return path;
}

const std::string& ConsoleFile()
{
    static const std::string path = MakeBenchFile("console", ConsolePaletteEntries());
    return path;
}

void PlainRead(benchmark::State& state, const std::string& path)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        size = std::size_t(::lseek(fd, 0, SEEK_END));
        ::lseek(fd, 0, SEEK_SET);
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
        benchmark::DoNotOptimize(::read(fd, buffer.get(), size));
        ::close(fd);
        benchmark::ClobberMemory();
    }
    SetBytes(state, size);
}

void DibRead(benchmark::State& state, const std::string& path)
{
    std::size_t size = 0;
    for (auto _ : state) {
        CFile file(path, CFile::Mode::Read);
        size = file.GetLength();
        CDib dib;
        benchmark::DoNotOptimize(dib.Read(file, 0, -1));
    }
    SetBytes(state, size);
}

void BM_PlainReadFile(benchmark::State& state) { PlainRead(state, GreyFile()); }
void BM_DibRead(benchmark::State& state) { DibRead(state, GreyFile()); }
void BM_PlainReadFileConsoleColours(benchmark::State& state) { PlainRead(state, ConsoleFile()); }
void BM_DibReadConsoleColours(benchmark::State& state) { DibRead(state, ConsoleFile()); }
BENCHMARK(BM_PlainReadFile);
BENCHMARK(BM_DibRead);
BENCHMARK(BM_PlainReadFileConsoleColours);
BENCHMARK(BM_DibReadConsoleColours);

void BM_NearestIndexMiss(benchmark::State& state)
{
    const CConsolePalette& palette = CConsolePalette::Console();
    std::uint8_t level = 0;
    for (auto _ : state) {
        ++level;
        benchmark::DoNotOptimize(palette.GetNearestPaletteIndex(RGB(level, level, std::uint8_t(level + 1))));
    }
}
BENCHMARK(BM_NearestIndexMiss);

}  // namespace
