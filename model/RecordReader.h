#pragma once

#include "ByteOrder.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"
#include "RecordField.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the fields of a document held whole in memory. Every read checks
// that its bytes exist, and every string its limit, before anything is
// taken from the count: a damaged file raises CFormatError, never reads
// past the end or allocates from a size it merely claims. Each string is
// held to its field's limit (see RecordField.h), the one writers keep to.
class CRecordReader {
public:
    explicit CRecordReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::int32_t Int32() { return std::int32_t(LoadLe32(Take(4))); }
    std::int16_t Int16() { return std::int16_t(LoadLe16(Take(2))); }
    bool Bool32() { return Int32() != 0; }
    COLORREF Color() { return COLORREF(Int32()); }
    RECT Rect();
    LOGFONT LogFont();
    // A counted string of field: byte count, then the bytes.
    std::string String(RecordField field);
    // count bytes of field whose length was read separately.
    std::string Text(std::int32_t count, RecordField field);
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
    // count bytes from the offset at, once count is within field's limit.
    std::string Counted(std::int32_t count, RecordField field, std::uint64_t at);

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_nOffset = 0;
};
