// Importing a picture, the whole omtool import-image process, against
// ImageMagick's convert remapping the same picture to the console palette
// with Floyd-Steinberg dithering: its time, and the quality of what each
// writes (PSNR and mean CIEDE2000 against the source, as counters).

#include "bench/BenchFolder.h"
#include "imaging/ConsolePalette.h"
#include "tests/support/PictureFidelity.h"

#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves this declaration to the program; Run hands it to posix_spawnp so that the child
// gets this process's environment.
extern char** environ;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Smooth shading, soft-edged shapes and fine grain, as in a photograph.
QImage Photograph()
{
    // RGB32 holds each pixel in four bytes, which is what lets a scan line be addressed as an
    // array of QRgb.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same grain on every run,
    // so the figures of two runs stay comparable.
    std::uint32_t seed = 2024;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Takes the top byte, as the low bits of such a generator repeat soonest, and maps 0
            // to -6 and 255 to +6.
            const double grain = double(seed >> 24) / 255.0 * 12.0 - 6.0;
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            double r = 120 + 80 * std::sin(3.1 * u + 1.3 * v) + 30 * std::sin(17 * u * v);
            double g = 110 + 70 * std::sin(2.3 * v - 0.7 * u + 1) + 25 * std::cos(11 * u);
            double b = 100 + 90 * std::cos(1.7 * u + 2.9 * v);
            // A bright spot centred at 0.6, 0.4 of the picture: disc is 1 there and about 0.67 at
            // a distance of 0.1, so its edge fades instead of stepping.
            const double dx = u - 0.6, dy = v - 0.4, disc = std::exp(-(dx * dx + dy * dy) * 40);
            r += 90 * disc, g += 60 * disc, b -= 40 * disc;
            // The sums can leave the byte range (green may approach 110 + 70 + 25 + 60 + 6 = 271),
            // and qRgb would keep only the low eight bits. One grain value serves all three
            // channels, so it changes brightness more than hue.
            auto clamp = [&](double c) { return std::clamp(int(std::lround(c + grain)), 0, 255); };
            row[x] = qRgb(clamp(r), clamp(g), clamp(b));
        }
    }
    return image;
}

// Wide colour ramps that cross the palette's steps slowly.
QImage Gradients()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Dividing by the size less one makes the ramps reach both ends: at x = 1919 red is 255,
        // and in the bottom right corner blue is 255 - 2998 * 255 / 2998 = 0.
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgb(x * 255 / (kWidth - 1), y * 255 / (kHeight - 1), 255 - (x + y) * 255 / (kWidth + kHeight - 2));
    }
    return image;
}

void Measure(benchmark::State& state, const QImage& source, const std::string& written)
{
    // A file that can't be read gives a null image of size 0x0, which the size check below
    // catches. Converting to RGB32 gives both pictures the pixel layout that the loop reads.
    const QImage out = QImage(QString::fromStdString(written)).convertToFormat(QImage::Format_RGB32);
    if (out.size() != source.size()) {
        state.SkipWithError("the output could not be read back");
        return;
    }
    CPictureFidelity fidelity;
    for (int y = 0; y < source.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            fidelity.Add({qRed(a[x]), qGreen(a[x]), qBlue(a[x])}, {qRed(b[x]), qGreen(b[x]), qBlue(b[x])});
    }
    state.counters["psnr"] = fidelity.Psnr();
    state.counters["de2000"] = fidelity.MeanDeltaE2000();
}

// Starts the program without a shell, so paths need no quoting, and blocks until it ends. True
// only for a normal exit with status 0.
bool Run(const std::vector<std::string>& args)
{
    // The pointers borrow the strings of args, which must stay unchanged until the spawn. The cast
    // is there because the call takes char* and does not write through it.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so anything but 0 means that no child was
    // started and there is nothing to wait for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // The exit status has a meaning only after WIFEXITED; a child ended by a signal counts as
    // failed. Waiting also reaps the child, so iterations leave no zombies.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pictures and the palette as a picture, written once.
struct Inputs {
    // Declared first, so the folder exists before the constructor saves into it and is destroyed
    // after the images.
    CBenchFolder folder{"omdev-bench-import"};
    // Kept in memory after saving, as Measure compares each output with these pixels.
    QImage photo = Photograph(), gradients = Gradients();
    Inputs()
    {
        photo.save(QString::fromStdString(folder.File("photo.png")));
        gradients.save(QString::fromStdString(folder.File("gradients.png")));
        QImage palette(256, 1, QImage::Format_RGB32);
        const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
        for (int i = 0; i < 256; ++i)
            palette.setPixel(i, 0, qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        palette.save(QString::fromStdString(folder.File("palette.png")));
    }
};

// Built on the first call and shared by the benchmarks after it, since the library may call a
// benchmark function several times while it settles on an iteration count.
Inputs& TheInputs()
{
    static Inputs inputs;
    return inputs;
}

// Debian's ImageMagick, by its path: a `convert` found first on PATH may
// be another program of that name.
constexpr const char* kImageMagick = "/usr/bin/convert";

void Import(benchmark::State& state, bool imageMagick, bool photo)
{
    // Fetched ahead of the timed loop, so drawing and saving the pictures is not measured.
    Inputs& in = TheInputs();
    const std::string source = in.folder.File(photo ? "photo.png" : "gradients.png");
    // One name for each program and picture, such as magick-photo.bmp, so no benchmark measures
    // another's output; iterations overwrite their own.
    const std::string out = in.folder.File(std::string(imageMagick ? "magick-" : "omtool-") + (photo ? "photo.bmp" : "gradients.bmp"));
    const std::vector<std::string> args =
        imageMagick ? std::vector<std::string>{kImageMagick, source, "-dither", "FloydSteinberg", "-remap",
                                               in.folder.File("palette.png"), out}
                    : std::vector<std::string>{OMTOOL_PATH, "import-image", source, out};
    // Each iteration is a whole process, its start and exit included. The child's work shows in
    // the wall-clock time, as the CPU time counts only this thread.
    for (auto _ : state) {
        if (!Run(args)) {
            state.SkipWithError(imageMagick ? "ImageMagick's convert did not run" : "omtool import-image failed");
            return;
        }
    }
    // Outside the timed loop, and on the file that the last iteration left.
    Measure(state, photo ? in.photo : in.gradients, out);
}

void BM_ImportImagePhoto(benchmark::State& state) { Import(state, false, true); }
void BM_ImportImageGradients(benchmark::State& state) { Import(state, false, false); }
void BM_ImageMagickRemapPhoto(benchmark::State& state) { Import(state, true, true); }
void BM_ImageMagickRemapGradients(benchmark::State& state) { Import(state, true, false); }
BENCHMARK(BM_ImportImagePhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportImageGradients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickRemapPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickRemapGradients)->Unit(benchmark::kMillisecond);

}  // namespace
