#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Builds bitmap files in memory for tests and fuzz seeds. The defaults give
// a valid 8-bit, uncompressed, bottom-up file; each field can be bent to
// make the damaged or unsupported variants.
struct BmpFixture {
    std::uint16_t type = 0x4D42;
    std::uint32_t headerSize = 40;  // 40, 12 (OS/2), or anything else
    std::int32_t width = 4;
    std::int32_t height = 3;  // negative: rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<RGBQUAD> palette;  // entries written after the header
    std::vector<std::uint8_t> bits;  // the pixel bytes exactly as stored
    std::uint32_t gapBeforeBits = 0;  // unused bytes between palette and bits
    std::optional<std::uint32_t> fileSize;  // default: the real size
    std::optional<std::uint32_t> bitsOffset;  // default: where the bits are

    std::vector<std::uint8_t> Build() const;

    // An 8-bit picture of width x height with the given palette, where
    // pixel(x, y) (y from the top) gives each index; rows are padded to 4.
    static BmpFixture Indexed8(int width, int height, std::vector<RGBQUAD> palette,
                               const std::function<std::uint8_t(int x, int y)>& pixel);
};

// Palettes for fixtures.
std::vector<RGBQUAD> GreyPalette(int entries = 256);
std::vector<RGBQUAD> ConsolePaletteEntries();
