#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A file whose contents cannot be what the format says: an unknown record
// type, a string longer than its limit, an early end, an entry outside the
// file. It carries what was wrong and where, for the message shown.
class CFormatError : public std::runtime_error {
public:
    CFormatError(const std::string& what, std::uint64_t offset)
        : std::runtime_error(what + " at byte " + std::to_string(offset)), m_nOffset(offset)
    {
    }

    std::uint64_t Offset() const { return m_nOffset; }

protected:
    // For what is refused before it reaches a file: what says it all.
    CFormatError(const std::string& what, std::uint64_t offset, std::nullptr_t)
        : std::runtime_error(what), m_nOffset(offset)
    {
    }

private:
    std::uint64_t m_nOffset;
};
