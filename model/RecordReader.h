#pragma once

#include "ByteOrder.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the fields of a document held whole in memory. Every read checks
// that its bytes exist, and every string its limit, before anything is
// taken from the count: a damaged file raises CFormatError, never reads
// past the end or allocates from a size it merely claims.
class CRecordReader {
public:
    static constexpr std::int32_t kNameLimit = 255;
    static constexpr std::int32_t kTextLimit = 2047;

    explicit CRecordReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::int32_t Int32() { return std::int32_t(LoadLe32(Take(4))); }
    std::int16_t Int16() { return std::int16_t(LoadLe16(Take(2))); }
    bool Bool32() { return Int32() != 0; }
    COLORREF Color() { return COLORREF(Int32()); }
    RECT Rect();
    LOGFONT LogFont();
    // A counted string: byte count, then the bytes.
    std::string String(std::int32_t limit = kNameLimit);
    // count bytes of text whose length was read separately.
    std::string Text(std::int32_t count, std::int32_t limit);
    // The next count bytes.
    const std::uint8_t* Take(std::size_t count)
    {
        if (count > Remaining())
            ThrowEarlyEnd();
        const std::uint8_t* p = m_bytes.data() + m_nOffset;
        m_nOffset += count;
        return p;
    }

    std::uint64_t Offset() const { return m_nOffset; }
    std::uint64_t Remaining() const { return m_bytes.size() - m_nOffset; }

private:
    [[noreturn]] void ThrowEarlyEnd() const;

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_nOffset = 0;
};
