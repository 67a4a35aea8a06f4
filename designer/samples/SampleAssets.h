#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Files for the sample console, made from nothing but code so that the
// sample is reproducible: 8-bit bitmaps in console colours and short tones.
class CSampleAssets {
public:
    // An 8-bit bitmap whose pixel (x, y), y from the top, is index(x, y).
    static void WriteBitmap(const std::string& path, int width, int height,
                            const std::function<std::uint8_t(int x, int y)>& index);
    // A mono 8-bit PCM tone of frequency hertz lasting milliseconds.
    static void WriteTone(const std::string& path, double hertz, int milliseconds);
};
