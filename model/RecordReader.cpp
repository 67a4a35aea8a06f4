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

std::string CRecordReader::String(RecordField field)
{
    const std::uint64_t at = m_nOffset;
    return Counted(Int32(), field, at);
}

std::string CRecordReader::Text(std::int32_t count, RecordField field)
{
    return Counted(count, field, m_nOffset - 4);
}

std::string CRecordReader::Counted(std::int32_t count, RecordField field, std::uint64_t at)
{
    if (count < 0 || count > FieldLimit(field))
        throw CFormatError(FieldLengthText(field, count), at);
    const auto* p = Take(std::size_t(count));
    return std::string(reinterpret_cast<const char*>(p), std::size_t(count));
}
