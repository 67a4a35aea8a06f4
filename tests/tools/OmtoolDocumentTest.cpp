// omtool's document and archive commands, run as the real program.

#include "tests/runtime/ConsoleFolder.h"
#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ProjectPaths.h"
#include "model/LinkObject.h"
#include "model/ImageObject.h"
#include "model/ObjectProps.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/RecordWriter.h"
#include "model/ResourceResolver.h"
#include "model/ObjectCodes.h"
#include "tests/support/TempDir.h"
#include "model/TextObject.h"
#include "tests/support/WaveFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "tests/tools/OmtoolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

// Every record kind and every optional field of a document, with strings
// holding all 256 byte values, written field by field as stored: the dump
// reads no more than the records, so none of it has to name a real file.
// The first frame holds copies of its five objects.
std::vector<std::uint8_t> EveryRecordKind(int copies = 1)
{
    // The two strings split the 256 byte values: low runs from 0 to 127 and high from 128 to 255.
    // low begins with a NUL byte, so the dump shows it in full only if strings are stored and read
    // by length, not up to a terminator.
    std::string low, high;
    for (int b = 0; b < 128; ++b) {
        low += char(b);
        high += char(b + 128);
    }
    // The braces zero the fields not set below and the tail of the face name, which is why the
    // expected dump has 0 for escapement, quality and the rest. The face name ends in two bytes
    // above 127 to check that it is dumped like the other strings.
    LOGFONT font{};
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 238;
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "Times\x80\xff");
    CRecordWriter out;
    // The header takes up kHeaderSize bytes whatever the length of its text, so the text is copied
    // into a zeroed buffer and the whole buffer is written.
    char header[CDocumentFormat::kHeaderSize] = {};
    std::memcpy(header, CDocumentFormat::kHeaderText.data(), CDocumentFormat::kHeaderText.size());
    out.Bytes(header, sizeof header);
    out.String(RecordField::kDefaultTitle, low);
    // A flag decides whether an optional field follows it. The last 1 here announces the startup
    // sound, so the string below has to be written; with a 0 the reader would go straight on to
    // the font.
    for (const std::int32_t v : {1, 0, 1, 1})  // system menu, title bar, client edge, startup sound
        out.Int32(v);
    out.String(RecordField::kStartupSound, "start.wav");
    out.LogFont(font);
    // Text, highlight and background colour. 0xFFFFFFFF has to come out as 4294967295 and not -1,
    // and 0x123456 as 1193046, so colours are checked to be unsigned decimal numbers.
    for (const std::uint32_t colour : {0xFFFFFFFFu, 0x123456u, 0u})
        out.Color(colour);
    out.Int32(1);  // a default background
    out.String(RecordField::kDefaultBackground, high);
    out.Int32(1);
    // The archive path is empty and the other four hold a quote, a backslash and the byte 0x7F,
    // which the JSON has to escape.
    for (const RecordField field : {RecordField::kBuildFolder, RecordField::kArchivePath, RecordField::kProgramFolder,
                                    RecordField::kProgramName, RecordField::kDataFilePath})
        out.String(field, field == RecordField::kArchivePath ? "" : "a \"quoted\\ name\x7f/");
    // Width and height of new frames, then the number of frames. The count must match the two
    // frames written below.
    out.Int32(640);
    out.Int32(480);
    out.Int32(2);
    // A frame with its sound and background, holding every kind of object.
    out.String(RecordField::kFrameName, "Frame 1");
    out.String(RecordField::kFrameTitle, high);
    // The size is width 300, then height 200. The closing 1 announces the frame's sound name.
    for (const std::int32_t v : {7, 300, 200, 1})  // number, size, sound
        out.Int32(v);
    out.String(RecordField::kFrameSound, "s.wav");
    for (const std::int32_t v : {0x808080, 0, 1, 1})  // colour, default, transparent, background
        out.Int32(v);
    out.String(RecordField::kFrameBackground, "bg.bmp");
    // Each pass of the loop writes five objects: two texts, two images and a link. The count has
    // to change with the loop's body, or the reader would take object bytes for the next frame or
    // the reverse.
    out.Int32(5 * copies);
    for (int i = 0; i < copies; ++i) {
        out.Int32(kTextObject);
        // A text is stored as its length and then its bare bytes, with no terminator, so 3 must
        // equal the number of bytes written next.
        out.Int32(3);
        out.Bytes("a\nb", 3);
        out.Color(RGB(1, 2, 3));
        // A colour is stored with red in the lowest byte: 250 + 251 * 256 + 252 * 65536 =
        // 16579578, the hiliteColor in the expected dump.
        out.Color(RGB(250, 251, 252));
        // Left, top, right and bottom at the ends of the signed range. The dump gives them as
        // stored, though they make no sensible rectangle.
        out.Rect({-5, 6, INT_MAX, INT_MIN});
        out.LogFont(font);
        out.Int32(kTextObject);
        // A text of length 0 has no bytes at all; its colours follow the length directly.
        out.Int32(0);
        out.Color(0);
        out.Color(0);
        out.Rect({});
        out.LogFont(LOGFONT{});
        out.Int32(kImageObject);
        // The second 1 says that an image is there, so its name, left and top follow. The
        // highlight flag after them then announces the highlight's name.
        for (const std::int32_t v : {1, 1})  // transparent, image
            out.Int32(v);
        out.String(RecordField::kImage, low);
        for (const std::int32_t v : {10, 20, 1, 1})  // left, top, highlight, has highlight
            out.Int32(v);
        out.String(RecordField::kHiliteImage, "hi.bmp");
        out.Int32(kImageObject);
        // Transparent 0, image 0, highlight 0, has highlight 1. With no image its name, left and
        // top are not stored either, so the record ends after these four numbers and the dump has
        // no such members.
        for (const std::int32_t v : {0, 0, 0, 1})
            out.Int32(v);
        out.Int32(kLinkObject);
        for (const std::int32_t v : {2, 3, 4})  // command, action, cursor
            out.Int32(v);
        // Unlike the optional names of frames and images, a link's strings are stored whatever its
        // flags say. They have to be written even when empty.
        out.String(RecordField::kLinkTarget, high);
        out.Int32(1);
        out.String(RecordField::kLinkFirstTitle, "");
        out.String(RecordField::kLinkSecondTitle, "second");
        out.String(RecordField::kLinkCommandLine, "run \"this\"");
        out.String(RecordField::kLinkUrl, "http://example.org/?a=1&b=2");
        out.Int32(1);
        out.String(RecordField::kLinkOverSound, "over.wav");
        // The click sound is off, yet its empty string follows; leaving it out would shift what
        // comes after it.
        out.Int32(0);
        out.String(RecordField::kLinkClickSound, "");
        out.Int32(1);
        out.Rect({1, 2, 3, 4});
    }
    // A frame with none of its optional fields and no objects.
    out.String(RecordField::kFrameName, "");
    out.String(RecordField::kFrameTitle, "");
    // Number 8, width 1, height 1, sound 0, colour 0, default 1, transparent 0, background 0,
    // objects 0. As the sound and background flags are 0, no names stand between the numbers, and
    // the frame ends with the object count.
    for (const std::int32_t v : {8, 1, 1, 0, 0, 1, 0, 0, 0})
        out.Int32(v);
    // The first frame's number closes the document and has 16 bits, where the other numbers have
    // 32. The damage tests count their offsets back from these two bytes.
    out.Int16(1);
    return out.Release();
}

class OmtoolDocument : public ::testing::Test {
protected:
    // Makes a project of one frame with a text, an image and a link, through the model's own
    // classes rather than field by field. The image and the click sound are real files, which the
    // archive test needs in order to pack them.
    void SetUp() override
    {
        const BmpFixture f = BmpFixture::Indexed8(4, 3, ConsolePaletteEntries(), [](int x, int) { return std::uint8_t(x); });
        // The name holds the byte 0xE9, outside ASCII, so the tests also cover how such a path
        // reaches the tool and how it is shown in the dump.
        m_bitmap = m_dir.Write("pic\xe9.bmp", f.Build());
        m_wave = m_dir.Write("click.wav", WaveOfSize(60));
        CConsole console(m_resolver);
        console.m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = "Frame 1";
        frame->m_nNumber = 2;
        frame->m_strTitle = "Welcome";
        frame->SetSize(300, 200);
        LOGFONT font{};
        font.lfHeight = -16;
        std::strcpy(font.lfFaceName, "Arial");
        frame->AppendObject(std::make_unique<CTextObject>("Hi", POINT{1, 2}, font, RGB(1, 2, 3), RGB(4, 5, 6)));
        ObjectProps image;
        image.type = kImageObject;
        // Only left and top matter for the dump: an image record stores no right or bottom.
        image.rect = {7, 8, 0, 0};
        image.imageFile = m_bitmap;
        frame->AppendObject(std::make_unique<CImageObject>(m_resolver, image));
        ObjectProps link;
        link.type = kLinkObject;
        link.command = kWebHyperlink;
        link.url = "http://example.org/";
        // The over sound is left unset, so that the dump can show a link string that is empty but
        // present.
        link.hasClickSound = true;
        link.clickSound = m_wave;
        frame->AppendObject(std::make_unique<CLinkObject>(link));
        console.m_frames.push_back(std::move(frame));
        m_doc = m_dir.File("project.omd");
        // The frame was moved into the console, which still owns it; Write gets a plain pointer
        // and must run before console goes out of scope. No project paths are passed, so the file
        // names are stored absolute, which the rewrite test relies on.
        CDocumentFormat::Write(m_doc, console.m_settings, {console.m_frames[0].get()});
    }

    CTempDir m_dir;
    // The catalog has to be declared before the resolver, which is initialised from it; members
    // are built in the order of their declaration.
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_bitmap, m_wave, m_doc;
};

TEST_F(OmtoolDocument, DumpShowsEveryFieldAsStored)
{
    const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(m_doc.c_str())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.json["ok"].toBool());
    EXPECT_EQ(r.json["header"].toString(), "Ombrix Developer Document. Version *1.0*.");
    const QJsonObject settings = r.json["settings"].toObject();
    EXPECT_EQ(settings["defaultTitle"].toString(), "DEFAULT TITLE");
    EXPECT_EQ(settings["startupSoundOn"].toInt(), 0);
    EXPECT_FALSE(settings.contains("startupSound")) << "a field whose flag is 0 is absent";
    EXPECT_EQ(settings["defaultFont"].toObject()["faceName"].toString(), "Arial");
    // Read with toInteger because a colour can use all 32 bits: for a value above INT_MAX, toInt
    // would give its default of 0.
    EXPECT_EQ(settings["defaultTextColor"].toInteger(), RGB(51, 51, 255));
    EXPECT_EQ(r.json["defaultWidth"].toInt(), 400);
    EXPECT_EQ(r.json["frameCount"].toInt(), 1);
    EXPECT_EQ(r.json["firstFrame"].toInt(), 0);
    const QJsonObject frame = r.json["frames"].toArray()[0].toObject();
    EXPECT_EQ(frame["title"].toString(), "Welcome");
    EXPECT_EQ(frame["number"].toInt(), 2);
    EXPECT_EQ(frame["objectCount"].toInt(), 3);
    const QJsonArray objects = frame["objects"].toArray();
    EXPECT_EQ(objects[0].toObject()["textLength"].toInt(), 2);
    EXPECT_EQ(objects[0].toObject()["font"].toObject()["height"].toInt(), -16);
    const QJsonObject image = objects[1].toObject();
    EXPECT_EQ(image["imageLoaded"].toInt(), 1);
    // Each byte of a name becomes the character of the same code.
    EXPECT_EQ(image["image"].toString(), QString::fromLatin1(m_bitmap.c_str()));
    EXPECT_EQ(image["left"].toInt(), 7);
    // The image has no highlight, so its name is left out altogether, whereas the link's unset
    // over sound below is an empty string.
    EXPECT_FALSE(image.contains("hiliteImage"));
    const QJsonObject link = objects[2].toObject();
    EXPECT_EQ(link["url"].toString(), "http://example.org/");
    EXPECT_EQ(link["clickSoundOn"].toInt(), 1);
    EXPECT_EQ(link["overSound"].toString(), "") << "link strings are always there";
}

// The dump of EveryRecordKind() as it has always been: members in the order
// of their keys, each byte of a string the character of its code, every
// control character a \u00xx escape.
const char kEveryRecordKindDump[] =
    R"json({"defaultHeight":480,"defaultWidth":640,"firstFrame":1,"frameCount":2,"frames":[)json"
    R"json({"bgColor":8421504,"bgImage":"bg.bmp","bgLoaded":1,"bgTransparent":1,"bgUseDefault":0,"height":200,"name":"Frame 1","number":7,"objectCount":5,"objects":[)json"
    R"json({"bottom":-2147483648,"font":{"charSet":238,"clipPrecision":0,"escapement":0,"faceName":"Times\u0080ÿ","height":-13,"italic":1,"orientation":0,"outPrecision":0,"pitchAndFamily":34,"quality":0,"strikeOut":0,"underline":0,"weight":700,"width":0},"hiliteColor":16579578,"left":-5,"right":2147483647,"text":"a\nb","textColor":197121,"textLength":3,"top":6,"type":0},)json"
    R"json({"bottom":0,"font":{"charSet":0,"clipPrecision":0,"escapement":0,"faceName":"","height":0,"italic":0,"orientation":0,"outPrecision":0,"pitchAndFamily":0,"quality":0,"strikeOut":0,"underline":0,"weight":0,"width":0},"hiliteColor":0,"left":0,"right":0,"text":"","textColor":0,"textLength":0,"top":0,"type":0},)json"
    R"json({"hasHilite":1,"hiliteImage":"hi.bmp","hiliteLoaded":1,"image":"\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000b\f\r\u000e\u000f\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a\u001b\u001c\u001d\u001e\u001f !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u007f","imageLoaded":1,"left":10,"top":20,"transparent":1,"type":5},)json"
    R"json({"hasHilite":1,"hiliteLoaded":0,"imageLoaded":0,"transparent":0,"type":5},)json"
    R"json({"action":3,"bottom":4,"clickSound":"","clickSoundOn":0,"command":2,"commandLine":"run \"this\"","cursor":4,"firstTitle":"","frame":1,"left":1,"overSound":"over.wav","overSoundOn":1,"right":3,"secondTitle":"second","target":"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008a\u008b\u008c\u008d\u008e\u008f\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009a\u009b\u009c\u009d\u009e\u009f ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ","top":2,"trackSecondWindow":1,"type":1,"url":"http://example.org/?a=1&b=2"}],"sound":"s.wav","soundOn":1,"title":"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008a\u008b\u008c\u008d\u008e\u008f\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009a\u009b\u009c\u009d\u009e\u009f ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ","width":300},)json"
    R"json({"bgColor":0,"bgLoaded":0,"bgTransparent":0,"bgUseDefault":1,"height":1,"name":"","number":8,"objectCount":0,"objects":[)json"
    R"json(],"soundOn":0,"title":"","width":1}],"header":"Ombrix Developer Document. Version *1.0*.","ok":true,"settings":{"archivePath":"","buildFolder":"a \"quoted\\ name\u007f/","clientEdge":1,"dataFilePath":"a \"quoted\\ name\u007f/","defaultBg":"\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008a\u008b\u008c\u008d\u008e\u008f\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009a\u009b\u009c\u009d\u009e\u009f ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ","defaultBgColor":0,"defaultBgLoaded":1,"defaultBgTransparent":1,"defaultFont":{"charSet":238,"clipPrecision":0,"escapement":0,"faceName":"Times\u0080ÿ","height":-13,"italic":1,"orientation":0,"outPrecision":0,"pitchAndFamily":34,"quality":0,"strikeOut":0,"underline":0,"weight":700,"width":0},"defaultHiliteColor":1193046,"defaultTextColor":4294967295,"defaultTitle":"\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t\n\u000b\f\r\u000e\u000f\u0010\u0011\u0012\u0013\u0014\u0015\u0016\u0017\u0018\u0019\u001a\u001b\u001c\u001d\u001e\u001f !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u007f","programFolder":"a \"quoted\\ name\u007f/","programName":"a \"quoted\\ name\u007f/","startupSound":"start.wav","startupSoundOn":1,"systemMenu":1,"titleBar":0}})json" "\n";

// object as one compact line with every control character escaped: what
// omtool has always printed for a JSON object it read.
QString JsonLine(const QJsonObject& object)
{
    QString out;
    // The text is decoded before it is looked at, since the test below is for characters and not
    // bytes. The UTF-8 form of À is C3 80, and its second byte alone would pass for a control
    // character.
    for (const QChar c : QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            out += QStringLiteral("\\u00") + QString::number(c.unicode(), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out + '\n';
}

TEST_F(OmtoolDocument, DumpOfEveryRecordKindIsAsItWas)
{
    const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("every.omd", EveryRecordKind()).c_str())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), kEveryRecordKindDump);
}

// Each dump is the one line Qt's JSON writer makes of the same members.
TEST_F(OmtoolDocument, DumpIsTheJsonWritersLine)
{
    CConsoleFolder folder;
    folder.AddFrame(2, 300, 200, "Welcome \x1b[2J");
    folder.Build();
    // A built console's data file is read by the same command as a project file, so it is held to
    // the same rule.
    const std::string built = (folder.Folder().Path() / "Ombrix.dat").string();
    // The large one is written out in many pieces.
    for (const std::string& doc : {m_doc, built, m_dir.Write("every.omd", EveryRecordKind()),
                                   m_dir.Write("large.omd", EveryRecordKind(500))}) {
        const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(doc.c_str())});
        ASSERT_EQ(r.status, 0) << doc << ": " << r.err.toStdString();
        // Needed before the comparison: a refusal is also one well-formed JSON line and would pass
        // it.
        ASSERT_TRUE(r.json["ok"].toBool()) << doc;
        // QJsonObject keeps its members sorted by key, so writing the parsed object again checks
        // the order of the members as well as the escapes and the lack of spaces.
        EXPECT_EQ(r.out, JsonLine(r.json)) << doc;
    }
}

// Damage anywhere, even in the document's last bytes, gives the one line
// that says so: no part of the dump comes before it.
TEST_F(OmtoolDocument, DamageLateInTheFileGivesOnlyTheRefusal)
{
    // Far more JSON than is written out at once.
    const std::vector<std::uint8_t> good = EveryRecordKind(500);
    // cut is the number of bytes taken off the end, and byte replaces the one at offset at. An at
    // of 0 means that nothing is replaced.
    struct Case { const char* name; std::size_t cut; std::size_t at; std::uint8_t byte; };
    // The last frame's width is 1, 34 bytes before the end.
    for (const Case c : {Case{"the first frame's number cut", 1, 0, 0}, Case{"the last frame cut", 9, 0, 0},
                         Case{"a last frame of no width", 0, good.size() - 2 - 8 * 4, 0}}) {
        std::vector<std::uint8_t> bytes = good;
        bytes.resize(bytes.size() - c.cut);
        if (c.at)
            bytes[c.at] = c.byte;
        const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("damaged.omd", bytes).c_str())});
        // A refused document is still a successful run of dump-doc: the status is 0 and the
        // refusal is told in the JSON.
        EXPECT_EQ(r.status, 0) << c.name;
        // Checking the exact list of keys shows that no member of a dump, such as header or
        // settings, was printed along with the refusal.
        EXPECT_EQ(r.json.keys(), QStringList({"message", "ok"})) << c.name << ": " << r.out.toStdString();
        EXPECT_FALSE(r.json["ok"].toBool()) << c.name;
        EXPECT_TRUE(r.json["message"].toString().startsWith("Error Loading Ombrix Project: The project file is damaged"))
            << c.name << ": " << r.out.toStdString();
        EXPECT_EQ(r.out, JsonLine(r.json)) << c.name;
    }
    // A cut within a rectangle is told at the field it cuts: the last
    // link's bottom starts 50 bytes before the end (its 4 bytes, then the
    // last frame's 44 and the first frame's number).
    std::vector<std::uint8_t> cut = good;
    // The last frame's 44 bytes are two empty strings of 4 bytes each and nine 32-bit numbers, so
    // 4 + 44 + 2 = 50. The file now ends just after the link's right edge, and the byte named in
    // the message equals the new length.
    cut.resize(good.size() - 50);
    const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("cut.omd", cut).c_str())});
    EXPECT_EQ(r.json["message"].toString().toStdString(),
              "Error Loading Ombrix Project: The project file is damaged (the file ends early at byte " +
                  std::to_string(good.size() - 50) + ").");
}

TEST_F(OmtoolDocument, DumpOfARefusedFileSaysWhatTheDesignerWouldShow)
{
    auto bytes = CTempDir::Read(m_doc);
    // Takes the first frame's number and 3 of the 4 bytes of the link's bottom edge, the last
    // value of the only frame.
    bytes.resize(bytes.size() - 5);
    const ToolRun cut = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("cut.omd", bytes).c_str())});
    EXPECT_EQ(cut.status, 0);
    EXPECT_FALSE(cut.json["ok"].toBool());
    EXPECT_TRUE(cut.json["message"].toString().startsWith("Error Loading Ombrix Project: The project file is damaged"));
    // Spoils the first letter of the header while the end stays cut. The message must now be about
    // the header, which shows that it is checked before the rest is read.
    bytes[0] = 'o';
    const ToolRun wrong = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("wrong.omd", bytes).c_str())});
    EXPECT_EQ(wrong.json["message"].toString(), "Error Loading Ombrix Project: Incompatible Project File");
    // A file that cannot be opened is a failure of the command, with status 1, unlike one that was
    // read and refused.
    EXPECT_EQ(Omtool({"dump-doc", "/nonexistent.omd"}).status, 1);
}

// A console whose first frame has a size no frame can have (or whose new
// frames would have one): render and dump-doc refuse it as damaged, as the
// player and the designer do, without making anything of that size (under
// a limit of a gigabyte of address space, where a canvas of 100000 x 100000
// pixels would take ten). The largest frame the frame sheet makes still
// renders under that limit.
TEST(OmtoolFrameSize, AFrameSizeNoFrameCanHaveIsRefusedAsDamaged)
{
    struct Case { int width, height, defaultWidth; bool refused; };
    // 16385 x 200 is about 3.3 million pixels, fewer than the 6.24 million of 2400 x 2600, which
    // is accepted. So each side has to be checked by itself; a limit on the area would let it
    // through.
    for (const Case c : {Case{2400, 2600, 400, false}, Case{100000, 100000, 400, true}, Case{16385, 200, 400, true},
                         Case{-1, 200, 400, true}, Case{300, 0, 400, true}, Case{INT_MIN, INT_MAX, 400, true},
                         // The size new frames take, stored beside the frames.
                         Case{300, 200, -1, true}, Case{300, 200, 100000, true}}) {
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height) + ", new frames " +
                                 std::to_string(c.defaultWidth) + " wide";
        CConsoleFolder folder;
        // Must be set before Build, which writes the settings into the data file along with the
        // frames.
        folder.Settings().m_nDefaultWidth = c.defaultWidth;
        folder.AddFrame(2, c.width, c.height, "Welcome");
        folder.Build();
        const QString dir = QString::fromLocal8Bit(folder.Folder().Path().c_str());
        const QString png = dir + "/frame.png";
        // The last argument puts the run under the address-space limit, so a canvas made before
        // the size is checked would fail there instead of giving the expected message.
        const ToolRun render = Omtool({"render", dir, png}, true);
        const ToolRun dump = Omtool({"dump-doc", dir + "/Ombrix.dat"}, true);
        if (!c.refused) {
            EXPECT_EQ(render.status, 0) << name << ": " << render.err.toStdString();
            EXPECT_TRUE(std::filesystem::exists(png.toStdString())) << name;
            EXPECT_TRUE(dump.json["ok"].toBool()) << name;
            continue;
        }
        // The two commands report the same refusal differently: render fails with status 1 and a
        // message on its error output, while dump-doc ends with 0 and says so in its JSON.
        EXPECT_EQ(render.status, 1) << name;
        EXPECT_TRUE(render.err.contains("Failed to load Ombrix Data File.")) << name << ": " << render.err.toStdString();
        // A refused console must not leave a picture behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(png.toStdString())) << name;
        EXPECT_EQ(dump.status, 0) << name << ": " << dump.err.toStdString();
        EXPECT_FALSE(dump.json["ok"].toBool()) << name;
        EXPECT_TRUE(dump.json["message"].toString().startsWith("Error Loading Ombrix Project: The project file is damaged"))
            << name << ": " << dump.out.toStdString();
    }
}

TEST_F(OmtoolDocument, RewriteGivesTheSameBytes)
{
    // The fixture names its files absolute, as older designers stored them:
    // a rewrite stores them as the designer saves, relative to the folder,
    // and a rewrite of that gives the same bytes.
    const std::string out = m_dir.File("again.omd");
    const ToolRun r = Omtool({"rewrite-doc", QString::fromLocal8Bit(m_doc.c_str()), QString::fromLocal8Bit(out.c_str())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The original and the copy lie in the same folder, so one set of paths serves both for
    // reading the original here and for the expected bytes.
    const CProjectPaths paths = CProjectPaths::ForProject(out);
    const auto read = CDocumentFormat::Read(m_doc, m_resolver, &paths);
    // The expected bytes are made in this process by the model's own reading and writing, so the
    // tool must neither add to nor lose anything from what these give.
    EXPECT_EQ(CTempDir::Read(out), CDocumentFormat::Serialize(read->m_settings, read->Frames(), &paths));
    const std::string twice = m_dir.File("twice.omd");
    const ToolRun again = Omtool({"rewrite-doc", QString::fromLocal8Bit(out.c_str()), QString::fromLocal8Bit(twice.c_str())});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    // The first rewrite may change the names from absolute to relative; the second starts from
    // relative ones and has nothing left to change.
    EXPECT_EQ(CTempDir::Read(twice), CTempDir::Read(out));
    const auto bytes = CTempDir::Read(out);
    const std::string absolute = m_bitmap;
    // search returns the end when it finds nothing, so this says that the bitmap's absolute path
    // is nowhere in the rewritten file.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), absolute.begin(), absolute.end()), bytes.end());
}

TEST_F(OmtoolDocument, ArchiveHoldsTheBitmapThenTheSound)
{
    const std::string archive = m_dir.File("Ombrix.omr");
    const ToolRun made = Omtool({"archive", QString::fromLocal8Bit(m_doc.c_str()), QString::fromLocal8Bit(archive.c_str())});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const ToolRun r = Omtool({"dump-archive", QString::fromLocal8Bit(archive.c_str())});
    ASSERT_TRUE(r.json["ok"].toBool());
    EXPECT_TRUE(r.json["identification"].toString().startsWith("Ombrix Resource Archive VERSION *1.0*. "));
    // One entry for the image and one for the link's click sound; the text object names no file.
    EXPECT_EQ(r.json["entryCount"].toInt(), 2);
    const QJsonArray entries = r.json["entries"].toArray();
    EXPECT_EQ(entries[0].toObject()["type"].toInt(), 0);
    EXPECT_EQ(entries[0].toObject()["dataOffset"].toInt(), 260 + 268);
    // The entry carries the sound's name as the document stores it, here the absolute path, with
    // each byte shown as the character of its code.
    EXPECT_EQ(entries[1].toObject()["name"].toString(), QString::fromLatin1(m_wave.c_str()));
    const auto wave = CTempDir::Read(m_wave);
    // Equal hashes show that the sound's data went into the archive and came out of it byte for
    // byte as in the file.
    EXPECT_EQ(entries[1].toObject()["sha256"].toString(),
              QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(wave.data()), qsizetype(wave.size())),
                                       QCryptographicHash::Sha256).toHex());

    // A project document is a readable file with the wrong header, so dump-archive answers with a
    // refusal in JSON.
    const ToolRun notArchive = Omtool({"dump-archive", QString::fromLocal8Bit(m_doc.c_str())});
    EXPECT_FALSE(notArchive.json["ok"].toBool());
    EXPECT_TRUE(notArchive.json["message"].toString().startsWith("Error: Could not read archive header."));
}

}  // namespace
