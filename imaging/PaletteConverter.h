#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

class CDib;

// Turns a picture of any colours (32-bit RGBA) into an 8-bit picture in
// console-palette indices, as the console draws it. Colours are matched by
// their distance in CIELAB, which follows what the eye sees far better than
// the distance of red, green and blue. Pixels less than half opaque become
// transparent in the console's way: they take a key index that no opaque
// pixel uses, and the top-left pixel carries that key.
class CPaletteConverter {
public:
    enum class Dither {
        Diffusion,  // serpentine Floyd-Steinberg error diffusion
        Ordered,    // an 8x8 Bayer threshold pattern
        None,       // every pixel its nearest colour
    };

    struct Result {
        int colorsUsed = 0;          // distinct indices in the picture
        bool transparent = false;    // some pixels are less than half opaque
        std::uint8_t keyIndex = 0;   // the transparent index (the top-left pixel's) when transparent
        bool cornerCleared = false;  // the top-left pixel was opaque and was given the key
    };

    explicit CPaletteConverter(Dither dither = Dither::Diffusion) : m_dither(dither) {}

    // rgba holds height rows of width pixels, top row first, stride bytes
    // apart; each pixel is the bytes red, green, blue, alpha. out gets the
    // converted picture. Nothing when the size is not positive or the
    // picture cannot be allocated (out is then empty).
    std::optional<Result> Convert(const std::uint8_t* rgba, std::ptrdiff_t stride, int width, int height,
                                  CDib& out) const;

    // "diffusion", "ordered" or "none".
    static std::optional<Dither> DitherFromName(std::string_view name);

private:
    Dither m_dither;
};
