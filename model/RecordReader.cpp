#include "model/RecordReader.h"

#include "platform/core/ByteOrder.h"
#include "model/FormatError.h"
#include "model/ProjectPaths.h"

void CRecordReader::ThrowEarlyEnd() const
{
    throw CFormatError("the file ends early", Offset());
}

void CRecordReader::Assign(std::string& out, const char* bytes, std::size_t count)
{
    out.assign(bytes, count);
}

void CRecordReader::Assign(PooledString& out, const char* bytes, std::size_t count)
{
    // A string with no room for the bytes (as a new object's has not) gets
    // one made to their length, moved in: assigning would take the
    // string's general replacing path, which costs a pooled string more
    // than making one.
    if (count > out.capacity())
        out = PooledString(bytes, count);
    else
        out.assign(bytes, count);
}

void CRecordReader::ThrowOutsideLimit(RecordField field, std::int32_t count, std::uint64_t at)
{
    throw CFormatError(FieldLengthText(field, count), at);
}

void CRecordReader::Expand(std::string& text) const
{
    text = m_pPaths->Expand(text);
}
