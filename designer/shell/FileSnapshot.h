#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace designer {

// What a file looked like when the designer read or wrote it: its size,
// its time and a checksum of its first and last pages, enough to notice
// that another program wrote it since without reading it whole.
class CFileSnapshot {
public:
    // The file at path now; nothing when it cannot be read.
    static std::optional<CFileSnapshot> Take(const std::string& path);

    bool operator==(const CFileSnapshot&) const = default;

private:
    std::uint64_t m_nSize = 0;
    std::int64_t m_nTime = 0;  // nanoseconds of the last change
    std::uint64_t m_nChecksum = 0;
};

}  // namespace designer
