#include "RecordReader.h"

#include "ByteOrder.h"
#include "FormatError.h"

#include <cstring>

const std::uint8_t* CRecordReader::Take(std::size_t count)
{
    if (count > Remaining())
        throw CFormatError("the file ends early", m_nOffset);
    const std::uint8_t* p = m_bytes.data() + m_nOffset;
    m_nOffset += count;
    return p;
}

std::int32_t CRecordReader::Int32()
{
    return std::int32_t(LoadLe32(Take(4)));
}

std::int16_t CRecordReader::Int16()
{
    return std::int16_t(LoadLe16(Take(2)));
}

RECT CRecordReader::Rect()
{
    RECT r;
    r.left = Int32();
    r.top = Int32();
    r.right = Int32();
    r.bottom = Int32();
    return r;
}

LOGFONT CRecordReader::LogFont()
{
    LOGFONT f;
    std::memcpy(&f, Take(LOGFONT::kSize), LOGFONT::kSize);
    return f;
}

std::string CRecordReader::String(std::int32_t limit)
{
    const std::uint64_t at = m_nOffset;
    const std::int32_t count = Int32();
    if (count < 0 || count > limit)
        throw CFormatError("a string of " + std::to_string(count) + " bytes (at most " + std::to_string(limit) +
                               " allowed)",
                           at);
    const auto* p = Take(std::size_t(count));
    return std::string(reinterpret_cast<const char*>(p), std::size_t(count));
}

std::string CRecordReader::Text(std::int32_t count, std::int32_t limit)
{
    if (count < 0 || count > limit)
        throw CFormatError("a text of " + std::to_string(count) + " bytes (at most " + std::to_string(limit) +
                               " allowed)",
                           m_nOffset - 4);
    const auto* p = Take(std::size_t(count));
    return std::string(reinterpret_cast<const char*>(p), std::size_t(count));
}
