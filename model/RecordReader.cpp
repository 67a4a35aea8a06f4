#include "RecordReader.h"

#include "ByteOrder.h"
#include "FormatError.h"

#include <cstring>

void CRecordReader::ThrowEarlyEnd() const
{
    throw CFormatError("the file ends early", m_nOffset);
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
