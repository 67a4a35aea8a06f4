#include "RecordWriter.h"

#include "ByteOrder.h"

void CRecordWriter::Int32(std::int32_t v)
{
    std::uint8_t b[4];
    StoreLe32(b, std::uint32_t(v));
    Bytes(b, 4);
}

void CRecordWriter::Int16(std::int16_t v)
{
    std::uint8_t b[2];
    StoreLe16(b, std::uint16_t(v));
    Bytes(b, 2);
}

void CRecordWriter::Rect(const RECT& r)
{
    Int32(r.left);
    Int32(r.top);
    Int32(r.right);
    Int32(r.bottom);
}

void CRecordWriter::LogFont(const LOGFONT& f)
{
    Bytes(&f, LOGFONT::kSize);
}

void CRecordWriter::String(const std::string& s)
{
    Int32(std::int32_t(s.size()));
    Bytes(s.data(), s.size());
}

void CRecordWriter::Bytes(const void* data, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + count);
}
