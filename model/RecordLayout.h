#pragma once

#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "model/RecordField.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/WholeRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// The fields of a record of fixed shape, each named once, in file order:
// from this one list come the record's size, its writing in one piece and
// field by field, its reading after one check and field by field, and its
// check that keeps nothing. A field is one of the kinds below, on a member
// of the record's class.
//
// Each kind tells its size with its strings empty (kFixedSize), the bytes
// its strings add (Extra), whether they fit their limits (Fits), and how it
// is written (to a CRecordWriter or a CRecordWriter::Record), read (from a
// CRecordReader or a CWholeRecord) and checked (read into nothing).
template <typename... Fields>
class CRecordLayout {
public:
    // The record's size with every string empty, after its type code.
    static constexpr std::size_t kFixedSize = (Fields::kFixedSize + ... + 0);

    // The whole record, type code first. A record whose strings all fit is
    // stored into room taken once; otherwise it is written field by field,
    // which refuses the string that does not fit where its field starts.
    template <typename Owner>
    static void Write(CRecordWriter& out, std::int32_t type, const Owner& o)
    {
        // A project's resource path is stored otherwise than held: that
        // record goes field by field too.
        if (!(Fields::Fits(o) && ...) || (Fields::StoresAsPath(out, o) || ...)) {
            out.Int32(type);
            (Fields::Write(out, o), ...);
            return;
        }
        CRecordWriter::Record r = out.Whole(4 + kFixedSize + (Fields::Extra(o) + ... + 0));
        r.Int32(type);
        (Fields::Write(r, o), ...);
    }

    // The record after its type code. Nearly every record is whole and is
    // read after one check of its size; one that is not (cut short, or a
    // string outside its limit) is read again field by field, which says
    // what is wrong and where.
    template <typename Owner>
    static void Read(CRecordReader& in, Owner& o)
    {
        CWholeRecord r(in, kFixedSize);
        if (r.Ok()) {
            (Fields::Read(r, o), ...);
            if (r.Ok()) {
                in.Skip(r.Size());
                (Fields::Expand(in, o), ...);
                return;
            }
        }
        (Fields::Read(in, o), ...);
    }

    // Reads the record after its type code as Read does, keeping nothing:
    // it raises what Read raises, at the same byte. scratch holds each
    // string read, its room used again.
    static void Check(CRecordReader& in, std::string& scratch) { (Fields::Check(in, scratch), ...); }
};

// What a field of fixed size has in common: no bytes beyond its size, no
// limit to break, nothing stored as a path.
template <std::size_t Size>
struct CFixedField {
    static constexpr std::size_t kFixedSize = Size;
    template <typename Owner>
    static constexpr std::size_t Extra(const Owner&)
    {
        return 0;
    }
    template <typename Owner>
    static constexpr bool Fits(const Owner&)
    {
        return true;
    }
    template <typename Owner>
    static constexpr bool StoresAsPath(const CRecordWriter&, const Owner&)
    {
        return false;
    }
    template <typename Owner>
    static void Expand(const CRecordReader&, Owner&)
    {
    }
};

// A 32-bit field held in an integer, a bool (written 1 or 0, any other
// value read as true) or a colour.
template <auto Member>
struct CInt32Field : CFixedField<4> {
    template <typename Out, typename Owner>
    static void Write(Out& out, const Owner& o)
    {
        out.Int32(std::int32_t(o.*Member));
    }
    template <typename In, typename Owner>
    static void Read(In& in, Owner& o)
    {
        using Held = std::remove_reference_t<decltype(o.*Member)>;
        o.*Member = Held(in.Int32());
    }
    static void Check(CRecordReader& in, std::string&) { in.Int32(); }
};

// A counted string of field.
template <RecordField Field, auto Member>
struct CStringField {
    static constexpr std::size_t kFixedSize = 4;
    template <typename Owner>
    static std::size_t Extra(const Owner& o)
    {
        return (o.*Member).size();
    }
    template <typename Owner>
    static bool Fits(const Owner& o)
    {
        return CRecordWriter::Fits(Field, std::string_view((o.*Member).data(), (o.*Member).size()));
    }
    // A resource path the project stores relative to itself.
    template <typename Owner>
    static bool StoresAsPath(const CRecordWriter& out, const Owner& o)
    {
        return out.StoresAsPath(Field, std::string_view((o.*Member).data(), (o.*Member).size()));
    }
    // Read whole, a resource path is expanded as a field-by-field read expands it.
    template <typename Owner>
    static void Expand(const CRecordReader& in, Owner& o)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(o.*Member)>, std::string>)
            in.ExpandPath(Field, o.*Member);
    }
    template <typename Out, typename Owner>
    static void Write(Out& out, const Owner& o)
    {
        out.String(Field, std::string_view((o.*Member).data(), (o.*Member).size()));
    }
    template <typename In, typename Owner>
    static void Read(In& in, Owner& o)
    {
        in.String(Field, o.*Member);
    }
    static void Check(CRecordReader& in, std::string& scratch) { in.String(Field, scratch); }
};

// Left, top, right and bottom.
template <auto Member>
struct CRectField : CFixedField<16> {
    template <typename Out, typename Owner>
    static void Write(Out& out, const Owner& o)
    {
        out.Rect(o.*Member);
    }
    template <typename In, typename Owner>
    static void Read(In& in, Owner& o)
    {
        o.*Member = in.Rect();
    }
    static void Check(CRecordReader& in, std::string&) { in.Rect(); }
};

// A LOGFONT, taken from and given to its owner by Font's Get and Set (a
// font is held as the object made of it, not as the structure).
template <typename Font>
struct CLogFontField : CFixedField<LOGFONT::kSize> {
    template <typename Out, typename Owner>
    static void Write(Out& out, const Owner& o)
    {
        out.LogFont(Font::Get(o));
    }
    template <typename In, typename Owner>
    static void Read(In& in, Owner& o)
    {
        Font::Set(o, in.LogFont());
    }
    static void Check(CRecordReader& in, std::string&) { in.LogFont(); }
};
