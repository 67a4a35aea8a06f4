#include "imaging/PaletteConverter.h"

#include "imaging/ArrivingRows.h"
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "imaging/HelperThreads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstring>
#include <limits>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

constexpr std::uint8_t kHalfOpaque = 128;
// Pictures of at least this many pixels share the mapping with the helpers.
constexpr std::size_t kSharedPixels = 256 * 1024;
constexpr int kRowsPerPiece = 16;

struct Lab {
    float l, a, b;
};

float Linear(int channel)
{
    const float c = float(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LabCurve(float t)
{
    constexpr float kEdge = 216.0f / 24389.0f;
    return t > kEdge ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
}

// sRGB to CIELAB under D65.
class CLabSpace {
public:
    CLabSpace()
    {
        for (int i = 0; i < 256; ++i)
            m_linear[std::size_t(i)] = Linear(i);
    }
    Lab FromRgb(int r, int g, int b) const
    {
        const float lr = m_linear[std::size_t(r)], lg = m_linear[std::size_t(g)], lb = m_linear[std::size_t(b)];
        const float x = (0.4124564f * lr + 0.3575761f * lg + 0.1804375f * lb) / 0.95047f;
        const float y = 0.2126729f * lr + 0.7151522f * lg + 0.0721750f * lb;
        const float z = (0.0193339f * lr + 0.1191920f * lg + 0.9503041f * lb) / 1.08883f;
        const float fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
        return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
    }

private:
    std::array<float, 256> m_linear{};
};

const CLabSpace& LabSpace()
{
    static const CLabSpace space;
    return space;
}

// The nearest console colour of any colour. The answers are kept per cell
// of 4 x 4 x 4 colours (the colour at the cell's middle stands for it): the
// palette's colours lie 51 steps apart or more except for a few dark greys,
// each in a cell of its own, so a cell's answer is a colour's own all but
// at the edges between two console colours, where both are near alike. A
// console colour itself is always its own index. A cell is searched when
// first met, or beforehand by Fill, which the helpers share while the
// picture is still being read: a photograph meets most cells, and each
// search on the way holds up the diffusion, which only one thread can do.
// Each slot is written whole, with the same value by whoever finds it
// first, so the answers do not depend on who found them.
class CNearestColor {
public:
    static constexpr int kCellBits = 6;
    static constexpr std::size_t kCells = std::size_t(1) << (3 * kCellBits);

    // weighRgb: the distance also weighs red, green and blue, the space the
    // diffusion carries its error in.
    explicit CNearestColor(bool weighRgb) : m_weighRgb(weighRgb), m_answers(kCells, 0), m_filled(kCells)
    {
        const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
        std::array<int, 256> order{};
        for (int i = 0; i < 256; ++i) {
            order[std::size_t(i)] = i;
            m_lab[std::size_t(i)] = LabSpace().FromRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
            m_holdsConsoleColor[Cell(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue)] = true;
        }
        // Sorted by lightness, so that a search can stop once lightness
        // alone is farther than the best found.
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return m_lab[std::size_t(x)].l < m_lab[std::size_t(y)].l; });
        for (std::size_t k = 0; k < 256; ++k) {
            m_sorted[k] = m_lab[std::size_t(order[k])];
            m_sortedIndex[k] = std::uint8_t(order[k]);
            m_exact[k] = (std::uint32_t(table[k].rgbRed) << 24) | (std::uint32_t(table[k].rgbGreen) << 16) |
                         (std::uint32_t(table[k].rgbBlue) << 8) | std::uint32_t(k);
        }
        std::sort(m_exact.begin(), m_exact.end());
        for (std::size_t i = 0; i < 256; ++i) {
            m_columns[0][i] = m_lab[i].l, m_columns[1][i] = m_lab[i].a, m_columns[2][i] = m_lab[i].b;
            m_columns[3][i] = table[i].rgbRed, m_columns[4][i] = table[i].rgbGreen, m_columns[5][i] = table[i].rgbBlue;
        }
    }

    // Searches every cell not yet known; one piece for each red cell.
    void Fill(CHelperThreads& helpers) const
    {
        constexpr int side = 1 << kCellBits;
        helpers.Run(std::size_t(side), [&](std::size_t red) {
            const std::size_t first = red << (2 * kCellBits);
            for (std::size_t cell = first; cell < first + (std::size_t(1) << (2 * kCellBits)); ++cell) {
                std::atomic_ref<std::uint16_t> slot(m_answers[cell]);
                if (!slot.load(std::memory_order_relaxed))
                    slot.store(std::uint16_t(Find(cell) + 1), std::memory_order_relaxed);
            }
        });
        // Every cell known: the answers again in half the room, which the
        // processor's cache holds better.
        for (std::size_t cell = 0; cell < kCells; ++cell)
            m_filled[cell] = std::uint8_t(std::atomic_ref<std::uint16_t>(m_answers[cell]).load(std::memory_order_relaxed) - 1);
        m_complete.store(true, std::memory_order_release);
    }

    // Every cell's answer once Fill is done, else nothing.
    const std::uint8_t* Complete() const
    {
        return m_complete.load(std::memory_order_acquire) ? m_filled.data() : nullptr;
    }

    // Nearest, looked up in what Complete gave.
    std::uint8_t NearestIn(const std::uint8_t* complete, int r, int g, int b) const
    {
        const std::size_t cell = Cell(r, g, b);
        if (m_holdsConsoleColor[cell]) {
            if (const int exact = Exact(r, g, b); exact >= 0)
                return std::uint8_t(exact);
        }
        return complete[cell];
    }

    static std::size_t Cell(int r, int g, int b)
    {
        constexpr int shift = 8 - kCellBits;
        return (std::size_t(r >> shift) << (2 * kCellBits)) | (std::size_t(g >> shift) << kCellBits) |
               std::size_t(b >> shift);
    }

    // The index of a console colour itself; -1 for any other colour.
    int Exact(int r, int g, int b) const
    {
        const std::uint32_t rgb = (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8);
        const auto at = std::lower_bound(m_exact.begin(), m_exact.end(), rgb);
        return at != m_exact.end() && (*at & ~0xFFu) == rgb ? int(*at & 0xFF) : -1;
    }

    std::uint8_t Nearest(int r, int g, int b) const
    {
        const std::size_t cell = Cell(r, g, b);
        if (m_holdsConsoleColor[cell]) {
            if (const int exact = Exact(r, g, b); exact >= 0)
                return std::uint8_t(exact);
        }
        std::atomic_ref<std::uint16_t> slot(m_answers[cell]);
        const std::uint16_t known = slot.load(std::memory_order_relaxed);
        if (known)
            return std::uint8_t(known - 1);
        const std::uint8_t found = Find(cell);
        slot.store(std::uint16_t(found + 1), std::memory_order_relaxed);
        return found;
    }

    struct Rgb {
        float r, g, b;
    };
    // Red, green and blue's squared distance is some 2600 between
    // neighbouring console colours, several times Lab's; at half weight the
    // diffused picture's error was least both by CIEDE2000 and by red, green
    // and blue.
    static constexpr float kRgbWeight = 0.5f;

    // The answer for a cell: its middle's nearest.
    std::uint8_t Find(std::size_t cell) const
    {
        constexpr int shift = 8 - kCellBits, middle = 1 << (shift - 1), mask = (1 << kCellBits) - 1;
        const int r = (int(cell >> (2 * kCellBits)) << shift) + middle;
        const int g = (int((cell >> kCellBits) & mask) << shift) + middle;
        const int b = (int(cell & mask) << shift) + middle;
        const Rgb rgb{float(r), float(g), float(b)};
        return Closest(LabSpace().FromRgb(r, g, b), m_weighRgb ? &rgb : nullptr);
    }

    // The nearest of all 256, every distance worked out: loops that the
    // compiler turns into vector code, the fastest way over so few colours.
    __attribute__((target_clones("avx2", "default"))) std::uint8_t Closest(const Lab& c, const Rgb* rgb) const
    {
        const float weight = rgb ? kRgbWeight : 0.0f;
        const float r = rgb ? rgb->r : 0.0f, g = rgb ? rgb->g : 0.0f, b = rgb ? rgb->b : 0.0f;
        alignas(32) float distance[256];
        for (std::size_t i = 0; i < 256; ++i) {
            const float dl = m_columns[0][i] - c.l, da = m_columns[1][i] - c.a, db = m_columns[2][i] - c.b;
            const float dr = m_columns[3][i] - r, dg = m_columns[4][i] - g, dbl = m_columns[5][i] - b;
            distance[i] = dl * dl + da * da + db * db + weight * (dr * dr + dg * dg + dbl * dbl);
        }
        // Eight running least distances side by side, then the least of them.
        float lanes[8];
        for (std::size_t j = 0; j < 8; ++j)
            lanes[j] = distance[j];
        for (std::size_t i = 8; i < 256; i += 8)
            for (std::size_t j = 0; j < 8; ++j)
                lanes[j] = distance[i + j] < lanes[j] ? distance[i + j] : lanes[j];
        float best = lanes[0];
        for (std::size_t j = 1; j < 8; ++j)
            best = std::min(best, lanes[j]);
        std::size_t at = 0;
        while (distance[at] != best)
            ++at;
        return std::uint8_t(at);
    }

    // The nearest by CIELAB among the entries that allowed (when given) lets through.
    std::uint8_t Search(const Lab& c, const std::array<bool, 256>* allowed) const
    {
        const auto start = std::lower_bound(m_sorted.begin(), m_sorted.end(), c.l,
                                            [](const Lab& p, float l) { return p.l < l; });
        const std::ptrdiff_t middle = start - m_sorted.begin();
        float best = std::numeric_limits<float>::max();
        int bestIndex = -1;
        auto consider = [&](std::ptrdiff_t k) {
            const std::uint8_t index = m_sortedIndex[std::size_t(k)];
            if (allowed && !(*allowed)[index])
                return;
            const Lab& p = m_sorted[std::size_t(k)];
            const float dl = p.l - c.l, da = p.a - c.a, db = p.b - c.b;
            const float d = dl * dl + da * da + db * db;
            if (d < best || (d == best && index < bestIndex)) {
                best = d;
                bestIndex = index;
            }
        };
        // Lightness alone is never farther than the whole distance.
        for (std::ptrdiff_t up = middle, down = middle - 1; up < 256 || down >= 0;) {
            bool going = false;
            if (up < 256) {
                const float dl = m_sorted[std::size_t(up)].l - c.l;
                if (dl * dl <= best) {
                    consider(up++);
                    going = true;
                } else {
                    up = 256;
                }
            }
            if (down >= 0) {
                const float dl = c.l - m_sorted[std::size_t(down)].l;
                if (dl * dl <= best) {
                    consider(down--);
                    going = true;
                } else {
                    down = -1;
                }
            }
            if (!going)
                break;
        }
        return std::uint8_t(std::max(bestIndex, 0));
    }

private:
    bool m_weighRgb;
    // Per cell: the nearest index + 1; 0 not yet known. Written by
    // whichever thread finds it first.
    mutable std::vector<std::uint16_t> m_answers;
    mutable std::vector<std::uint8_t> m_filled;  // the answers, written once by Fill
    mutable std::atomic<bool> m_complete{false};
    std::bitset<kCells> m_holdsConsoleColor;
    std::array<Lab, 256> m_lab{};
    std::array<Lab, 256> m_sorted{};
    std::array<std::uint8_t, 256> m_sortedIndex{};
    std::array<std::uint32_t, 256> m_exact{};  // RRGGBB << 8 | index, sorted
    alignas(32) std::array<std::array<float, 256>, 6> m_columns{};  // L, a, b, red, green, blue by index
};

// Rounded to the nearest whole step; half-way values of both signs round up,
// which is as good for colours and much cheaper than lround.
std::uint8_t Clamp(float v)
{
    return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// 8x8 Bayer thresholds.
constexpr std::array<std::array<std::uint8_t, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};
// About the steps of the palette's colour cube (0x33 = 51).
constexpr float kOrderedSpread = 48.0f;

struct Picture {
    const std::uint8_t* pixels;
    std::ptrdiff_t stride;
    int width, height;
    int red, blue;  // byte offsets in a pixel; green is 1 and alpha 3 in both layouts
    const std::uint8_t* Pixel(int x, int y) const { return pixels + y * stride + std::ptrdiff_t(x) * 4; }
    bool Clear(const std::uint8_t* p) const { return p[3] < kHalfOpaque; }
};

// What the opaque pixels use, and the colour of the transparent ones.
struct Tally {
    std::array<std::uint64_t, 256> uses{};
    std::uint64_t clear = 0;
    std::array<std::uint64_t, 3> clearSum{};  // red, green, blue

    void Clear(const Picture& in, const std::uint8_t* p)
    {
        ++clear;
        clearSum[0] += p[in.red], clearSum[1] += p[1], clearSum[2] += p[in.blue];
    }
    void Add(const Tally& other)
    {
        for (std::size_t i = 0; i < 256; ++i)
            uses[i] += other.uses[i];
        clear += other.clear;
        for (std::size_t c = 0; c < 3; ++c)
            clearSum[c] += other.clearSum[c];
    }
};

// Every pixel on its own: the rows are shared with the helpers.
Tally MapEach(const Picture& in, CDib& out, const CNearestColor& nearest, bool ordered, CHelperThreads& helpers)
{
    auto rows = [&](int first, int last, Tally& tally) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* to = out.GetPixelAddress(0, y);
            for (int x = 0; x < in.width; ++x) {
                const std::uint8_t* p = in.Pixel(x, y);
                const int r = p[in.red], g = p[1], b = p[in.blue];
                if (in.Clear(p)) {
                    to[x] = 0;
                    tally.Clear(in, p);
                    continue;
                }
                if (!ordered) {
                    ++tally.uses[to[x] = nearest.Nearest(r, g, b)];
                    continue;
                }
                // A console colour stays itself: flat areas drawn in
                // console colours must not turn into a pattern.
                if (const int exact = nearest.Exact(r, g, b); exact >= 0) {
                    ++tally.uses[to[x] = std::uint8_t(exact)];
                    continue;
                }
                const float t = (float(kBayer[std::size_t(y & 7)][std::size_t(x & 7)]) + 0.5f) / 64.0f - 0.5f;
                const float shift = t * kOrderedSpread;
                ++tally.uses[to[x] = nearest.Nearest(Clamp(r + shift), Clamp(g + shift), Clamp(b + shift))];
            }
        }
    };
    Tally tally;
    const std::size_t pixels = std::size_t(in.width) * std::size_t(in.height);
    if (pixels < kSharedPixels) {
        rows(0, in.height, tally);
        return tally;
    }
    const std::size_t pieces = (std::size_t(in.height) + kRowsPerPiece - 1) / kRowsPerPiece;
    std::vector<Tally> tallies(pieces);
    helpers.Run(pieces, [&](std::size_t piece) {
        const int first = int(piece) * kRowsPerPiece;
        rows(first, std::min(in.height, first + kRowsPerPiece), tallies[piece]);
    });
    for (const Tally& t : tallies)
        tally.Add(t);
    return tally;
}

// Serpentine Floyd-Steinberg: each row is walked the other way from the
// last, so that the error does not drift to one side. Transparent pixels
// neither take nor pass on error. Each pixel waits for the error of the
// pixel before it and of the three above it, the last of which the row
// above reached last: the rows can only be walked one after another, on one
// thread, and the time a pixel takes is that of the chain from its error to
// the next pixel's. So the chain is kept short: whole numbers in 256ths of
// a step, the error passed along the row in registers, and each pixel of
// the row below written once, when its last share is known.
//
// Of the error a pixel leaves, 243/256 is passed on. Passing on all of it
// lets the error of a run of pixels far from any console colour grow into a
// speck much farther from the picture than either neighbour; a little less
// keeps each pixel nearer its own colour, and the mean colour of an area
// still follows the picture.
std::optional<Tally> Diffuse(const Picture& in, CDib& out, const CNearestColor& nearest, const CArrivingRows* arriving)
{
    constexpr int kAhead = 106, kBehind = 46, kBelow = 76, kDiagonal = 15;  // 7, 3, 5 and 1 sixteenths, less 5%
    constexpr int kOne = 256;
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    std::array<int, 256 * 3> palette{};
    for (std::size_t i = 0; i < 256; ++i) {
        palette[i * 3] = table[i].rgbRed * kOne, palette[i * 3 + 1] = table[i].rgbGreen * kOne;
        palette[i * 3 + 2] = table[i].rgbBlue * kOne;
    }
    const std::size_t w = std::size_t(in.width);
    const std::uint8_t* complete = nearest.Complete();
    // The error each pixel takes from the row above, a slot either side to spare.
    std::vector<int> above((w + 2) * 3, 0), below((w + 2) * 3, 0);
    Tally tally;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 * 256 ? 255 * 256 : v; };
    for (int y = 0; y < in.height; ++y) {
        if (arriving && !arriving->WaitFor(y))
            return std::nullopt;
        const bool rightward = (y % 2) == 0;
        const std::ptrdiff_t step = rightward ? 1 : -1;
        std::uint8_t* to = out.GetPixelAddress(0, y);
        const std::uint8_t* row = in.Pixel(0, y);
        // Three channels written out: the compiler keeps them in registers.
        int carriedR = 0, carriedG = 0, carriedB = 0;
        // The shares of the two pixels below, from this pixel on: the one
        // straight below, and the one below ahead.
        int straightR = 0, straightG = 0, straightB = 0, diagonalR = 0, diagonalG = 0, diagonalB = 0;
        std::ptrdiff_t x = rightward ? 0 : std::ptrdiff_t(w) - 1;
        for (std::size_t i = 0; i < w; ++i, x += step) {
            const std::uint8_t* p = row + x * 4;
            int errR = 0, errG = 0, errB = 0;
            if (in.Clear(p)) {
                to[x] = 0;
                tally.Clear(in, p);
            } else {
                const int* e = &above[std::size_t(x + 1) * 3];
                const int r = clamp(p[in.red] * kOne + e[0] + carriedR);
                const int g = clamp(p[1] * kOne + e[1] + carriedG);
                const int b = clamp(p[in.blue] * kOne + e[2] + carriedB);
                const int r8 = (r + kOne / 2) >> 8, g8 = (g + kOne / 2) >> 8, b8 = (b + kOne / 2) >> 8;
                const std::uint8_t q = complete ? nearest.NearestIn(complete, r8, g8, b8) : nearest.Nearest(r8, g8, b8);
                to[x] = q;
                ++tally.uses[q];
                const int* got = &palette[std::size_t(q) * 3];
                errR = r - got[0], errG = g - got[1], errB = b - got[2];
            }
            // Each share rounded down: a 256th of a step at most.
            carriedR = (errR * kAhead) >> 8, carriedG = (errG * kAhead) >> 8, carriedB = (errB * kAhead) >> 8;
            int* behind = &below[std::size_t(x + 1 - step) * 3];
            behind[0] = straightR + ((errR * kBehind) >> 8), behind[1] = straightG + ((errG * kBehind) >> 8);
            behind[2] = straightB + ((errB * kBehind) >> 8);
            straightR = diagonalR + ((errR * kBelow) >> 8), straightG = diagonalG + ((errG * kBelow) >> 8);
            straightB = diagonalB + ((errB * kBelow) >> 8);
            diagonalR = (errR * kDiagonal) >> 8, diagonalG = (errG * kDiagonal) >> 8, diagonalB = (errB * kDiagonal) >> 8;
        }
        // The last pixel's shares straight below and beyond the row's end.
        int* last = &below[std::size_t(x + 1 - step) * 3];
        last[0] = straightR, last[1] = straightG, last[2] = straightB;
        int* beyond = &below[std::size_t(x + 1) * 3];
        beyond[0] = diagonalR, beyond[1] = diagonalG, beyond[2] = diagonalB;
        std::swap(above, below);
    }
    return tally;
}

}  // namespace

std::optional<CPaletteConverter::Dither> CPaletteConverter::DitherFromName(std::string_view name)
{
    if (name == "diffusion")
        return Dither::Diffusion;
    if (name == "ordered")
        return Dither::Ordered;
    if (name == "none")
        return Dither::None;
    return std::nullopt;
}

struct CPaletteConverter::Table {
    std::mutex mutex;
    std::shared_ptr<const CNearestColor> nearest;
    std::future<void> filled;  // the fill Prepare started

    // Nothing when there is no memory for it.
    std::shared_ptr<const CNearestColor> Nearest(bool weighRgb)
    {
        if (!nearest) {
            try {
                nearest = std::make_shared<const CNearestColor>(weighRgb);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        return nearest;
    }
};

CPaletteConverter::CPaletteConverter(Dither dither) : CPaletteConverter(dither, CHelperThreads::Shared()) {}

CPaletteConverter::CPaletteConverter(Dither dither, CHelperThreads& helpers)
    : m_dither(dither), m_helpers(helpers), m_table(std::make_unique<Table>())
{
}

// Waits for the fill, which uses the table.
CPaletteConverter::~CPaletteConverter() = default;

void CPaletteConverter::Prepare() const
{
    std::lock_guard lock(m_table->mutex);
    if (m_table->filled.valid())
        return;
    const std::shared_ptr<const CNearestColor> nearest = m_table->Nearest(m_dither == Dither::Diffusion);
    if (!nearest)
        return;
    CHelperThreads& helpers = m_helpers;
    try {
        m_table->filled = std::async(std::launch::async, [nearest, &helpers] { nearest->Fill(helpers); });
    } catch (const std::system_error&) {
        // No thread to be had: each cell is searched when first met.
    }
}

std::optional<CPaletteConverter::Result> CPaletteConverter::Convert(const std::uint8_t* pixels, std::ptrdiff_t stride,
                                                                    int width, int height, CDib& out,
                                                                    Layout layout,
                                                                    const CArrivingRows* arriving) const
{
    out.Release();
    if (width <= 0 || height <= 0 || !out.CreateBlank(width, height))
        return std::nullopt;
    std::shared_ptr<const CNearestColor> table;
    {
        std::lock_guard lock(m_table->mutex);
        table = m_table->Nearest(m_dither == Dither::Diffusion);
    }
    if (!table) {
        out.Release();
        return std::nullopt;
    }
    const CNearestColor& nearest = *table;
    const bool rgba = layout == Layout::Rgba;
    const Picture in{pixels, stride, width, height, rgba ? 0 : 2, rgba ? 2 : 0};
    for (int y = 0; y < height; ++y)  // the row padding, as a file keeps it
        std::memset(out.GetPixelAddress(0, y) + width, 0, std::size_t(CDib::StrideFor(width) - width));
    std::optional<Tally> mapped;
    if (m_dither == Dither::Diffusion)
        mapped = Diffuse(in, out, nearest, arriving);
    else if (!arriving || arriving->WaitFor(height - 1))  // the pixels are shared out in any order
        mapped = MapEach(in, out, nearest, m_dither == Dither::Ordered, m_helpers);
    if (!mapped) {
        out.Release();
        return std::nullopt;
    }
    Tally& tally = *mapped;
    std::array<std::uint64_t, 256>& uses = tally.uses;
    const std::uint64_t clear = tally.clear;
    Result result;
    result.transparent = clear > 0;
    if (result.transparent) {
        std::array<bool, 256> unused{};
        bool anyUnused = false;
        for (std::size_t i = 0; i < 256; ++i)
            anyUnused |= (unused[i] = uses[i] == 0);
        if (!anyUnused) {
            // Every index is taken: free the least used one by giving its
            // pixels their next nearest colour.
            const auto least = std::size_t(std::min_element(uses.begin(), uses.end()) - uses.begin());
            std::array<bool, 256> others{};
            others.fill(true);
            others[least] = false;
            const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
            const std::uint8_t instead = nearest.Search(
                LabSpace().FromRgb(table[least].rgbRed, table[least].rgbGreen, table[least].rgbBlue), &others);
            for (int y = 0; y < height; ++y) {
                std::uint8_t* row = out.GetPixelAddress(0, y);
                for (int x = 0; x < width; ++x) {
                    if (row[x] == least && !in.Clear(in.Pixel(x, y)))
                        row[x] = instead;
                }
            }
            uses[instead] += uses[least];
            uses[least] = 0;
            unused[least] = true;
        }
        // The key looks like the mean of the transparent pixels where the
        // picture is drawn without transparency.
        const double n = double(clear);
        auto mean = [&](std::size_t c) { return int(std::lround(double(tally.clearSum[c]) / n)); };
        result.keyIndex = nearest.Search(LabSpace().FromRgb(mean(0), mean(1), mean(2)), &unused);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = out.GetPixelAddress(0, y);
            for (int x = 0; x < width; ++x) {
                if (in.Clear(in.Pixel(x, y)))
                    row[x] = result.keyIndex;
            }
        }
        // The console takes the top-left pixel's index as the key. An opaque
        // corner would make every pixel of its colour transparent; giving up
        // that one pixel instead keeps the rest of the picture as it is.
        std::uint8_t* corner = out.GetPixelAddress(0, 0);
        if (*corner != result.keyIndex) {
            --uses[*corner];
            *corner = result.keyIndex;
            result.cornerCleared = true;
        }
        uses[result.keyIndex] = 1;
    }
    result.colorsUsed = int(std::count_if(uses.begin(), uses.end(), [](std::uint64_t u) { return u > 0; }));
    return result;
}
