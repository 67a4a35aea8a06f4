/*
 * Builds whole bitmap and WAV files in a byte vector and writes them out in one go. The headers
 * are put together field by field in little-endian order, so the layout does not depend on struct
 * packing, and the sizes in them are worked out before the data is appended.
 */
#include "designer/samples/SampleAssets.h"

#include "platform/core/ByteOrder.h"
#include "imaging/ConsolePalette.h"
#include "platform/core/File.h"

#include <cmath>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    // The address is taken after resize, which may move the bytes.
    out.resize(out.size() + 2);
    StoreLe16(out.data() + out.size() - 2, v);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.resize(out.size() + 4);
    StoreLe32(out.data() + out.size() - 4, v);
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    CFile file(path, CFile::Mode::CreateReplace);
    file.Write(bytes.data(), bytes.size());
    file.Close();
}

}  // namespace

void CSampleAssets::WriteBitmap(const std::string& path, int width, int height,
                                const std::function<std::uint8_t(int, int)>& index)
{
    // Bitmap rows are padded to a multiple of four bytes: width 61 gives 64, width 160 stays 160.
    const int stride = (width + 3) & ~3;
    // File header, info header and 256 palette entries of four bytes: 1078.
    const std::uint32_t bitsOffset = 14 + 40 + 1024;
    std::vector<std::uint8_t> out;
    Put16(out, 0x4D42);
    Put32(out, bitsOffset + std::uint32_t(stride * height));
    Put32(out, 0);
    Put32(out, bitsOffset);
    for (std::uint32_t v : {40u, std::uint32_t(width), std::uint32_t(height)})
        Put32(out, v);
    Put16(out, 1);
    Put16(out, 8);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    for (int i = 0; i < 256; ++i)
        out.insert(out.end(), {table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, 0});
    for (int row = height - 1; row >= 0; --row) {  // bottom row first
        for (int x = 0; x < stride; ++x)
            out.push_back(x < width ? index(x, row) : 0);
    }
    Save(path, out);
}

void CSampleAssets::WriteTone(const std::string& path, double hertz, int milliseconds)
{
    const int rate = 22050;
    // 300 ms gives 6615 samples. The product is an int, so durations must stay below about 97
    // seconds.
    const int samples = rate * milliseconds / 1000;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 header bytes that follow this field, plus one byte per sample.
    Put32(out, std::uint32_t(36 + samples));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate);
    Put16(out, 1);
    Put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, std::uint32_t(samples));
    for (int i = 0; i < samples; ++i) {
        const double fade = 1.0 - double(i) / samples;  // a short fall, no click at the end
        // Unsigned 8-bit samples rest at 128; a swing of 90 keeps them within 38 to 218.
        out.push_back(std::uint8_t(128 + 90 * fade * std::sin(2 * M_PI * hertz * i / rate)));
    }
    Save(path, out);
}
