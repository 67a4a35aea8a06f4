#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDib;

// Writes a CDib as the 8-bit uncompressed bitmap file the reader takes:
// the file header, then the image's block as it is held (header, colour
// table, bottom-up padded rows).
class CBitmapWriter {
public:
    static std::vector<std::uint8_t> FileBytes(const CDib& dib);
    // Creates path, which must not exist yet; a system error (an existing
    // file included) raises CFileException and leaves no file behind.
    static void WriteNew(const CDib& dib, const std::string& path);
    // Creates or replaces path.
    static void Write(const CDib& dib, const std::string& path);
};
