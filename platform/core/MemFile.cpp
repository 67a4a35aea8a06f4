#include "platform/core/MemFile.h"

#include "platform/core/FileException.h"

#include <algorithm>
#include <cstring>

CMemFile::CMemFile(std::string name) : m_strName(std::move(name)) {}

CMemFile::CMemFile(const void* data, std::size_t size, std::string name)
    : m_bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size),
      m_strName(std::move(name))
{
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    if (m_nPosition >= m_bytes.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, m_bytes.size() - m_nPosition);
    if (n == 0)
        return 0;  // buffer may be null for an empty read
    std::memcpy(buffer, m_bytes.data() + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    const std::uint64_t end = m_nPosition + count;
    if (end > m_bytes.size())
        m_bytes.resize(end);
    if (count > 0)
        std::memcpy(m_bytes.data() + m_nPosition, buffer, count);
    m_nPosition = end;
}

void CMemFile::WritePieces(std::span<const std::span<const std::uint8_t>> pieces)
{
    for (const std::span<const std::uint8_t> piece : pieces)
        Write(piece.data(), piece.size());
}

std::uint64_t CMemFile::Seek(std::int64_t offset, SeekFrom from)
{
    const std::int64_t base = from == SeekFrom::Begin ? 0
                            : from == SeekFrom::Current ? std::int64_t(m_nPosition)
                                                        : std::int64_t(m_bytes.size());
    if (offset < 0 && -offset > base)
        throw CFileException(m_strName, "seek before the start of the file");
    m_nPosition = std::uint64_t(base + offset);
    return m_nPosition;
}
