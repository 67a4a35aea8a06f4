#pragma once

#include "platform/core/ByteOrder.h"
#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "model/PoolAllocator.h"
#include "model/RecordField.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CProjectPaths;

// Reads the fields of a document held whole in memory. Every read checks
// that its bytes exist, and every string its limit, before anything is
// taken from the count: a damaged file raises CFormatError, never reads
// past the end or allocates from a size it merely claims. Each string is
// held to its field's limit (see RecordField.h), the one writers keep to.
class CRecordReader {
public:
    explicit CRecordReader(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes)), m_pBegin(m_bytes.data()), m_pNext(m_pBegin), m_pEnd(m_pBegin + m_bytes.size())
    {
    }
    // Bytes held by the caller, which outlive the reader.
    explicit CRecordReader(std::span<const std::uint8_t> bytes)
        : m_pBegin(bytes.data()), m_pNext(m_pBegin), m_pEnd(m_pBegin + bytes.size())
    {
    }
    CRecordReader(const CRecordReader&) = delete;
    CRecordReader& operator=(const CRecordReader&) = delete;

    // A project's document: the files its fields name are read as the
    // absolute paths paths expands them to (null: as stored, which the
    // runtime's data file and the archive need). paths outlives the reads.
    void ExpandPaths(const CProjectPaths* paths) { m_pPaths = paths; }
    // A string of field read some other way, expanded as String expands it.
    void ExpandPath(RecordField field, std::string& text) const
    {
        if (m_pPaths && IsResourcePath(field) && !text.empty())
            Expand(text);
    }

    std::int32_t Int32() { return std::int32_t(LoadLe32(Take(4))); }
    std::int16_t Int16() { return std::int16_t(LoadLe16(Take(2))); }
    bool Bool32() { return Int32() != 0; }
    COLORREF Color() { return COLORREF(Int32()); }
    RECT Rect() { return RectAt(Take(16)); }
    // Inline, so that the bytes are copied straight into the caller's font.
    LOGFONT LogFont()
    {
        LOGFONT f;
        std::memcpy(&f, Take(LOGFONT::kSize), LOGFONT::kSize);
        return f;
    }
    // A counted string of field: byte count, then the bytes.
    std::string String(RecordField field)
    {
        std::string s;
        String(field, s);
        return s;
    }
    // The same into out, in place: a document holds thousands of strings,
    // and none of them needs a temporary.
    void String(RecordField field, std::string& out)
    {
        const std::uint64_t at = Offset();
        Counted(Int32(), field, at, out);
        ExpandPath(field, out);
    }
    void String(RecordField field, PooledString& out)
    {
        const std::uint64_t at = Offset();
        Counted(Int32(), field, at, out);
    }
    // count bytes of field whose length was read separately.
    std::string Text(std::int32_t count, RecordField field)
    {
        std::string s;
        Text(count, field, s);
        return s;
    }
    void Text(std::int32_t count, RecordField field, std::string& out) { Counted(count, field, Offset() - 4, out); }
    void Text(std::int32_t count, RecordField field, PooledString& out) { Counted(count, field, Offset() - 4, out); }
    // The next count bytes.
    const std::uint8_t* Take(std::size_t count)
    {
        if (count > Remaining())
            ThrowEarlyEnd();
        const std::uint8_t* p = m_pNext;
        m_pNext += count;
        return p;
    }

    // The bytes not read yet, and a skip over count of them once they are
    // read another way (see CWholeRecord).
    std::span<const std::uint8_t> Rest() const { return {m_pNext, m_pEnd}; }
    void Skip(std::size_t count) { Take(count); }

    // text into out, as a read string is stored: out of line, where the
    // copy's length is not known to be bounded (the compiler then calls
    // memcpy, far quicker on short strings than the string instructions it
    // inlines for a bounded length); an empty out is left untouched, as
    // most strings of a document are empty, and so is a new object's.
    template <typename String>
    static void Store(String& out, std::string_view text)
    {
        if (!text.empty())
            Assign(out, text.data(), text.size());
        else if (!out.empty())
            out.clear();
    }
    // A rectangle as stored at p: left, top, right, bottom.
    static RECT RectAt(const std::uint8_t* p)
    {
        return {std::int32_t(LoadLe32(p)), std::int32_t(LoadLe32(p + 4)), std::int32_t(LoadLe32(p + 8)),
                std::int32_t(LoadLe32(p + 12))};
    }

    std::uint64_t Offset() const { return std::uint64_t(m_pNext - m_pBegin); }
    std::uint64_t Remaining() const { return std::uint64_t(m_pEnd - m_pNext); }

private:
    [[noreturn]] void ThrowEarlyEnd() const;
    [[noreturn]] static void ThrowOutsideLimit(RecordField field, std::int32_t count, std::uint64_t at);
    // count bytes from the offset at into out, once count is within
    // field's limit.
    template <typename String>
    void Counted(std::int32_t count, RecordField field, std::uint64_t at, String& out)
    {
        if (count < 0 || count > FieldLimit(field))
            ThrowOutsideLimit(field, count, at);
        const char* bytes = reinterpret_cast<const char*>(Take(std::size_t(count)));
        Store(out, {bytes, std::size_t(count)});
    }
    static void Assign(std::string& out, const char* bytes, std::size_t count);
    static void Assign(PooledString& out, const char* bytes, std::size_t count);
    void Expand(std::string& text) const;

    std::vector<std::uint8_t> m_bytes;  // when the reader holds them
    const std::uint8_t* m_pBegin;
    // The next byte to read and the end: two pointers are all a read
    // loads to check and take its bytes.
    const std::uint8_t* m_pNext;
    const std::uint8_t* m_pEnd;
    const CProjectPaths* m_pPaths = nullptr;
};
