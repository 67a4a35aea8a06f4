#include "RecordReader.h"

#include "ByteOrder.h"
#include "FormatError.h"

#include <cstring>

void CRecordReader::ThrowEarlyEnd() const
{
    throw CFormatError("the file ends early", m_nOffset);
}

LOGFONT CRecordReader::LogFont()
{
    LOGFONT f;
    std::memcpy(&f, Take(LOGFONT::kSize), LOGFONT::kSize);
    return f;
}

void CRecordReader::ThrowOutsideLimit(RecordField field, std::int32_t count, std::uint64_t at)
{
    throw CFormatError(FieldLengthText(field, count), at);
}
