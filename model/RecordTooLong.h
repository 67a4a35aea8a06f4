#pragma once

#include "model/FormatError.h"
#include "model/RecordField.h"

#include <cstddef>
#include <cstdint>

// A string too long for its field, refused by a writer before the file it
// writes is replaced: what is saved can always be opened again. Its
// Failure is FieldTooLong.
class CRecordTooLong : public CFormatError {
public:
    // offset: where the field would have started in the document (0 for an
    // archive, whose names are all checked before it is begun).
    CRecordTooLong(RecordField field, std::size_t length, std::uint64_t offset = 0);

    RecordField Field() const { return m_field; }
    std::int32_t Limit() const { return FieldLimit(m_field); }
    std::size_t Length() const { return m_nLength; }

private:
    RecordField m_field;
    std::size_t m_nLength;
};
