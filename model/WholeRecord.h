#pragma once

#include "platform/core/ByteOrder.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "model/RecordField.h"
#include "model/RecordReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A record read after one check of its size instead of one per field: a
// document holds thousands of records, nearly all of them whole. fixedSize
// is the record's size with every string empty; the fixed fields are read
// unchecked within it, and each string's bytes come out of what the file
// holds beyond it. A string outside its limit or beyond the file's end, or
// fewer bytes than fixedSize, makes the record not Ok (nothing is read
// past the end then): the caller reads it again field by field, which says
// what is wrong and where.
class CWholeRecord {
public:
    CWholeRecord(const CRecordReader& in, std::size_t fixedSize) : m_pBegin(in.Rest().data()), m_pNext(m_pBegin)
    {
        const std::size_t rest = in.Rest().size();
        m_bOk = rest >= fixedSize;
        m_nSlack = m_bOk ? rest - fixedSize : 0;
    }

    bool Ok() const { return m_bOk; }
    // Bytes of the record read so far.
    std::size_t Size() const { return std::size_t(m_pNext - m_pBegin); }

    std::int32_t Int32()
    {
        const std::int32_t v = std::int32_t(LoadLe32(m_pNext));
        m_pNext += 4;
        return v;
    }
    bool Bool32() { return Int32() != 0; }
    RECT Rect()
    {
        const RECT r = CRecordReader::RectAt(m_pNext);
        m_pNext += 16;
        return r;
    }
    LOGFONT LogFont()
    {
        LOGFONT f;
        std::memcpy(&f, m_pNext, LOGFONT::kSize);
        m_pNext += LOGFONT::kSize;
        return f;
    }
    // A counted string of field; empty, and the record not Ok, when it
    // does not fit.
    std::string_view String(RecordField field)
    {
        const std::uint32_t count = LoadLe32(m_pNext);  // a negative count is above every limit
        if (count > std::uint32_t(FieldLimit(field)) || count > m_nSlack) {
            m_bOk = false;
            return {};
        }
        m_nSlack -= count;
        const char* bytes = reinterpret_cast<const char*>(m_pNext + 4);
        m_pNext += 4 + count;
        return {bytes, count};
    }
    // The same into out, stored as CRecordReader stores a string.
    template <typename Text>
    void String(RecordField field, Text& out)
    {
        CRecordReader::Store(out, String(field));
    }

private:
    const std::uint8_t* m_pBegin;
    const std::uint8_t* m_pNext;
    std::size_t m_nSlack;
    bool m_bOk;
};
