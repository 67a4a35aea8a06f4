#pragma once

#include <cstdint>

// Bitmap file structures, little-endian as stored. Fields are read and
// written one by one (see imaging's reader), never by casting raw bytes.

constexpr std::uint16_t kBitmapFileType = 0x4D42;  // "BM"
constexpr std::uint32_t BI_RGB = 0;

struct BITMAPFILEHEADER {
    std::uint16_t bfType = 0;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;
    static constexpr int kSize = 14;
};

struct BITMAPINFOHEADER {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
    static constexpr int kSize = 40;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "held in a bitmap block as is");

// The 12-byte header of OS/2 bitmaps.
struct BITMAPCOREHEADER {
    std::uint32_t bcSize = 0;
    std::uint16_t bcWidth = 0;
    std::uint16_t bcHeight = 0;
    std::uint16_t bcPlanes = 0;
    std::uint16_t bcBitCount = 0;
    static constexpr int kSize = 12;
};
