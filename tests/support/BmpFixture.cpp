/*
 * Writes bitmap files byte by byte in little-endian order, and makes pictures and palettes to put
 * in them. Build lays down header, palette, gap and pixels in file order and fills in the 14-byte
 * file header last, since its size and offset depend on the rest. Fields are written as given and
 * not checked against each other, so a test can make a file whose parts disagree. Indexed8 only
 * prepares a fixture; the caller may still change it before Build.
 */
#include "tests/support/BmpFixture.h"

#include "platform/core/ByteOrder.h"
#include "imaging/ConsolePalette.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> BmpFixture::Build() const
{
    std::vector<std::uint8_t> out;
    out.resize(14);  // file header, filled in at the end
    Put32(out, headerSize);
    // The 12-byte header has 16-bit sizes and palette entries of three bytes; the other form has
    // 32-bit sizes and entries of four.
    if (headerSize == 12) {
        Put16(out, std::uint16_t(width));
        Put16(out, std::uint16_t(height));
        Put16(out, planes);
        Put16(out, bitCount);
        for (const RGBQUAD& c : palette) {
            out.push_back(c.rgbBlue);
            out.push_back(c.rgbGreen);
            out.push_back(c.rgbRed);
        }
    } else {
        // At least 40 header bytes are written even when headerSize claims fewer: with 20, the
        // palette still starts at byte 54.
        Put32(out, std::uint32_t(width));
        Put32(out, std::uint32_t(height));
        Put16(out, planes);
        Put16(out, bitCount);
        Put32(out, compression);
        Put32(out, std::uint32_t(bits.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, colorsUsed);
        Put32(out, 0);
        // Newer headers: the extra fields are zeros.
        while (out.size() < 14 + std::size_t(headerSize < 40 ? 40 : headerSize))
            out.push_back(0);
        for (const RGBQUAD& c : palette) {
            out.push_back(c.rgbBlue);
            out.push_back(c.rgbGreen);
            out.push_back(c.rgbRed);
            out.push_back(c.rgbReserved);
        }
    }
    out.insert(out.end(), gapBeforeBits, 0xAB);
    // Taken before the pixels are added: a 40-byte header, 256 palette entries and no gap give 14
    // + 40 + 1024 = 1078.
    const std::uint32_t realOffset = std::uint32_t(out.size());
    out.insert(out.end(), bits.begin(), bits.end());

    StoreLe16(out.data(), type);
    StoreLe32(out.data() + 2, fileSize.value_or(std::uint32_t(out.size())));
    StoreLe32(out.data() + 10, bitsOffset.value_or(realOffset));
    return out;
}

BmpFixture BmpFixture::Indexed8(int width, int height, std::vector<RGBQUAD> palette,
                                const std::function<std::uint8_t(int x, int y)>& pixel)
{
    BmpFixture f;
    f.width = width;
    f.height = height;
    f.palette = std::move(palette);
    // Rounds up to a multiple of 4: a width of 5 gives 8, a width of 4 stays 4.
    const int stride = (width + 3) & ~3;
    f.bits.assign(std::size_t(stride) * std::size_t(height), 0);
    // Rows are stored from the bottom up: at height 3, y = 0 goes to stored row 2. The padding
    // keeps the zeros from assign.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.bits[std::size_t(height - 1 - y) * stride + x] = pixel(x, y);
    return f;
}

std::vector<RGBQUAD> GreyPalette(int entries)
{
    std::vector<RGBQUAD> p;
    for (int i = 0; i < entries; ++i)
        p.push_back(RGBQUAD{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    return p;
}

std::vector<RGBQUAD> ConsolePaletteEntries()
{
    const RGBQUAD* t = CConsolePalette::Console().GetColorTable();
    return std::vector<RGBQUAD>(t, t + 256);
}
