#include "DocumentDump.h"

#include "ConsoleFrame.h"
#include "DocumentFormat.h"
#include "ObjectCodes.h"
#include "RecordReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Room filled before it is written out.
constexpr std::size_t kFlushSize = 64 * 1024;

// bytes as a JSON string in which each byte is the character of that code,
// written as Qt's compact JSON writes it and JsonLine then escapes it: the
// C0 controls, DEL and the C1 controls as \u00xx (the usual short escapes
// where JSON has them), the rest in UTF-8.
void AppendString(std::string& out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) {
                out += "\\u00";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            } else if (b < 0x80) {
                out += c;
            } else {
                out += char(0xC0 | (b >> 6));
                out += char(0x80 | (b & 0x3F));
            }
        }
    }
    out += '"';
}

// The members of one JSON object, gathered as a record is read and written
// in the order of their keys, the order a JSON object has always been
// written in. One member's value, an array, may be written in place
// between Open and Close; the others are short. A check makes no text.
class Members {
public:
    explicit Members(bool write) : m_write(write) {}

    bool Writes() const { return m_write; }
    void Int(const char* key, std::int64_t v)
    {
        if (m_write)
            m_items.push_back({key, std::to_string(v)});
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
    void Write(std::string& out)
    {
        Sort();
        out += '{';
        Append(out, 0, m_items.size());
        out += '}';
    }
    // '{', the members whose keys come before key and key's name: its
    // value is written next, then Close.
    void Open(std::string& out, const char* key)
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
    void Close(std::string& out)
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
    void Append(std::string& out, std::size_t from, std::size_t to) const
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
    void Color(Members& f, const char* key) { f.Int(key, std::int64_t(std::uint32_t(m_in.Int32()))); }
    void String(Members& f, const char* key, RecordField field)
    {
        m_in.String(field, m_string);
        f.String(key, m_string);
    }
    void StringIf(Members& f, std::int32_t flag, const char* key, RecordField field)
    {
        if (flag)
            String(f, key, field);
    }
    void Rect(Members& f)
    {
        for (const char* key : {"left", "top", "right", "bottom"})
            Int(f, key);
    }
    std::string Font()
    {
        const LOGFONT font = m_in.LogFont();
        if (!Writes())
            return {};
        Members f(true);
        f.Int("height", font.lfHeight);
        f.Int("width", font.lfWidth);
        f.Int("escapement", font.lfEscapement);
        f.Int("orientation", font.lfOrientation);
        f.Int("weight", font.lfWeight);
        f.Int("italic", font.lfItalic);
        f.Int("underline", font.lfUnderline);
        f.Int("strikeOut", font.lfStrikeOut);
        f.Int("charSet", font.lfCharSet);
        f.Int("outPrecision", font.lfOutPrecision);
        f.Int("clipPrecision", font.lfClipPrecision);
        f.Int("quality", font.lfQuality);
        f.Int("pitchAndFamily", font.lfPitchAndFamily);
        f.String("faceName", {font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)});
        std::string text;
        f.Write(text);
        return text;
    }

    std::string Settings()
    {
        Members f(Writes());
        String(f, "defaultTitle", RecordField::kDefaultTitle);
        Int(f, "systemMenu");
        Int(f, "titleBar");
        Int(f, "clientEdge");
        StringIf(f, Int(f, "startupSoundOn"), "startupSound", RecordField::kStartupSound);
        f.Text("defaultFont", Font());
        Color(f, "defaultTextColor");
        Color(f, "defaultHiliteColor");
        Color(f, "defaultBgColor");
        StringIf(f, Int(f, "defaultBgLoaded"), "defaultBg", RecordField::kDefaultBackground);
        Int(f, "defaultBgTransparent");
        String(f, "buildFolder", RecordField::kBuildFolder);
        String(f, "archivePath", RecordField::kArchivePath);
        String(f, "programFolder", RecordField::kProgramFolder);
        String(f, "programName", RecordField::kProgramName);
        String(f, "dataFilePath", RecordField::kDataFilePath);
        std::string text;
        if (Writes())
            f.Write(text);
        return text;
    }

    void Object()
    {
        const std::uint64_t at = m_in.Offset();
        Members f(Writes());
        const std::int32_t type = Int(f, "type");
        switch (type) {
        case kTextObject: {
            const std::int32_t length = Int(f, "textLength");
            m_in.Text(length, RecordField::kText, m_string);
            f.String("text", m_string);
            Color(f, "textColor");
            Color(f, "hiliteColor");
            Rect(f);
            f.Text("font", Font());
            break;
        }
        case kImageObject: {
            Int(f, "transparent");
            if (Int(f, "imageLoaded")) {
                String(f, "image", RecordField::kImage);
                Int(f, "left");
                Int(f, "top");
            }
            const std::int32_t hiliteLoaded = Int(f, "hiliteLoaded");
            Int(f, "hasHilite");
            StringIf(f, hiliteLoaded, "hiliteImage", RecordField::kHiliteImage);
            break;
        }
        case kLinkObject:
            Int(f, "command");
            Int(f, "action");
            Int(f, "cursor");
            String(f, "target", RecordField::kLinkTarget);
            Int(f, "trackSecondWindow");
            String(f, "firstTitle", RecordField::kLinkFirstTitle);
            String(f, "secondTitle", RecordField::kLinkSecondTitle);
            String(f, "commandLine", RecordField::kLinkCommandLine);
            String(f, "url", RecordField::kLinkUrl);
            Int(f, "overSoundOn");
            String(f, "overSound", RecordField::kLinkOverSound);
            Int(f, "clickSoundOn");
            String(f, "clickSound", RecordField::kLinkClickSound);
            Int(f, "frame");
            Rect(f);
            break;
        default: throw CFormatError("an object of unknown type " + std::to_string(type), at);
        }
        if (Writes()) {
            f.Write(m_out);
            if (m_out.size() >= kFlushSize)
                Flush();
        }
    }

    void Frame()
    {
        Members f(Writes());
        String(f, "name", RecordField::kFrameName);
        String(f, "title", RecordField::kFrameTitle);
        Int(f, "number");
        // Refused as every program refuses it: the dump shows what they open.
        const std::uint64_t sizeAt = m_in.Offset();
        const std::int32_t width = Int(f, "width");
        const std::int32_t height = Int(f, "height");
        CConsoleFrame::CheckSize(width, height, sizeAt);
        StringIf(f, Int(f, "soundOn"), "sound", RecordField::kFrameSound);
        Color(f, "bgColor");
        Int(f, "bgUseDefault");
        Int(f, "bgTransparent");
        StringIf(f, Int(f, "bgLoaded"), "bgImage", RecordField::kFrameBackground);
        const std::int32_t objects = Int(f, "objectCount");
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
    std::string m_out;
    std::string m_string;  // the string last read, its room used again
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
