#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class CArrivingRows;
class CDib;
class CHelperThreads;

// Turns a picture of any colours (32-bit RGBA) into an 8-bit picture in
// console-palette indices, as the console draws it. Colours are matched by
// their distance in CIELAB, which follows what the eye sees far better than
// the distance of red, green and blue. Pixels less than half opaque become
// transparent in the console's way: they take a key index that no opaque
// pixel uses, and the top-left pixel carries that key.
//
// The nearest colour of every colour is looked up in a table that the
// converter fills once, with the helper threads, and keeps: one converter
// kept for many pictures searches once. The picture it makes does not
// depend on how many helpers there are.
class CPaletteConverter {
public:
    enum class Dither {
        Diffusion,  // serpentine Floyd-Steinberg error diffusion
        Ordered,    // an 8x8 Bayer threshold pattern
        None,       // every pixel its nearest colour
    };

    // The order of a pixel's four bytes.
    enum class Layout {
        Rgba,
        Bgra,  // as QImage::Format_ARGB32 and Format_RGB32 keep them on a little-endian machine
    };

    struct Result {
        int colorsUsed = 0;          // distinct indices in the picture
        bool transparent = false;    // some pixels are less than half opaque
        std::uint8_t keyIndex = 0;   // the transparent index (the top-left pixel's) when transparent
        bool cornerCleared = false;  // the top-left pixel was opaque and was given the key
    };

    explicit CPaletteConverter(Dither dither = Dither::Diffusion);
    CPaletteConverter(Dither dither, CHelperThreads& helpers);
    ~CPaletteConverter();
    CPaletteConverter(const CPaletteConverter&) = delete;
    CPaletteConverter& operator=(const CPaletteConverter&) = delete;

    // Starts filling the table on a thread of its own, so that it is done
    // while the picture is still being read. Convert waits for it.
    void Prepare() const;

    // pixels holds height rows of width pixels, top row first, stride bytes
    // apart, each pixel four bytes in the order layout tells. out gets the
    // converted picture. Nothing when the size is not positive or the
    // picture cannot be allocated (out is then empty). With arriving, the
    // rows are still being read: each is worked on once it is there, and
    // nothing comes out when the picture fails.
    std::optional<Result> Convert(const std::uint8_t* pixels, std::ptrdiff_t stride, int width, int height,
                                  CDib& out, Layout layout = Layout::Rgba,
                                  const CArrivingRows* arriving = nullptr) const;

    // "diffusion", "ordered" or "none".
    static std::optional<Dither> DitherFromName(std::string_view name);

private:
    struct Table;
    Dither m_dither;
    CHelperThreads& m_helpers;
    std::unique_ptr<Table> m_table;
};
