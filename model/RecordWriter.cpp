#include "RecordWriter.h"

#include "RecordTooLong.h"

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
