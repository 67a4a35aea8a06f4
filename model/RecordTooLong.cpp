#include "RecordTooLong.h"

CRecordTooLong::CRecordTooLong(RecordField field, std::size_t length, std::uint64_t offset)
    : CFormatError(FieldLengthText(field, std::int64_t(length)), offset, nullptr), m_field(field), m_nLength(length)
{
}

std::string CRecordTooLong::Describe() const
{
    return std::string(FieldName(m_field)) + ": " + std::to_string(m_nLength) + " bytes, at most " +
           std::to_string(Limit());
}
