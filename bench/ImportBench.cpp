// Importing a picture, the whole omtool import-image process, against
// ImageMagick's convert remapping the same picture to the console palette
// with Floyd-Steinberg dithering: its time, and the quality of what each
// writes (PSNR and mean CIEDE2000 against the source, as counters).

#include "BenchFolder.h"
#include "ConsolePalette.h"

#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Smooth shading, soft-edged shapes and fine grain, as in a photograph.
QImage Photograph()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t seed = 2024;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const double grain = double(seed >> 24) / 255.0 * 12.0 - 6.0;
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            double r = 120 + 80 * std::sin(3.1 * u + 1.3 * v) + 30 * std::sin(17 * u * v);
            double g = 110 + 70 * std::sin(2.3 * v - 0.7 * u + 1) + 25 * std::cos(11 * u);
            double b = 100 + 90 * std::cos(1.7 * u + 2.9 * v);
            const double dx = u - 0.6, dy = v - 0.4, disc = std::exp(-(dx * dx + dy * dy) * 40);
            r += 90 * disc, g += 60 * disc, b -= 40 * disc;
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
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgb(x * 255 / (kWidth - 1), y * 255 / (kHeight - 1), 255 - (x + y) * 255 / (kWidth + kHeight - 2));
    }
    return image;
}

struct Lab {
    double l, a, b;
};

Lab ToLab(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = lin(qRed(c)), g = lin(qGreen(c)), b = lin(qBlue(c));
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation).
double DeltaE2000(const Lab& p, const Lab& q)
{
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180 / kPi; };
    auto rad = [&](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (p.l + q.l) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) > 180)
            hm += hm < 360 ? 360 : -360;
        hm /= 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

void Measure(benchmark::State& state, const QImage& source, const std::string& written)
{
    const QImage out = QImage(QString::fromStdString(written)).convertToFormat(QImage::Format_RGB32);
    if (out.size() != source.size()) {
        state.SkipWithError("the output could not be read back");
        return;
    }
    double squared = 0, delta = 0;
    for (int y = 0; y < source.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            for (int k : {16, 8, 0}) {
                const double d = double((a[x] >> k) & 0xFF) - double((b[x] >> k) & 0xFF);
                squared += d * d;
            }
            delta += DeltaE2000(ToLab(a[x]), ToLab(b[x]));
        }
    }
    const double pixels = double(source.width()) * source.height();
    state.counters["psnr"] = 10 * std::log10(255.0 * 255.0 / (squared / (3 * pixels)));
    state.counters["de2000"] = delta / pixels;
}

bool Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The pictures and the palette as a picture, written once.
struct Inputs {
    CBenchFolder folder{"omdev-bench-import"};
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
    Inputs& in = TheInputs();
    const std::string source = in.folder.File(photo ? "photo.png" : "gradients.png");
    const std::string out = in.folder.File(std::string(imageMagick ? "magick-" : "omtool-") + (photo ? "photo.bmp" : "gradients.bmp"));
    const std::vector<std::string> args =
        imageMagick ? std::vector<std::string>{kImageMagick, source, "-dither", "FloydSteinberg", "-remap",
                                               in.folder.File("palette.png"), out}
                    : std::vector<std::string>{OMTOOL_PATH, "import-image", source, out};
    for (auto _ : state) {
        if (!Run(args)) {
            state.SkipWithError(imageMagick ? "ImageMagick's convert did not run" : "omtool import-image failed");
            return;
        }
    }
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
