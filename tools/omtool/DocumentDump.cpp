#include "DocumentDump.h"

#include "ConsoleFrame.h"
#include "DocumentFormat.h"
#include "ObjectCodes.h"
#include "RecordReader.h"

#include <QJsonArray>

#include <cstring>

namespace {

// Byte strings keep every byte: each becomes the character of that code.
QString Bytes(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QJsonObject Font(const LOGFONT& f)
{
    return {
        {"height", f.lfHeight}, {"width", f.lfWidth}, {"escapement", f.lfEscapement},
        {"orientation", f.lfOrientation}, {"weight", f.lfWeight}, {"italic", f.lfItalic},
        {"underline", f.lfUnderline}, {"strikeOut", f.lfStrikeOut}, {"charSet", f.lfCharSet},
        {"outPrecision", f.lfOutPrecision}, {"clipPrecision", f.lfClipPrecision}, {"quality", f.lfQuality},
        {"pitchAndFamily", f.lfPitchAndFamily},
        {"faceName", Bytes(std::string(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName)))},
    };
}

// Reads the field named key into out, as the record stores it.
struct Fields {
    CRecordReader& in;
    QJsonObject out;

    qint64 Int(const char* key) { return Put(key, in.Int32()); }
    qint64 Color(const char* key) { return Put(key, qint64(std::uint32_t(in.Int32()))); }
    void String(const char* key, RecordField field) { out[key] = Bytes(in.String(field)); }
    void StringIf(qint64 flag, const char* key, RecordField field)
    {
        if (flag)
            String(key, field);
    }
    void Rect()
    {
        for (const char* key : {"left", "top", "right", "bottom"})
            Int(key);
    }
    qint64 Put(const char* key, qint64 v)
    {
        out[key] = v;
        return v;
    }
};

QJsonObject Settings(CRecordReader& in)
{
    Fields f{in, {}};
    f.String("defaultTitle", RecordField::kDefaultTitle);
    f.Int("systemMenu");
    f.Int("titleBar");
    f.Int("clientEdge");
    f.StringIf(f.Int("startupSoundOn"), "startupSound", RecordField::kStartupSound);
    f.out["defaultFont"] = Font(in.LogFont());
    f.Color("defaultTextColor");
    f.Color("defaultHiliteColor");
    f.Color("defaultBgColor");
    f.StringIf(f.Int("defaultBgLoaded"), "defaultBg", RecordField::kDefaultBackground);
    f.Int("defaultBgTransparent");
    f.String("buildFolder", RecordField::kBuildFolder);
    f.String("archivePath", RecordField::kArchivePath);
    f.String("programFolder", RecordField::kProgramFolder);
    f.String("programName", RecordField::kProgramName);
    f.String("dataFilePath", RecordField::kDataFilePath);
    return f.out;
}

QJsonObject Object(CRecordReader& in)
{
    const std::uint64_t at = in.Offset();
    Fields f{in, {}};
    switch (f.Int("type")) {
    case kTextObject: {
        const std::int32_t length = in.Int32();
        f.out["textLength"] = length;
        f.out["text"] = Bytes(in.Text(length, RecordField::kText));
        f.Color("textColor");
        f.Color("hiliteColor");
        f.Rect();
        f.out["font"] = Font(in.LogFont());
        break;
    }
    case kImageObject:
        f.Int("transparent");
        if (f.Int("imageLoaded")) {
            f.String("image", RecordField::kImage);
            f.Int("left");
            f.Int("top");
        }
        {
            const qint64 hiliteLoaded = f.Int("hiliteLoaded");
            f.Int("hasHilite");
            f.StringIf(hiliteLoaded, "hiliteImage", RecordField::kHiliteImage);
        }
        break;
    case kLinkObject:
        f.Int("command");
        f.Int("action");
        f.Int("cursor");
        f.String("target", RecordField::kLinkTarget);
        f.Int("trackSecondWindow");
        f.String("firstTitle", RecordField::kLinkFirstTitle);
        f.String("secondTitle", RecordField::kLinkSecondTitle);
        f.String("commandLine", RecordField::kLinkCommandLine);
        f.String("url", RecordField::kLinkUrl);
        f.Int("overSoundOn");
        f.String("overSound", RecordField::kLinkOverSound);
        f.Int("clickSoundOn");
        f.String("clickSound", RecordField::kLinkClickSound);
        f.Int("frame");
        f.Rect();
        break;
    default: throw CFormatError("an object of unknown type " + std::to_string(f.out["type"].toInteger()), at);
    }
    return f.out;
}

QJsonObject Frame(CRecordReader& in)
{
    Fields f{in, {}};
    f.String("name", RecordField::kFrameName);
    f.String("title", RecordField::kFrameTitle);
    f.Int("number");
    // Refused as every program refuses it: the dump shows what they open.
    const std::uint64_t sizeAt = in.Offset();
    const auto width = std::int32_t(f.Int("width"));
    const auto height = std::int32_t(f.Int("height"));
    CConsoleFrame::CheckSize(width, height, sizeAt);
    f.StringIf(f.Int("soundOn"), "sound", RecordField::kFrameSound);
    f.Color("bgColor");
    f.Int("bgUseDefault");
    f.Int("bgTransparent");
    f.StringIf(f.Int("bgLoaded"), "bgImage", RecordField::kFrameBackground);
    QJsonArray objects;
    for (qint64 i = 0, n = f.Int("objectCount"); i < n; ++i)
        objects.append(Object(in));
    f.out["objects"] = objects;
    return f.out;
}

}  // namespace

QJsonObject DumpDocument(std::vector<std::uint8_t> bytes)
{
    CRecordReader in(std::move(bytes));
    if (in.Remaining() < CDocumentFormat::kHeaderSize)
        throw CHeaderMismatch();
    const char* header = reinterpret_cast<const char*>(in.Take(CDocumentFormat::kHeaderSize));
    const std::string text(header, strnlen(header, CDocumentFormat::kHeaderSize));
    if (text != CDocumentFormat::HeaderText())
        throw CHeaderMismatch();

    Fields f{in, {}};
    f.out["ok"] = true;
    f.out["header"] = Bytes(text);
    f.out["settings"] = Settings(in);
    const std::uint64_t defaultSizeAt = in.Offset();
    const auto defaultWidth = std::int32_t(f.Int("defaultWidth"));
    const auto defaultHeight = std::int32_t(f.Int("defaultHeight"));
    CConsoleFrame::CheckDefaultSize(defaultWidth, defaultHeight, defaultSizeAt);
    QJsonArray frames;
    for (qint64 i = 0, n = f.Int("frameCount"); i < n; ++i)
        frames.append(Frame(in));
    f.out["frames"] = frames;
    f.out["firstFrame"] = in.Int16();
    return f.out;
}
