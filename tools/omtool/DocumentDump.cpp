#include "tools/omtool/DocumentDump.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/ObjectCodes.h"
#include "model/RecordReader.h"
#include "model/RecordWalk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Room filled before it is written out.
constexpr std::size_t kFlushSize = 64 * 1024;

// The JSON not written out yet. Room for a record is made once, then its
// text goes in unchecked: byte by byte checks took most of a dump's time.
class Buffer {
public:
    Buffer() : m_bytes(2 * kFlushSize) {}
    // Room for count more bytes, written from the pointer returned and
    // ended with Done.
    char* Room(std::size_t count)
    {
        if (m_used + count > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + count));
        return m_bytes.data() + m_used;
    }
    void Done(const char* end) { m_used = std::size_t(end - m_bytes.data()); }
    Buffer& operator+=(std::string_view text)
    {
        Done(std::copy(text.begin(), text.end(), Room(text.size())));
        return *this;
    }
    Buffer& operator+=(char c) { return *this += std::string_view(&c, 1); }
    const char* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_used; }
    void clear() { m_used = 0; }

private:
    std::vector<char> m_bytes;
    std::size_t m_used = 0;
};

// The most a string of count bytes takes: every byte an escape.
constexpr std::size_t StringRoom(std::size_t count)
{
    return 6 * count + 2;
}

// bytes as a JSON string in which each byte is the character of that code,
// written as Qt's compact JSON writes it and JsonLine then escapes it: the
// C0 controls, DEL and the C1 controls as \u00xx (the usual short escapes
// where JSON has them), the rest in UTF-8.
char* WriteString(char* out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    *out++ = '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char* escape = nullptr;
        switch (b) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: break;
        }
        if (escape) {
            *out++ = escape[0];
            *out++ = escape[1];
        } else if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) {
            out = std::copy_n("\\u00", 4, out);
            *out++ = kHex[b >> 4];
            *out++ = kHex[b & 0xF];
        } else if (b < 0x80) {
            *out++ = c;
        } else {
            *out++ = char(0xC0 | (b >> 6));
            *out++ = char(0x80 | (b & 0x3F));
        }
    }
    *out++ = '"';
    return out;
}

void AppendString(std::string& out, std::string_view bytes)
{
    const std::size_t before = out.size();
    out.resize(before + StringRoom(bytes.size()));
    out.resize(std::size_t(WriteString(out.data() + before, bytes) - out.data()));
}

// The most a number takes.
constexpr std::size_t kIntRoom = 20;

char* WriteInt(char* out, std::int64_t v)
{
    return std::to_chars(out, out + kIntRoom, v).ptr;
}

void AppendInt(std::string& out, std::int64_t v)
{
    char digits[kIntRoom];
    out.append(digits, std::size_t(WriteInt(digits, v) - digits));
}

// The members of one JSON object, gathered as a record is read and written
// in the order of their keys, the order a JSON object has always been
// written in. One member's value, an array, may be written in place
// between Open and Close; the others are short. A check makes no text.
class Members {
public:
    explicit Members(bool write) : m_write(write) {}

    void Int(const char* key, std::int64_t v)
    {
        if (!m_write)
            return;
        std::string text;
        AppendInt(text, v);
        m_items.push_back({key, std::move(text)});
    }
    void String(const char* key, std::string_view bytes)
    {
        if (!m_write)
            return;
        std::string text;
        AppendString(text, bytes);
        m_items.push_back({key, std::move(text)});
    }
    void Text(const char* key, std::string text)
    {
        if (m_write)
            m_items.push_back({key, std::move(text)});
    }
    // The whole object.
    template <typename Out>
    void Write(Out& out)
    {
        Sort();
        out += '{';
        Append(out, 0, m_items.size());
        out += '}';
    }
    // '{', the members whose keys come before key and key's name: its
    // value is written next, then Close.
    void Open(Buffer& out, const char* key)
    {
        Sort();
        m_split = std::size_t(std::ranges::find_if(m_items, [key](const Item& i) { return std::strcmp(i.key, key) > 0; })
                              - m_items.begin());
        out += '{';
        Append(out, 0, m_split);
        if (m_split > 0)
            out += ',';
        out += '"';
        out += key;
        out += "\":";
    }
    void Close(Buffer& out)
    {
        for (std::size_t i = m_split; i < m_items.size(); ++i) {
            out += ',';
            Append(out, i, i + 1);
        }
        out += '}';
    }

private:
    struct Item {
        const char* key;
        std::string value;
    };
    void Sort()
    {
        std::ranges::sort(m_items, [](const Item& a, const Item& b) { return std::strcmp(a.key, b.key) < 0; });
    }
    template <typename Out>
    void Append(Out& out, std::size_t from, std::size_t to) const
    {
        for (std::size_t i = from; i < to; ++i) {
            if (i > from)
                out += ',';
            out += '"';
            out += m_items[i].key;
            out += "\":";
            out += m_items[i].value;
        }
    }

    bool m_write;
    std::vector<Item> m_items;
    std::size_t m_split = 0;
};

std::int64_t Unsigned(std::int32_t v)
{
    return std::int64_t(std::uint32_t(v));
}

// Members written straight into room made for them, in the order they are
// given: their keys' order.
class Ordered {
public:
    explicit Ordered(char*& out) : m_out(out) { *m_out++ = '{'; }
    template <std::size_t N>
    Ordered& Key(const char (&key)[N])
    {
        if (!m_first)
            *m_out++ = ',';
        m_first = false;
        *m_out++ = '"';
        m_out = std::copy_n(key, N - 1, m_out);
        *m_out++ = '"';
        *m_out++ = ':';
        return *this;
    }
    template <std::size_t N>
    Ordered& Int(const char (&key)[N], std::int64_t v)
    {
        Key(key);
        m_out = WriteInt(m_out, v);
        return *this;
    }
    template <std::size_t N>
    Ordered& String(const char (&key)[N], std::string_view bytes)
    {
        Key(key);
        m_out = WriteString(m_out, bytes);
        return *this;
    }
    void Close() { *m_out++ = '}'; }

private:
    char*& m_out;
    bool m_first = true;
};

// The most any record's members take besides their strings.
constexpr std::size_t kRecordRoom = 2048;

char* WriteFont(char* out, const LOGFONT& f)
{
    Ordered o(out);
    o.Int("charSet", f.lfCharSet).Int("clipPrecision", f.lfClipPrecision).Int("escapement", f.lfEscapement);
    o.String("faceName", {f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName)}).Int("height", f.lfHeight);
    o.Int("italic", f.lfItalic).Int("orientation", f.lfOrientation).Int("outPrecision", f.lfOutPrecision);
    o.Int("pitchAndFamily", f.lfPitchAndFamily).Int("quality", f.lfQuality).Int("strikeOut", f.lfStrikeOut);
    o.Int("underline", f.lfUnderline).Int("weight", f.lfWeight).Int("width", f.lfWidth).Close();
    return out;
}

// Reads a record's fields as the model reads them (see RecordWalk.h) and
// gives each to members under its key: a flag or a bool as the number
// stored, a colour unsigned.
class MembersWalk {
public:
    static constexpr bool kReads = true;
    MembersWalk(CRecordReader& in, Members& members, bool writes) : m_in(in), m_members(members), m_writes(writes) {}

    void Int(const char* key, std::int32_t& v)
    {
        v = m_in.Int32();
        m_members.Int(key, v);
    }
    void Bool(const char* key, bool& v)
    {
        const std::int32_t stored = m_in.Int32();
        v = stored != 0;
        m_members.Int(key, stored);
    }
    bool Flag(const char* key, bool& on)
    {
        Bool(key, on);
        return on;
    }
    void Color(const char* key, COLORREF& c)
    {
        c = m_in.Color();
        m_members.Int(key, std::int64_t(std::uint32_t(c)));
    }
    void Font(const char* key, LOGFONT& f)
    {
        f = m_in.LogFont();
        if (!m_writes)
            return;
        char text[kRecordRoom + StringRoom(sizeof f.lfFaceName)];
        m_members.Text(key, {text, WriteFont(text, f)});
    }
    void String(const char* key, RecordField field, std::string& s)
    {
        m_in.String(field, s);
        m_members.String(key, s);
    }
    std::uint64_t Offset() const { return m_in.Offset(); }

private:
    CRecordReader& m_in;
    Members& m_members;
    bool m_writes;
};

// The members of an object record, gathered as its walk reads them (see
// RecordWalk.h) and written in the order of their keys straight into room
// made for them, with no allocation: objects are most of a document. A
// string is a view of the field it was read into, which stays until the
// next record.
class ObjectWalk {
public:
    static constexpr bool kReads = true;
    explicit ObjectWalk(CRecordReader& in) : m_in(in) {}

    void Int(const char* key, std::int32_t& v)
    {
        v = m_in.Int32();
        Add(key, v);
    }
    void Bool(const char* key, bool& v)
    {
        const std::int32_t stored = m_in.Int32();
        v = stored != 0;
        Add(key, stored);
    }
    bool Flag(const char* key, bool& on)
    {
        Bool(key, on);
        return on;
    }
    void String(const char* key, RecordField field, std::string& s)
    {
        m_in.String(field, s);
        m_items[m_count++] = {key, 0, s, true};
        m_room += StringRoom(s.size());
    }
    std::uint64_t Offset() const { return m_in.Offset(); }

    // A member that is not one of the record's fields.
    void Add(const char* key, std::int64_t v) { m_items[m_count++] = {key, v, {}, false}; }
    void Write(Buffer& out)
    {
        std::sort(m_items.begin(), m_items.begin() + std::ptrdiff_t(m_count),
                  [](const Item& a, const Item& b) { return std::strcmp(a.key, b.key) < 0; });
        char* p = out.Room(m_room);
        *p++ = '{';
        for (std::size_t i = 0; i < m_count; ++i) {
            if (i > 0)
                *p++ = ',';
            *p++ = '"';
            p = std::copy_n(m_items[i].key, std::strlen(m_items[i].key), p);
            *p++ = '"';
            *p++ = ':';
            p = m_items[i].isText ? WriteString(p, m_items[i].text) : WriteInt(p, m_items[i].value);
        }
        *p++ = '}';
        out.Done(p);
    }

private:
    struct Item {
        const char* key;
        std::int64_t value;
        std::string_view text;
        bool isText;
    };
    CRecordReader& m_in;
    std::array<Item, 16> m_items{};
    std::size_t m_count = 0;
    std::size_t m_room = kRecordRoom;
};

// One pass over the document: a check, which writes nothing, or the dump.
class Dump {
public:
    Dump(CRecordReader& in, std::FILE* out) : m_in(in), m_file(out) {}

    // The whole document; returns its first frame's number. Once checked,
    // firstFrame (read at its end) is known before the frames are written.
    std::int16_t Document(const std::string& header, std::int16_t firstFrame)
    {
        Members f(Writes());
        f.Text("ok", "true");
        f.String("header", header);
        f.Text("settings", Settings());
        const std::uint64_t defaultSizeAt = m_in.Offset();
        const auto defaultWidth = Int(f, "defaultWidth");
        const auto defaultHeight = Int(f, "defaultHeight");
        CConsoleFrame::CheckDefaultSize(defaultWidth, defaultHeight, defaultSizeAt);
        const std::int32_t frames = Int(f, "frameCount");
        f.Int("firstFrame", firstFrame);
        if (Writes())
            f.Open(m_out, "frames"), m_out += '[';
        for (std::int32_t i = 0; i < frames; ++i) {
            if (Writes() && i > 0)
                m_out += ',';
            Frame();
        }
        const std::int16_t read = m_in.Int16();
        if (Writes()) {
            m_out += ']';
            f.Close(m_out);
            m_out += '\n';
            Flush();
        }
        return read;
    }

private:
    bool Writes() const { return m_file != nullptr; }

    std::int32_t Int(Members& f, const char* key)
    {
        const std::int32_t v = m_in.Int32();
        f.Int(key, v);
        return v;
    }
    // Field by field, as the dump has always read it: a cut within it is
    // told at the field it cuts.
    RECT Rect()
    {
        RECT r;
        r.left = m_in.Int32();
        r.top = m_in.Int32();
        r.right = m_in.Int32();
        r.bottom = m_in.Int32();
        return r;
    }

    std::string Settings()
    {
        Members f(Writes());
        MembersWalk walk(m_in, f, Writes());
        ConsoleSettings::WalkFields(walk, m_settings, m_defaultBg);
        std::string text;
        if (Writes())
            f.Write(text);
        return text;
    }

    // Objects are most of a document: each is read whole, then its members
    // are written in the order of their keys, spelled out by kind.
    void Object()
    {
        const std::uint64_t at = m_in.Offset();
        const std::int32_t type = m_in.Int32();
        switch (type) {
        case kTextObject: {
            const std::int32_t length = m_in.Int32();
            m_in.Text(length, RecordField::kText, m_s[0]);
            const std::int64_t textColor = Unsigned(m_in.Int32());
            const std::int64_t hiliteColor = Unsigned(m_in.Int32());
            const RECT r = Rect();
            const LOGFONT font = m_in.LogFont();
            if (!Writes())
                return;
            char* p = m_out.Room(kRecordRoom + StringRoom(m_s[0].size()) + StringRoom(sizeof font.lfFaceName));
            Ordered o(p);
            o.Int("bottom", r.bottom).Key("font");
            p = WriteFont(p, font);
            o.Int("hiliteColor", hiliteColor).Int("left", r.left).Int("right", r.right).String("text", m_s[0]);
            o.Int("textColor", textColor).Int("textLength", length).Int("top", r.top).Int("type", type).Close();
            m_out.Done(p);
            break;
        }
        case kImageObject: {
            if (!Writes()) {
                CWalkReader walk(m_in);
                CImageObject::WalkFields(walk, m_image);
                return;
            }
            ObjectWalk walk(m_in);
            walk.Add("type", type);
            CImageObject::WalkFields(walk, m_image);
            walk.Write(m_out);
            break;
        }
        case kLinkObject: {
            const std::int32_t command = m_in.Int32();
            const std::int32_t action = m_in.Int32();
            const std::int32_t cursor = m_in.Int32();
            m_in.String(RecordField::kLinkTarget, m_s[0]);
            const std::int32_t trackSecondWindow = m_in.Int32();
            m_in.String(RecordField::kLinkFirstTitle, m_s[1]);
            m_in.String(RecordField::kLinkSecondTitle, m_s[2]);
            m_in.String(RecordField::kLinkCommandLine, m_s[3]);
            m_in.String(RecordField::kLinkUrl, m_s[4]);
            const std::int32_t overSoundOn = m_in.Int32();
            m_in.String(RecordField::kLinkOverSound, m_s[5]);
            const std::int32_t clickSoundOn = m_in.Int32();
            m_in.String(RecordField::kLinkClickSound, m_s[6]);
            const std::int32_t frame = m_in.Int32();
            const RECT r = Rect();
            if (!Writes())
                return;
            std::size_t strings = 0;
            for (const std::string& text : m_s)
                strings += StringRoom(text.size());
            char* p = m_out.Room(kRecordRoom + strings);
            Ordered o(p);
            o.Int("action", action).Int("bottom", r.bottom).String("clickSound", m_s[6]).Int("clickSoundOn", clickSoundOn);
            o.Int("command", command).String("commandLine", m_s[3]).Int("cursor", cursor).String("firstTitle", m_s[1]);
            o.Int("frame", frame).Int("left", r.left).String("overSound", m_s[5]).Int("overSoundOn", overSoundOn);
            o.Int("right", r.right).String("secondTitle", m_s[2]).String("target", m_s[0]).Int("top", r.top);
            o.Int("trackSecondWindow", trackSecondWindow).Int("type", type).String("url", m_s[4]).Close();
            m_out.Done(p);
            break;
        }
        default: throw CFormatError("an object of unknown type " + std::to_string(type), at);
        }
        if (m_out.size() >= kFlushSize)
            Flush();
    }

    void Frame()
    {
        Members f(Writes());
        MembersWalk walk(m_in, f, Writes());
        CConsoleFrame::WalkHead(walk, m_head);
        const std::int32_t objects = m_head.objects;
        if (Writes())
            f.Open(m_out, "objects"), m_out += '[';
        for (std::int32_t i = 0; i < objects; ++i) {
            if (Writes() && i > 0)
                m_out += ',';
            Object();
        }
        if (Writes()) {
            m_out += ']';
            f.Close(m_out);
        }
    }

    void Flush()
    {
        std::fwrite(m_out.data(), 1, m_out.size(), m_file);
        m_out.clear();
    }

    CRecordReader& m_in;
    std::FILE* m_file;  // none for the check
    Buffer m_out;
    // What each record is read into, its strings' room used again.
    ConsoleSettings m_settings;
    CNamedBitmap<std::string> m_defaultBg;
    CConsoleFrame::HeadFields<std::string> m_head;
    CImageObject::Fields<std::string> m_image;
    std::array<std::string, 7> m_s;  // an object's strings
};

// The header's text, once it is the document's.
std::string Header(CRecordReader& in)
{
    if (in.Remaining() < CDocumentFormat::kHeaderSize)
        throw CHeaderMismatch();
    const char* header = reinterpret_cast<const char*>(in.Take(CDocumentFormat::kHeaderSize));
    std::string text(header, strnlen(header, CDocumentFormat::kHeaderSize));
    if (text != CDocumentFormat::HeaderText())
        throw CHeaderMismatch();
    return text;
}

}  // namespace

void DumpDocument(std::span<const std::uint8_t> bytes, std::FILE* out)
{
    CRecordReader check(bytes);
    const std::string header = Header(check);
    const std::int16_t firstFrame = Dump(check, nullptr).Document(header, 0);
    CRecordReader in(bytes);
    Header(in);
    Dump(in, out).Document(header, firstFrame);
    std::fflush(out);
}
