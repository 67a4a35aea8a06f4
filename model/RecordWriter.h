#pragma once

#include "platform/core/ByteOrder.h"
#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "model/RecordField.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CProjectPaths;

// Collects the fields of a document in memory, so that saving is one
// write of the finished bytes. Fields are appended in place: the buffer
// grows by doubling and is cut to size once, when the bytes are taken.
// A string longer than its field's limit (the reader's, see RecordField.h)
// raises CRecordTooLong: the document is refused before it replaces a file.
class CRecordWriter {
public:
    // Values are copied as they are held: the machine is little-endian, as
    // the file is (see ByteOrder.h), and one copy is one store.
    void Int32(std::int32_t v) { std::memcpy(Append(4), &v, 4); }
    void Int16(std::int16_t v) { std::memcpy(Append(2), &v, 2); }
    void Bool32(bool v) { Int32(v ? 1 : 0); }
    void Color(COLORREF c) { Int32(std::int32_t(c)); }
    void Rect(const RECT& r)
    {
        static_assert(sizeof(RECT) == 16, "left, top, right, bottom as stored");
        std::memcpy(Append(16), &r, 16);
    }
    void LogFont(const LOGFONT& f) { Bytes(&f, LOGFONT::kSize); }
    // A project's document: the files its fields name are stored as paths
    // stores them (null: as held, which the runtime's data file and the
    // archive need). paths outlives the writes.
    void StorePaths(const CProjectPaths* paths) { m_pPaths = paths; }
    // Whether a string of field is stored otherwise than held (a record
    // written whole then goes field by field).
    bool StoresAsPath(RecordField field, std::string_view s) const
    {
        return m_pPaths && IsResourcePath(field) && !s.empty();
    }
    // A counted string of field: byte count, then the bytes.
    void String(RecordField field, std::string_view s)
    {
        if (StoresAsPath(field, s))
            return StoredPath(field, s);
        if (s.size() > std::size_t(FieldLimit(field)))
            ThrowTooLong(field, s.size());
        Int32(std::int32_t(s.size()));
        Bytes(s.data(), s.size());
    }
    void Bytes(const void* data, std::size_t count)
    {
        if (count > 0)
            std::memcpy(Append(count), data, count);
    }

    std::size_t Size() const { return m_nSize; }

    // A record of a known size, its fields stored in order into room taken
    // once: a document writes thousands of records, each of a dozen fields.
    // The caller has checked its strings' limits (Fits) and counted every
    // byte; a record whose string is over its limit is written field by
    // field, which refuses it where that field starts.
    class Record {
    public:
        void Int32(std::int32_t v) { Put(&v, 4); }
        void Bool32(bool v) { Int32(v ? 1 : 0); }
        void Color(COLORREF c) { Int32(std::int32_t(c)); }
        void Rect(const RECT& r) { Put(&r, 16); }
        void LogFont(const LOGFONT& f) { Put(&f, LOGFONT::kSize); }
        void String(std::string_view s)
        {
            Int32(std::int32_t(s.size()));
            PutShort(s.data(), s.size());
            m_pNext += s.size();
        }
        // The same, for a description of fields that names each string's
        // field: its limit was checked before the room was taken.
        void String(RecordField, std::string_view s) { String(s); }

    private:
        friend class CRecordWriter;
        explicit Record(std::uint8_t* at) : m_pNext(at) {}
        void Put(const void* data, std::size_t count)
        {
            std::memcpy(m_pNext, data, count);
            m_pNext += count;
        }
        // The first and the last n bytes of count (n <= count <= 2n).
        template <std::size_t n>
        void Copy(const char* data, std::size_t count)
        {
            struct Block {
                char b[n];
            } head, tail;
            std::memcpy(&head, data, n);
            std::memcpy(&tail, data + count - n, n);
            std::memcpy(m_pNext, &head, n);
            std::memcpy(m_pNext + count - n, &tail, n);
        }
        // A record's strings are mostly empty or a few words: copied here
        // in at most two overlapping stores rather than by a call each.
        void PutShort(const char* data, std::size_t count)
        {
            if (count > 32) {
                std::memcpy(m_pNext, data, count);
            } else if (count >= 16) {
                Copy<16>(data, count);
            } else if (count >= 8) {
                Copy<8>(data, count);
            } else if (count >= 4) {
                Copy<4>(data, count);
            } else if (count > 0) {
                m_pNext[0] = std::uint8_t(data[0]);
                m_pNext[count / 2] = std::uint8_t(data[count / 2]);
                m_pNext[count - 1] = std::uint8_t(data[count - 1]);
            }
        }
        std::uint8_t* m_pNext;
    };
    Record Whole(std::size_t size) { return Record(Append(size)); }
    static bool Fits(RecordField field, std::string_view s) { return s.size() <= std::size_t(FieldLimit(field)); }
    // Makes room for bytes more at once, so that a buffer of known size is
    // allocated (and its pages touched) only once.
    void Reserve(std::size_t bytes)
    {
        if (m_nSize + bytes > m_bytes.size())
            m_bytes.resize(m_nSize + bytes);
    }
    // The bytes written; the writer is empty afterwards.
    std::vector<std::uint8_t> Release();
    // The bytes written so far, valid until the next field.
    std::span<const std::uint8_t> View() const { return {m_bytes.data(), m_nSize}; }
    // Empties the writer and keeps its room for the next document, unless
    // it holds more than keep bytes.
    void Clear(std::size_t keep)
    {
        m_nSize = 0;
        if (m_bytes.size() > keep)
            std::vector<std::uint8_t>().swap(m_bytes);
    }

private:
    std::uint8_t* Append(std::size_t count)
    {
        if (m_nSize + count > m_bytes.size())
            Grow(count);
        std::uint8_t* at = m_bytes.data() + m_nSize;
        m_nSize += count;
        return at;
    }
    void Grow(std::size_t count);
    void StoredPath(RecordField field, std::string_view path);
    [[noreturn]] void ThrowTooLong(RecordField field, std::size_t length) const;

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_nSize = 0;
    const CProjectPaths* m_pPaths = nullptr;
};
