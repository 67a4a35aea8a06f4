#pragma once

#include "Color.h"
#include "Font.h"
#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// Collects the fields of a document in memory, so that saving is one
// write of the finished bytes.
class CRecordWriter {
public:
    void Int32(std::int32_t v);
    void Int16(std::int16_t v);
    void Bool32(bool v) { Int32(v ? 1 : 0); }
    void Color(COLORREF c) { Int32(std::int32_t(c)); }
    void Rect(const RECT& r);
    void LogFont(const LOGFONT& f);
    // A counted string: byte count, then the bytes.
    void String(const std::string& s);
    void Bytes(const void* data, std::size_t count);

    const std::vector<std::uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};
