// Every variant of the picture loops that this processor can run gives
// exactly what the plain definition gives, at every length (vector tails
// included).

#include "ConsolePalette.h"
#include "PixelKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using pixels::Isa;

class PixelKernels : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override
    {
        m_previous = pixels::ActiveIsa();
        if (!pixels::SetIsa(GetParam()))
            GTEST_SKIP() << "this processor lacks the instruction set";
    }
    void TearDown() override { pixels::SetIsa(m_previous); }

    std::vector<std::uint8_t> Random(std::size_t n)
    {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v)
            b = std::uint8_t(m_random());
        return v;
    }

    std::mt19937 m_random{20261218};
    Isa m_previous = Isa::Portable;
};

const std::size_t kLengths[] = {0, 1, 15, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 1000, 4099};

TEST_P(PixelKernels, MapBytes)
{
    std::uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = std::uint8_t(m_random());
    for (const std::size_t n : kLengths) {
        std::vector<std::uint8_t> bytes = Random(n);
        bytes.push_back(0xA5);  // a guard byte past the end
        const std::vector<std::uint8_t> original = bytes;
        pixels::MapBytes(bytes.data(), n, map);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(bytes[i], map[original[i]]) << n << " at " << i;
        EXPECT_EQ(bytes[n], 0xA5) << n;
    }
}

TEST_P(PixelKernels, CopyTransparent)
{
    for (const std::size_t n : kLengths) {
        std::vector<std::uint8_t> src = Random(n);
        for (std::size_t i = 0; i < n; i += 3)
            src[i] = 7;  // plenty of transparent bytes
        std::vector<std::uint8_t> dst = Random(n + 1);
        const std::vector<std::uint8_t> before = dst;
        pixels::CopyTransparent(dst.data(), src.data(), n, 7);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst[i], src[i] == 7 ? before[i] : src[i]) << n << " at " << i;
        EXPECT_EQ(dst[n], before[n]) << n;
    }
}

TEST_P(PixelKernels, ExpandIndices)
{
    std::uint32_t table[256];
    for (auto& t : table)
        t = std::uint32_t(m_random());
    for (const std::size_t n : kLengths) {
        const std::vector<std::uint8_t> src = Random(n);
        std::vector<std::uint32_t> dst(n + 1, 0xDEADBEEF);
        pixels::ExpandIndices(dst.data(), src.data(), n, table);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst[i], table[src[i]]) << n << " at " << i;
        EXPECT_EQ(dst[n], 0xDEADBEEFu) << n;
    }
}

TEST_P(PixelKernels, NearestColorMatchesAFullSearch)
{
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    auto bruteForce = [&](int r, int g, int b) {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance)
                best = i, bestDistance = d;
        }
        return best;
    };
    for (int n = 0; n < 20000; ++n) {
        // Random colours, and greys (where ties between entries abound).
        const std::uint32_t v = m_random();
        const int r = n % 2 ? int(v & 0xFF) : int((v >> 24) & 0xFF);
        const int g = n % 2 ? int((v >> 8) & 0xFF) : r;
        const int b = n % 2 ? int((v >> 16) & 0xFF) : r;
        ASSERT_EQ(CConsolePalette::Console().GetNearestPaletteIndex(RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b))),
                  bruteForce(r, g, b))
            << r << "," << g << "," << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Isas, PixelKernels, ::testing::Values(Isa::Portable, Isa::Avx2, Isa::Avx512),
                         [](const auto& info) {
                             return info.param == Isa::Portable ? "Portable" : info.param == Isa::Avx2 ? "Avx2" : "Avx512";
                         });

}  // namespace
