#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "model/RecordField.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

// The records whose fields depend on a flag before them (the settings, a
// frame's head and background, an image) are each described once, as a
// function templated over a walker that is given every field in file
// order with its key (the name omtool's dump shows it by). The walk runs
// over the record's fields as a plain value, not over its owner: reading
// fills them and the owner then takes them, resolving the bitmaps they
// name, while a check reads them into scratch fields and resolves nothing.
//
// A walker has Int, Bool, Color, Font and String for the fields, and Flag
// for a flag, which returns whether the fields it guards follow. kReads is
// whether it reads (a reading walk checks what it read, as sizes), Offset
// where the next field starts.

// Writes the fields given.
class CWalkWriter {
public:
    static constexpr bool kReads = false;
    explicit CWalkWriter(CRecordWriter& out) : m_out(out) {}

    void Int(const char*, std::int32_t v) { m_out.Int32(v); }
    void Bool(const char*, bool v) { m_out.Bool32(v); }
    void Color(const char*, COLORREF c) { m_out.Color(c); }
    void Font(const char*, const LOGFONT& f) { m_out.LogFont(f); }
    void String(const char*, RecordField field, std::string_view s) { m_out.String(field, s); }
    bool Flag(const char*, bool on)
    {
        m_out.Bool32(on);
        return on;
    }
    std::uint64_t Offset() const { return m_out.Size(); }

private:
    CRecordWriter& m_out;
};

// Reads into the fields given; each string into its room, used again.
class CWalkReader {
public:
    static constexpr bool kReads = true;
    explicit CWalkReader(CRecordReader& in) : m_in(in) {}

    void Int(const char*, std::int32_t& v) { v = m_in.Int32(); }
    void Bool(const char*, bool& v) { v = m_in.Bool32(); }
    void Color(const char*, COLORREF& c) { c = m_in.Color(); }
    void Font(const char*, LOGFONT& f) { f = m_in.LogFont(); }
    void String(const char*, RecordField field, std::string& s) { m_in.String(field, s); }
    bool Flag(const char*, bool& on)
    {
        on = m_in.Bool32();
        return on;
    }
    std::uint64_t Offset() const { return m_in.Offset(); }

private:
    CRecordReader& m_in;
};

// A bitmap as a record names it: whether one is held ("loaded"), then its
// name when it is.
template <typename Text>
struct CNamedBitmap {
    bool loaded = false;
    Text name;
};
