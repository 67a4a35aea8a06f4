#pragma once

#include <cstdint>
#include <string>

// The header of one resource in an archive, and where it was found.
struct ArchiveEntry {
    enum Type : std::int32_t { kBitmap = 0, kWave = 1 };

    std::int32_t type = 0;
    std::int32_t dataOffset = 0;  // absolute; the header's offset + 268
    std::int32_t dataLength = 0;
    std::string name;
    std::uint64_t headerOffset = 0;

    static constexpr int kHeaderSize = 268;
    static constexpr int kNameSize = 256;
};
