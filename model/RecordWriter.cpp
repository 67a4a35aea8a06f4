#include "model/RecordWriter.h"

#include "model/ProjectPaths.h"
#include "model/RecordTooLong.h"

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

void CRecordWriter::StoredPath(RecordField field, std::string_view path)
{
    // The limit holds for what is stored: a long path within the project
    // may be stored short.
    const std::string stored = m_pPaths->Store(std::string(path));
    if (stored.size() > std::size_t(FieldLimit(field)))
        ThrowTooLong(field, stored.size());
    Int32(std::int32_t(stored.size()));
    Bytes(stored.data(), stored.size());
}
