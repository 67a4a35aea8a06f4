#include "PaletteConverter.h"

#include "ConsolePalette.h"
#include "Dib.h"
#include "HelperThreads.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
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

// The nearest console colour of any colour. The answers are remembered
// per cell of 4 x 4 x 4 colours (the colour at the cell's middle stands for
// it): the palette's colours lie 51 steps apart or more except for a few
// dark greys, each in a cell of its own, so a cell's answer is a colour's
// own all but at the edges between two console colours, where both are
// near alike. A console colour itself is always its own index. Cells are
// found on first use; the helper threads fill them together, each slot
// written whole, with the same value by whoever finds it first.
class CNearestColor {
public:
    static constexpr int kCellBits = 6;
    static constexpr std::size_t kCells = std::size_t(1) << (3 * kCellBits);

    CNearestColor() : m_cache(static_cast<std::uint16_t*>(std::calloc(kCells, sizeof(std::uint16_t))))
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

    bool IsReady() const { return m_cache != nullptr; }

    std::uint8_t Nearest(int r, int g, int b)
    {
        const std::size_t cell = Cell(r, g, b);
        if (m_holdsConsoleColor[cell]) {
            if (const int exact = Exact(r, g, b); exact >= 0)
                return std::uint8_t(exact);
        }
        std::atomic_ref<std::uint16_t> slot(m_cache.get()[cell]);
        const std::uint16_t known = slot.load(std::memory_order_relaxed);
        if (known)
            return std::uint8_t(known - 1);
        constexpr int shift = 8 - kCellBits, low = (1 << shift) - 1, middle = 1 << (shift - 1);
        const std::uint8_t found =
            Search(LabSpace().FromRgb((r & ~low) + middle, (g & ~low) + middle, (b & ~low) + middle), nullptr);
        slot.store(std::uint16_t(found + 1), std::memory_order_relaxed);
        return found;
    }

    // The nearest among the entries that allowed (when given) lets through.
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
    struct Free {
        void operator()(std::uint16_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint16_t, Free> m_cache;  // per cell: nearest index + 1; 0 not yet known
    std::array<bool, kCells> m_holdsConsoleColor{};
    std::array<Lab, 256> m_lab{};
    std::array<Lab, 256> m_sorted{};
    std::array<std::uint8_t, 256> m_sortedIndex{};
    std::array<std::uint32_t, 256> m_exact{};  // RRGGBB << 8 | index, sorted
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
    const std::uint8_t* rgba;
    std::ptrdiff_t stride;
    int width, height;
    const std::uint8_t* Pixel(int x, int y) const { return rgba + y * stride + std::ptrdiff_t(x) * 4; }
};

// Every pixel on its own: the rows are shared with the helpers.
void MapEach(const Picture& in, CDib& out, CNearestColor& nearest, bool ordered)
{
    auto rows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            std::uint8_t* to = out.GetPixelAddress(0, y);
            for (int x = 0; x < in.width; ++x) {
                const std::uint8_t* p = in.Pixel(x, y);
                if (!ordered) {
                    to[x] = nearest.Nearest(p[0], p[1], p[2]);
                    continue;
                }
                // A console colour stays itself: flat areas drawn in
                // console colours must not turn into a pattern.
                if (const int exact = nearest.Exact(p[0], p[1], p[2]); exact >= 0) {
                    to[x] = std::uint8_t(exact);
                    continue;
                }
                const float t = (float(kBayer[std::size_t(y & 7)][std::size_t(x & 7)]) + 0.5f) / 64.0f - 0.5f;
                const float shift = t * kOrderedSpread;
                to[x] = nearest.Nearest(Clamp(p[0] + shift), Clamp(p[1] + shift), Clamp(p[2] + shift));
            }
        }
    };
    const std::size_t pixels = std::size_t(in.width) * std::size_t(in.height);
    if (pixels < kSharedPixels) {
        rows(0, in.height);
        return;
    }
    const std::size_t pieces = (std::size_t(in.height) + kRowsPerPiece - 1) / kRowsPerPiece;
    CHelperThreads::Shared().Run(pieces, [&](std::size_t piece) {
        const int first = int(piece) * kRowsPerPiece;
        rows(first, std::min(in.height, first + kRowsPerPiece));
    });
}

// Serpentine Floyd-Steinberg: each row is walked the other way from the
// last, so that the error does not drift to one side. Transparent pixels
// neither take nor pass on error.
void Diffuse(const Picture& in, CDib& out, CNearestColor& nearest)
{
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    const std::size_t w = std::size_t(in.width);
    std::vector<float> current((w + 2) * 3, 0.0f), next((w + 2) * 3, 0.0f);
    for (int y = 0; y < in.height; ++y) {
        const bool rightward = (y % 2) == 0;
        const int step = rightward ? 1 : -1;
        std::uint8_t* to = out.GetPixelAddress(0, y);
        std::fill(next.begin(), next.end(), 0.0f);
        for (int i = 0; i < in.width; ++i) {
            const int x = rightward ? i : in.width - 1 - i;
            const std::uint8_t* p = in.Pixel(x, y);
            if (p[3] < kHalfOpaque) {
                to[x] = 0;
                continue;
            }
            float* e = &current[(std::size_t(x) + 1) * 3];
            float v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(float(p[c]) + e[c], 0.0f, 255.0f);
            const std::uint8_t q = nearest.Nearest(Clamp(v[0]), Clamp(v[1]), Clamp(v[2]));
            to[x] = q;
            const float got[3] = {float(table[q].rgbRed), float(table[q].rgbGreen), float(table[q].rgbBlue)};
            float* ahead = &current[std::size_t(x + 1 + step) * 3];
            float* below = &next[(std::size_t(x) + 1) * 3];
            float* belowBehind = &next[std::size_t(x + 1 - step) * 3];
            float* belowAhead = &next[std::size_t(x + 1 + step) * 3];
            for (int c = 0; c < 3; ++c) {
                const float err = v[c] - got[c];
                ahead[c] += err * (7.0f / 16.0f);
                belowBehind[c] += err * (3.0f / 16.0f);
                below[c] += err * (5.0f / 16.0f);
                belowAhead[c] += err * (1.0f / 16.0f);
            }
        }
        std::swap(current, next);
    }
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

std::optional<CPaletteConverter::Result> CPaletteConverter::Convert(const std::uint8_t* rgba, std::ptrdiff_t stride,
                                                                    int width, int height, CDib& out) const
{
    out.Release();
    if (width <= 0 || height <= 0 || !out.CreateBlank(width, height))
        return std::nullopt;
    // A quarter of a megabyte of cells: not on the stack.
    const auto held = std::make_unique<CNearestColor>();
    CNearestColor& nearest = *held;
    if (!nearest.IsReady()) {
        out.Release();
        return std::nullopt;
    }
    const Picture in{rgba, stride, width, height};
    for (int y = 0; y < height; ++y)  // the row padding, as a file keeps it
        std::memset(out.GetPixelAddress(0, y) + width, 0, std::size_t(CDib::StrideFor(width) - width));
    if (m_dither == Dither::Diffusion)
        Diffuse(in, out, nearest);  // each pixel waits for its neighbours' error: one thread
    else
        MapEach(in, out, nearest, m_dither == Dither::Ordered);

    // Which indices the opaque pixels use, and the mean colour of the
    // transparent ones (what the key should look like where the picture is
    // drawn without transparency).
    std::array<std::uint64_t, 256> uses{};
    double sum[3] = {0, 0, 0};
    std::uint64_t clear = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = out.GetPixelAddress(0, y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = in.Pixel(x, y);
            if (p[3] < kHalfOpaque) {
                ++clear;
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
            } else {
                ++uses[row[x]];
            }
        }
    }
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
                    if (row[x] == least && in.Pixel(x, y)[3] >= kHalfOpaque)
                        row[x] = instead;
                }
            }
            uses[instead] += uses[least];
            uses[least] = 0;
            unused[least] = true;
        }
        const double n = double(clear);
        result.keyIndex = nearest.Search(
            LabSpace().FromRgb(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)), int(std::lround(sum[2] / n))),
            &unused);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = out.GetPixelAddress(0, y);
            for (int x = 0; x < width; ++x) {
                if (in.Pixel(x, y)[3] < kHalfOpaque)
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
