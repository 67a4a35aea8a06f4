#include "RecordTooLong.h"

#include <string>

CRecordTooLong::CRecordTooLong(RecordField field, std::size_t length, std::uint64_t offset)
    : CFormatError({FailureKind::FieldTooLong,
                    {std::string(), FieldName(field), std::to_string(length), std::to_string(FieldLimit(field))}},
                   FieldLengthText(field, std::int64_t(length)), offset),
      m_field(field),
      m_nLength(length)
{
}
