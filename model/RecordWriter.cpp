#include "RecordWriter.h"

#include "RecordTooLong.h"

void CRecordWriter::Rect(const RECT& r)
{
    std::uint8_t* p = Append(16);
    StoreLe32(p, std::uint32_t(r.left));
    StoreLe32(p + 4, std::uint32_t(r.top));
    StoreLe32(p + 8, std::uint32_t(r.right));
    StoreLe32(p + 12, std::uint32_t(r.bottom));
}

void CRecordWriter::Grow(std::size_t count)
{
    m_bytes.resize(std::max(2 * m_bytes.size(), m_nSize + count + 4096));
}

std::vector<std::uint8_t> CRecordWriter::Release()
{
    m_bytes.resize(m_nSize);
    m_nSize = 0;
    return std::move(m_bytes);
}

void CRecordWriter::ThrowTooLong(RecordField field, std::size_t length) const
{
    throw CRecordTooLong(field, length, m_nSize);
}
