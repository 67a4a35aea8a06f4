/*
 * Builds the error for an overlong string, giving the failure details and the message the same
 * field and length.
 */
#include "model/RecordTooLong.h"

#include <string>

CRecordTooLong::CRecordTooLong(RecordField field, std::size_t length, std::uint64_t offset)
    : CFormatError(failure::FieldTooLong{std::string(), FieldName(field), length, FieldLimit(field)},
                   FieldLengthText(field, std::int64_t(length)), offset),
      m_field(field),
      m_nLength(length)
{
}
