/*
 * Builds consoles in memory, turns them into document bytes and reads them back, whole or
 * deliberately damaged, to pin down the layout and the refusals of the document format. One
 * fixture supplies bitmaps on disk and a console with many kinds of records; a second one derived
 * from it makes small documents in which a field's offset can be computed and its bytes
 * overwritten. Damage must end in an exception that gives the right words and byte offset, with no
 * bitmap references left behind. The remaining tests go through real files: saving, naming the
 * file in a failure, and refusing one too large before making room for it.
 */
#include "model/Console.h"
#include "model/DocumentCheck.h"
#include "model/DocumentFormat.h"
#include "tests/support/FailurePrinter.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/PageAligned.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"
#include "resources/StringTables.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cstring>

namespace {

// The bitmaps are written while the fixture is being built, so the console made below can load
// them. A test that deletes or reloads them works on its own folder, since each test gets a fresh
// fixture.
class DocumentTest : public ::testing::Test {
protected:
    // A console with every kind of record: settings with a startup sound and
    // a default background, a frame with its own background and sound, a
    // text, an image with a hilite image and links of several commands.
    std::unique_ptr<CConsole> MakeConsole()
    {
        auto console = std::make_unique<CConsole>(m_resolver);
        ConsoleSettings& s = console->m_settings;
        // The defaults replace the whole settings object, so they have to come first; the
        // assignments after them would otherwise be lost.
        s = ConsoleSettings::NewProject();
        s.m_bStartupSound = true;
        s.m_strStartupSound = "/media/start.wav";
        s.SetDefaultBackground(m_resolver, m_background);
        s.m_strBuildFolder = "/build/";
        s.m_strProgramName = "Ombrix.exe";
        s.m_nFirstFrame = 3;

        for (int n = 1; n <= 2; ++n) {
            // The frames are numbered 2 and 3, so the first-frame number 3 set above means the
            // second one. Both store a sound and a background name while the flags for using them
            // differ, so the names have to survive a save whether their flag is on or off.
            auto frame = std::make_unique<CConsoleFrame>(m_resolver);
            frame->m_strName = "Frame " + std::to_string(n);
            frame->m_nNumber = n + 1;
            frame->m_strTitle = "Title " + std::to_string(n);
            frame->SetSize(320, 240);
            frame->m_bHasSound = n == 1;
            frame->m_strSound = "/media/frame.wav";
            frame->Background().m_bUseDefault = n == 2;
            frame->Background().SetImage(m_picture);
            frame->AppendObject(std::make_unique<CTextObject>("Line one\r\nLine two", POINT{5, 6}, TestFont(),
                                                              RGB(1, 2, 3), RGB(4, 5, 6)));
            ObjectProps image;
            image.type = kImageObject;
            image.rect = {30, 40, 0, 0};
            image.imageFile = m_picture;
            image.hasHiliteImage = true;
            image.hiliteImageFile = m_hilite;
            image.transparent = true;
            frame->AppendObject(std::make_unique<CImageObject>(m_resolver, image));
            ObjectProps link;
            link.type = kLinkObject;
            link.command = kLaunchApplication;
            link.rect = {1, 2, 50, 60};
            link.target = "setup\\setup.exe";
            link.commandLine = "-x";
            link.trackSecondWindow = true;
            link.secondTitle = "Setup";
            link.hasClickSound = true;
            link.clickSound = "/media/click.wav";
            link.cursor = kCursorHand;
            link.action = kActionDisable;
            // Building the link as a launch puts the target, command line and second title into
            // it. Changing it to kQuit through SetProps leaves those fields filled, and a later
            // test looks for them after a save and a load.
            auto launcher = std::make_unique<CLinkObject>(link);
            link.command = kQuit;  // the launch fields stay in the link
            launcher->SetProps(link);
            // Each AppendObject goes below the one before, so from the top the frame holds the
            // text, the image and this link. Tests rely on that order when they pick objects by
            // index.
            frame->AppendObject(std::move(launcher));
            console->m_frames.push_back(std::move(frame));
        }
        return console;
    }

    std::vector<std::uint8_t> Bytes(const CConsole& console)
    {
        return CDocumentFormat::Serialize(console.m_settings, console.Frames());
    }

    // The folder is declared first because the initialisers of the three names write their bitmaps
    // into it, and it is destroyed last. The sizes 8 x 6, 9 x 7 and 20 x 20 all differ, so one
    // bitmap cannot pass for another.
    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_picture = WriteBitmap(m_dir, "picture.bmp", 8, 6);
    std::string m_hilite = WriteBitmap(m_dir, "hilite.bmp", 9, 7);
    std::string m_background = WriteBitmap(m_dir, "background.bmp", 20, 20);
};

// Comparing the bytes of a second save covers every field that is written without listing them.
// What it cannot show is a mistake made alike in reading and writing, so other tests check places
// in the layout directly.
TEST_F(DocumentTest, ReadingAndWritingAgainGivesTheSameBytes)
{
    const auto original = MakeConsole();
    const std::vector<std::uint8_t> bytes = Bytes(*original);
    const auto read = CDocumentFormat::Parse(bytes, m_resolver);
    EXPECT_EQ(Bytes(*read), bytes);
    EXPECT_EQ(read->m_frames.size(), 2u);
    EXPECT_EQ(read->m_settings.m_nFirstFrame, 3);
    EXPECT_FALSE(read->m_bDefaultBackgroundMissing);
    EXPECT_TRUE(read->m_framesMissingBackground.empty());
}

TEST_F(DocumentTest, HeaderIsTheTextThenZeros)
{
    const auto bytes = Bytes(*MakeConsole());
    // The text is spelled out here and not taken from the format's constant, so a change to what
    // is written fails this test. After it the header is filled with zeros up to byte 256, where
    // the records begin.
    const std::string text = "Ombrix Developer Document. Version *1.0*.";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + text.size()), text);
    EXPECT_TRUE(std::all_of(bytes.begin() + text.size(), bytes.begin() + 256, [](std::uint8_t b) { return b == 0; }));
}

// The header is the format's own; the programs' string tables still carry
// the same text for what they show.
// A read's room starts on a page and is not filled with zeros before the
// read fills it: room given back and taken again keeps its bytes.
TEST(DocumentReadBuffer, GrowsOnAPageWithoutZeroingItsRoom)
{
    std::vector<std::uint8_t, PageAligned<std::uint8_t>> bytes(3 * 4096, 0xAB);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % 4096, 0u);
    // Shrinking a vector keeps its memory, so growing it again reuses the same room. A standard
    // allocator would set the regained elements to 0; this one leaves them alone, and all 12288
    // bytes still read 0xAB.
    bytes.resize(1);
    bytes.resize(3 * 4096);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::uint8_t(0xAB)), 3 * 4096);
}

TEST(DocumentHeader, StringTablesShowTheFormatsText)
{
    EXPECT_EQ(DesignerStrings().Text(strings::designer::kDocumentSignature), CDocumentFormat::kHeaderText);
    EXPECT_EQ(RuntimeStrings().Text(strings::runtime::kDocumentSignature), CDocumentFormat::kHeaderText);
}

TEST_F(DocumentTest, LinkKeepsFieldsOfAnEarlierCommandThroughSaveAndLoad)
{
    const auto read = CDocumentFormat::Parse(Bytes(*MakeConsole()), m_resolver);
    // The link was appended last, so it is the lowest object and comes first in the walk from the
    // bottom. Its type is checked before the unchecked cast.
    CScreenObject* o = read->m_frames[0]->ObjectsBottomUp().front();
    ASSERT_EQ(o->GetType(), kLinkObject);
    const auto* link = static_cast<CLinkObject*>(o);
    EXPECT_EQ(link->m_nCommand, kQuit);
    EXPECT_EQ(link->m_strTarget, "setup\\setup.exe");
    EXPECT_EQ(link->m_strCommandLine, "-x");
    EXPECT_EQ(link->m_strSecondTitle, "Setup");
    EXPECT_EQ(*link->GetRect(), (RECT{1, 2, 50, 60}));
}

TEST_F(DocumentTest, ObjectsAreListedTopFirst)
{
    const auto read = CDocumentFormat::Parse(Bytes(*MakeConsole()), m_resolver);
    CConsoleFrame& frame = *read->m_frames[0];
    std::vector<ObjectType> types;
    for (const CScreenObject* o : frame.Objects())
        types.push_back(o->GetType());
    // The console appended a text, an image and a link in that order, and reading must bring them
    // back the same way round. A reader that put each new object on top would return them
    // reversed.
    EXPECT_EQ(types, (std::vector<ObjectType>{kTextObject, kImageObject, kLinkObject}));
}

// A bitmap lost on this machine may come back: the image keeps what its
// record said and is written again as it was read.
TEST_F(DocumentTest, ImageWithoutItsBitmapsIsWrittenAsItWasRead)
{
    struct Case {
        const char* name;
        bool imageGone, hiliteGone;
    };
    const Case cases[] = {{"ImageGone", true, false}, {"HiliteGone", false, true}, {"BothGone", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for every case because the case before may have deleted one.
        // The document is saved while they still exist, so its record names both.
        m_picture = WriteBitmap(m_dir, "picture.bmp", 8, 6);
        m_hilite = WriteBitmap(m_dir, "hilite.bmp", 9, 7);
        const auto bytes = Bytes(*MakeConsole());
        // Emptying the catalog makes the next read go to the disk. A bitmap still held there could
        // be found by name although its file is gone, and the case would then test nothing.
        m_catalog.RemoveAll();
        if (c.imageGone)
            std::filesystem::remove(m_picture);
        if (c.hiliteGone)
            std::filesystem::remove(m_hilite);
        const auto image = [](const CConsole& console) {
            return static_cast<CImageObject*>(console.m_frames[0]->Objects()[1]);
        };
        const auto read = CDocumentFormat::Parse(bytes, m_resolver);
        EXPECT_EQ(image(*read)->IsImageLoaded(), !c.imageGone);
        EXPECT_EQ(image(*read)->IsHiliteLoaded(), !c.hiliteGone);
        // The console read without its bitmaps is saved and read once more, still without them.
        // Names, position and flags must come through both trips; a reader that dropped the name
        // of a bitmap it could not load would lose it here.
        const auto reread = CDocumentFormat::Parse(Bytes(*read), m_resolver);
        const CImageObject& again = *image(*reread);
        EXPECT_EQ(again.GetImageName(), m_picture);
        EXPECT_EQ(again.GetHiliteName(), m_hilite);
        EXPECT_EQ(again.GetPosition(), (POINT{30, 40}));
        EXPECT_TRUE(again.HasHilite());
        EXPECT_TRUE(again.IsTransparent());
        if (c.imageGone) {
            EXPECT_EQ(*again.GetRect(), (RECT{30, 40, 30 + CImageObject::kMissingWidth, 40 + CImageObject::kMissingHeight}))
                << "room for the box that stands in for it";
        }
    }
}

TEST_F(DocumentTest, ZeroFramesEndWithTheFirstFrameNumber)
{
    CConsole console(m_resolver);
    console.m_settings = ConsoleSettings::NewProject();
    console.m_settings.m_nFirstFrame = -2;
    const auto bytes = Bytes(console);
    ASSERT_GE(bytes.size(), 6u);
    // A document without frames ends with a 32-bit frame count of 0 and the first-frame number in
    // 16 bits, low byte first. The number -2 is 0xFFFE in 16 bits, so its bytes are FE FF.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 6, bytes.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0xFE, 0xFF}));
    EXPECT_TRUE(CDocumentFormat::Parse(bytes, m_resolver)->m_frames.empty());
}

// The default frame size sits between the settings record and the frame
// count, width first; a round trip alone would not show the two swapped.
TEST_F(DocumentTest, DefaultWidthComesBeforeDefaultHeight)
{
    CConsole console(m_resolver);
    console.m_settings = ConsoleSettings::NewProject();
    console.m_settings.m_nDefaultWidth = 0x0201;
    console.m_settings.m_nDefaultHeight = 0x0403;
    auto bytes = Bytes(console);
    ASSERT_GE(bytes.size(), 14u);
    // The tail without frames is 14 bytes: width 4, height 4, frame count 4 and first-frame number
    // 2. The bytes of the two sizes are all different, 0x0201 giving 1, 2 and 0x0403 giving 3, 4,
    // so swapped fields or swapped bytes would both show.
    const auto size = bytes.end() - 14;
    EXPECT_EQ(std::vector<std::uint8_t>(size, size + 8), (std::vector<std::uint8_t>{1, 2, 0, 0, 3, 4, 0, 0}));

    // Now the bytes are set by hand and only the reader is tested. 640 is 0x0280 and 480 is
    // 0x01E0, each stored low byte first.
    const std::uint8_t other[8] = {0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0};  // 640, then 480
    std::copy(std::begin(other), std::end(other), size);
    const auto read = CDocumentFormat::Parse(bytes, m_resolver);
    EXPECT_EQ(read->m_settings.m_nDefaultWidth, 640);
    EXPECT_EQ(read->m_settings.m_nDefaultHeight, 480);
}

TEST_F(DocumentTest, HeaderMustMatchExactly)
{
    auto bytes = Bytes(*MakeConsole());
    auto trailing = bytes;
    trailing[200] = 'x';  // after the terminating zero: ignored
    EXPECT_NO_THROW(CDocumentFormat::Parse(trailing, m_resolver));
    auto lower = bytes;
    // One letter in the other case is enough for a refusal, so the text is compared byte for byte.
    // A file of 100 bytes, shorter than the header itself, is refused as a mismatch too and not as
    // a document that ends early.
    lower[0] = 'o';
    EXPECT_THROW(CDocumentFormat::Parse(lower, m_resolver), CHeaderMismatch);
    EXPECT_THROW(CDocumentFormat::Parse({bytes.begin(), bytes.begin() + 100}, m_resolver), CHeaderMismatch);
}

TEST_F(DocumentTest, EveryTruncationIsRefusedWholeAndReleasesItsBitmaps)
{
    const auto bytes = Bytes(*MakeConsole());
    // The catalog starts out empty, so any reference found in the loop was left by a failed read.
    // The cuts start at 256 because a shorter piece already fails on its header.
    m_catalog.RemoveAll();
    for (std::size_t cut = 256; cut < bytes.size(); ++cut) {
        EXPECT_THROW(CDocumentFormat::Parse({bytes.begin(), bytes.begin() + cut}, m_resolver), CFormatError) << cut;
        // A read may have loaded several bitmaps before it meets the cut. They belong to a console
        // that is never handed out, so every reference has to be gone once the exception has
        // arrived.
        for (const std::string& name : {m_picture, m_hilite, m_background})
            ASSERT_EQ(m_catalog.GetRefs(name), 0) << "cut at " << cut;
    }
}

// A check refuses exactly what a read refuses, with the same words and at
// the same byte: every cut of a document with every kind of record, and
// every byte of it set to 0xFF or 0x80 in turn (counts, sizes and types
// out of range).
TEST_F(DocumentTest, CheckRefusesWhatAReadRefuses)
{
    const auto good = Bytes(*MakeConsole());
    // Turns a read or a check into one string: "read" on success, otherwise the message and its
    // offset. Short cuts and changes to the header text end in a header mismatch, which has to be
    // a CFormatError to be caught here.
    const auto outcome = [](auto&& read) -> std::string {
        try {
            read();
            return "read";
        } catch (const CFormatError& e) {
            return e.what() + std::string(" at ") + std::to_string(e.Offset());
        }
    };
    std::vector<std::vector<std::uint8_t>> damaged;
    // A good document of N bytes gives N cuts, 2N copies with one byte changed, and the document
    // itself, 3N + 1 in all. Some changed copies still read, for instance where the byte belongs
    // to a name or a colour, and the check must accept those as well.
    for (std::size_t cut = 0; cut < good.size(); cut += 1)
        damaged.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t byte : {std::uint8_t(0xFF), std::uint8_t(0x80)}) {
            damaged.push_back(good);
            damaged.back()[at] = byte;
        }
    }
    damaged.push_back(good);
    int refused = 0;
    for (const std::vector<std::uint8_t>& bytes : damaged) {
        const std::string read = outcome([&] { CDocumentFormat::Parse(bytes, m_resolver); });
        const std::string checked = outcome([&] { CDocumentCheck::Check(bytes); });
        ASSERT_EQ(checked, read) << bytes.size() << " bytes";
        refused += read != "read";
    }
    // Each of the N cuts is refused, so a count above N means that changed bytes were refused too
    // and the comparison was not made on truncation alone.
    EXPECT_GT(refused, int(good.size())) << "the cuts at least are refused";
    EXPECT_EQ(CDocumentCheck::Check(good), 3);
}

// Offsets of fields in a small document: one frame, no sound, one object.
class DamagedDocumentTest : public DocumentTest {
protected:
    std::vector<std::uint8_t> SingleObject(std::unique_ptr<CScreenObject> object)
    {
        CConsole console(m_resolver);
        console.m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        // A size has to be set before saving, because a frame of 0 x 0 would be refused on reading
        // and a test would fail for the wrong reason.
        frame->SetSize(320, 240);
        frame->m_strName = "Frame 1";
        frame->AppendObject(std::move(object));
        console.m_frames.push_back(std::move(frame));
        return Bytes(console);
    }
    // Where the object record starts: after the frame's fixed fields.
    static std::size_t ObjectStart(const std::vector<std::uint8_t>& bytes, std::size_t objectRecordSize)
    {
        // After the only object of the only frame comes nothing but the 2 bytes of the first-frame
        // number, so the start is found by counting back from the end. The record size given must
        // be exact, and the document must have one frame with one object.
        return bytes.size() - 2 - objectRecordSize;
    }
    static void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v)
    {
        // The offset need not be a multiple of four, so the value is copied byte by byte and not
        // stored through an integer pointer.
        std::memcpy(bytes.data() + at, &v, 4);
    }
};

TEST_F(DamagedDocumentTest, UnknownObjectTypeIsRefused)
{
    for (const std::int32_t type : {2, 3, 4, 6, -1}) {
        auto bytes = SingleObject(std::make_unique<CLinkObject>());
        // A link with empty strings takes 76 bytes: type, command, action and cursor 16; five
        // string counts and the second-window flag 24; each of the two sounds a flag and a count
        // 8; the frame 4 and the rectangle 16.
        const std::size_t linkRecord = 4 * 4 + 6 * 4 + 2 * 4 + 2 * 4 + 4 + 16;
        Put32(bytes, ObjectStart(bytes, linkRecord), type);
        EXPECT_THROW(CDocumentFormat::Parse(bytes, m_resolver), CFormatError) << type;
    }
}

TEST_F(DamagedDocumentTest, StringCountsOutsideTheirLimitsAreRefused)
{
    const std::size_t linkRecord = 4 * 4 + 6 * 4 + 2 * 4 + 2 * 4 + 4 + 16;
    for (const std::int32_t count : {-1, 256, INT_MAX, INT_MIN}) {
        auto bytes = SingleObject(std::make_unique<CLinkObject>());
        // Sixteen bytes into the record, past type, command, action and cursor, stands the count
        // of the target string. Negative values have to be refused as well as large ones, since
        // turned into an unsigned size they would become huge.
        Put32(bytes, ObjectStart(bytes, linkRecord) + 16, count);  // the target's count
        EXPECT_THROW(CDocumentFormat::Parse(bytes, m_resolver), CFormatError) << count;
    }
    // A text may hold 2047 bytes, and this longest one must still be read. The next one up is then
    // made by hand.
    const std::string longest(2047, 'x');
    auto text = SingleObject(std::make_unique<CTextObject>(longest, POINT{}, TestFont(), 0, 0));
    EXPECT_NO_THROW(CDocumentFormat::Parse(text, m_resolver));
    // One byte more than a writer makes: count and bytes bent in place.
    const std::size_t textAt = ObjectStart(text, 4 + 4 + longest.size() + 2 * 4 + 16 + LOGFONT::kSize);
    std::int32_t count = 0;
    // Reads the count back before bending it, which proves that the computed offset is right.
    // Otherwise the change could land in another field and be refused for another reason.
    std::memcpy(&count, text.data() + textAt + 4, 4);
    ASSERT_EQ(count, 2047) << "the text's byte count";
    auto tooLong = text;
    Put32(tooLong, textAt + 4, 2048);
    // The extra byte goes in at the end of the text, so the raised count is true and the fields
    // after it stay in place. Only the limit on the length is left as a reason to refuse the
    // document.
    tooLong.insert(tooLong.begin() + std::ptrdiff_t(textAt + 8 + longest.size()), 'y');
    EXPECT_THROW(CDocumentFormat::Parse(tooLong, m_resolver), CFormatError);
}

// Objects whose every string holds something, and their records as pieces
// in the order written: a field, or a string's count or bytes.
struct RecordPieces {
    // Makes a new object at each call. The sizes have to add up to exactly the record this object
    // is written as, because the start of the record is worked out from their sum.
    std::function<std::unique_ptr<CScreenObject>()> make;
    std::vector<std::size_t> sizes;
    // Index in sizes of each string's count, with the field it belongs to.
    std::vector<std::pair<std::size_t, RecordField>> counts;
};

RecordPieces LinkPieces()
{
    RecordPieces pieces;
    pieces.make = [] {
        auto link = std::make_unique<CLinkObject>();
        link->m_strTarget = "setup.exe";
        link->m_strFirstTitle = "F";
        link->m_strSecondTitle = "Second";
        link->m_strCommandLine = "-x";
        link->m_strURL = "https://example.org/";
        link->m_strOverSound = "over.wav";
        link->m_strClickSound = "click";
        return link;
    };
    // The lengths must match the strings set above. All seven differ, from 1 to 20 bytes, so two
    // strings taken in the wrong order would shift the pieces and show up in the offsets.
    const std::pair<RecordField, std::size_t> strings[] = {
        {RecordField::kLinkTarget, 9},  {RecordField::kLinkFirstTitle, 1}, {RecordField::kLinkSecondTitle, 6},
        {RecordField::kLinkCommandLine, 2}, {RecordField::kLinkUrl, 20},   {RecordField::kLinkOverSound, 8},
        {RecordField::kLinkClickSound, 5}};
    auto add = [&](std::size_t size) { pieces.sizes.push_back(size); };
    // Notes the index of the count before adding it, when the number of pieces so far is the index
    // it will get. The target's count gets index 4, after the type, command, action and cursor,
    // and its bytes follow as a piece of their own.
    auto addString = [&](int i) {
        pieces.counts.emplace_back(pieces.sizes.size(), strings[i].first);
        add(4);
        add(strings[i].second);
    };
    add(4);  // type
    add(4), add(4), add(4);  // command, action, cursor
    addString(0);
    add(4);  // tracks a second window
    addString(1), addString(2), addString(3), addString(4);
    add(4);  // has a mouse-over sound
    addString(5);
    add(4);  // has a click sound
    addString(6);
    add(4), add(16);  // frame, rectangle
    return pieces;
}

RecordPieces TextPieces()
{
    RecordPieces pieces;
    pieces.make = [] { return std::make_unique<CTextObject>("Install", POINT{1, 2}, TestFont(), 3, 4); };
    // The 7 is the length of "Install", and its count stands before it at index 1, right after the
    // type.
    pieces.sizes = {4, 4, 7, 4, 4, 16, LOGFONT::kSize};
    pieces.counts = {{1, RecordField::kText}};
    return pieces;
}

// A record cut anywhere is refused where the field it was cut in starts,
// and a string longer than its field allows where its count is.
TEST_F(DamagedDocumentTest, ARecordCutOrOverlongIsRefusedWhereTheFieldStarts)
{
    for (const auto& [name, pieces] : {std::pair{"link", LinkPieces()}, std::pair{"text", TextPieces()}}) {
        std::size_t recordSize = 0;
        for (std::size_t size : pieces.sizes)
            recordSize += size;
        const auto bytes = SingleObject(pieces.make());
        // The undamaged document must be readable first, or the refusals below would prove nothing
        // about the cut or the count.
        ASSERT_NO_THROW(CDocumentFormat::Parse(bytes, m_resolver)) << name;
        const std::size_t start = ObjectStart(bytes, recordSize);
        std::vector<std::size_t> pieceStarts;
        // Adds up the sizes to get the offset of each piece. For a link these are start, start +
        // 4, start + 8 and so on.
        for (std::size_t at = start; std::size_t size : pieces.sizes) {
            pieceStarts.push_back(at);
            at += size;
        }
        for (std::size_t cut = start; cut < start + recordSize; ++cut) {
            // The expected offset is the last piece start that is not past the cut. With pieces at
            // start, start + 4 and start + 8, a cut at start + 5 is reported at start + 4; a cut
            // at start + 4 gives the same, since nothing of that piece is left. A string's count
            // and its bytes are separate pieces.
            std::size_t expected = start;
            for (std::size_t at : pieceStarts)
                if (at <= cut)
                    expected = at;
            try {
                CDocumentFormat::Parse({bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)}, m_resolver);
                ADD_FAILURE() << name << " cut at " << cut << " parsed";
            } catch (const CFormatError& e) {
                EXPECT_EQ(e.Offset(), expected) << name << " cut at " << cut;
                EXPECT_EQ(std::get<failure::Damaged>(e.GetFailure()).what, "the file ends early")
                    << name << " cut at " << cut;
            }
        }
        for (const auto& [index, field] : pieces.counts) {
            // One above the field's limit, with no bytes added to match. The limit therefore has
            // to be tested before the bytes are fetched: a text count of 2048 is also more than
            // the document still holds, and the error would otherwise say that the file ends
            // early.
            const std::int32_t tooLong = FieldLimit(field) + 1;
            auto bent = bytes;
            Put32(bent, pieceStarts[index], tooLong);
            try {
                CDocumentFormat::Parse(bent, m_resolver);
                ADD_FAILURE() << name << " " << FieldName(field) << " parsed";
            } catch (const CFormatError& e) {
                EXPECT_EQ(e.Offset(), pieceStarts[index]) << name << " " << FieldName(field);
                EXPECT_EQ(std::get<failure::Damaged>(e.GetFailure()).what, FieldLengthText(field, tooLong))
                    << FieldName(field);
            }
        }
    }
}

// Every program makes a window or a canvas of a frame's size: one that no
// frame can have is refused where it stands, before the rest is read.
TEST_F(DamagedDocumentTest, AFrameSizeOutsideOneTo16384IsRefusedWhereItStands)
{
    const auto bytes = SingleObject(std::make_unique<CLinkObject>());
    const std::uint8_t written[8] = {0x40, 0x01, 0, 0, 0xF0, 0, 0, 0};  // 320, then 240
    // The size is found by its bytes: 320 is 0x0140 and 240 is 0xF0, low byte first. The second
    // search makes sure that the pattern occurs once, since changing a chance match elsewhere
    // would test another field.
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(written), std::end(written));
    ASSERT_NE(found, bytes.end());
    ASSERT_EQ(std::search(found + 1, bytes.end(), std::begin(written), std::end(written)), bytes.end());
    const std::size_t sizeAt = std::size_t(found - bytes.begin());
    struct Case { std::int32_t width, height; bool refused; };
    // Both ends of the range, 1 and 16384, are allowed. Each refused case but the extremes breaks
    // the rule on one side or just past the limit, so a check of the width alone would let some
    // through.
    for (const Case c : {Case{1, 1, false}, Case{16384, 16384, false}, Case{2400, 2600, false},
                         Case{0, 240, true}, Case{320, 0, true}, Case{-1, 240, true}, Case{320, -400, true},
                         Case{16385, 240, true}, Case{320, 16385, true}, Case{100000, 100000, true},
                         Case{INT_MAX, INT_MAX, true}, Case{INT_MIN, 240, true}}) {
        auto bent = bytes;
        Put32(bent, sizeAt, c.width);
        Put32(bent, sizeAt + 4, c.height);
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        if (!c.refused) {
            const auto read = CDocumentFormat::Parse(bent, m_resolver);
            EXPECT_EQ(read->m_frames[0]->m_nWidth, c.width) << name;
            EXPECT_EQ(read->m_frames[0]->m_nHeight, c.height) << name;
            continue;
        }
        try {
            CDocumentFormat::Parse(bent, m_resolver);
            ADD_FAILURE() << name << " parsed";
        } catch (const CFormatError& e) {
            // Width and height are judged together: the message names both, and the offset is that
            // of the width even if only the height is wrong. For 320 x 0 it reads "a frame of 320
            // x 0 pixels, outside 1 to 16384". The file name is empty because only bytes were
            // parsed.
            EXPECT_EQ(e.GetFailure(),
                      (Failure{failure::Damaged{"", "a frame of " + name + " pixels, outside 1 to 16384", sizeAt}}));
        }
    }
}

// The default size is what new frames and their editor windows take; the
// project sheet allows 0.
TEST_F(DamagedDocumentTest, ADefaultFrameSizeOutsideZeroTo16384IsRefused)
{
    CConsole console(m_resolver);
    console.m_settings = ConsoleSettings::NewProject();
    const auto bytes = Bytes(console);
    // With no frames the default width stands 14 bytes before the end: width, height, frame count
    // and the 2-byte first-frame number follow from there. Unlike a frame's own size, the range
    // here begins at 0.
    const std::size_t sizeAt = bytes.size() - 14;
    struct Case { std::int32_t width, height; bool refused; };
    for (const Case c : {Case{0, 0, false}, Case{16384, 16384, false}, Case{-1, 400, true}, Case{400, -1, true},
                         Case{16385, 400, true}, Case{400, 16385, true}, Case{INT_MAX, 400, true},
                         Case{400, INT_MIN, true}}) {
        auto bent = bytes;
        Put32(bent, sizeAt, c.width);
        Put32(bent, sizeAt + 4, c.height);
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        if (!c.refused) {
            const auto read = CDocumentFormat::Parse(bent, m_resolver);
            EXPECT_EQ(read->m_settings.m_nDefaultWidth, c.width) << name;
            EXPECT_EQ(read->m_settings.m_nDefaultHeight, c.height) << name;
            continue;
        }
        try {
            CDocumentFormat::Parse(bent, m_resolver);
            ADD_FAILURE() << name << " parsed";
        } catch (const CFormatError& e) {
            // The width's offset stands for the pair, so 400 x -1 is reported there too and not
            // four bytes further on.
            EXPECT_EQ(e.Offset(), sizeAt) << name;
            EXPECT_TRUE(std::holds_alternative<failure::Damaged>(e.GetFailure())) << name;
        }
    }
}

TEST_F(DamagedDocumentTest, CountsOfZeroOrLessMeanNoneAndLargeOnesRunOut)
{
    auto bytes = SingleObject(std::make_unique<CLinkObject>());
    const std::size_t linkRecord = 4 * 4 + 6 * 4 + 2 * 4 + 2 * 4 + 4 + 16;
    // The object count is the 4 bytes just before the first object record.
    const std::size_t objectCountAt = ObjectStart(bytes, linkRecord) - 4;
    for (const std::int32_t count : {0, -5, INT_MIN}) {
        auto copy = bytes;
        Put32(copy, objectCountAt, count);
        // Takes out the object record but keeps the last two bytes, the first-frame number. With a
        // count of 0 or less the reader expects that number next; a record left in between would
        // be taken for it.
        copy.erase(copy.begin() + objectCountAt + 4, copy.end() - 2);  // no object records follow
        const auto read = CDocumentFormat::Parse(copy, m_resolver);
        EXPECT_EQ(read->m_frames[0]->GetObjectCount(), 0) << count;
    }
    auto huge = bytes;
    // After the one real record just two bytes remain, too few for another type code, so the read
    // ends in a format error. Making room for INT_MAX objects in advance could fail with another
    // exception, which this line would not accept.
    Put32(huge, objectCountAt, INT_MAX);
    EXPECT_THROW(CDocumentFormat::Parse(huge, m_resolver), CFormatError);
}

TEST_F(DocumentTest, WriteReplacesTheFileOnlyWhenComplete)
{
    const auto console = MakeConsole();
    const std::string path = m_dir.File("project.omd");
    CDocumentFormat::Write(path, console->m_settings, console->Frames());
    // The saved file must hold exactly the bytes Serialize gives for the same console, so the
    // tests that work on bytes in memory hold for files as well.
    EXPECT_EQ(CTempDir::Read(path), Bytes(*console));
    const auto read = CDocumentFormat::Read(path, m_resolver);
    EXPECT_EQ(read->m_frames.size(), 2u);
}

// Strings are copied into their records in pieces that depend on their
// length: every length from empty to past the longest piece comes back
// whole, each string in its own place, also through the room a save keeps
// from the save before (which still holds that save's bytes).
TEST_F(DocumentTest, StringsOfEveryShortLengthComeBackWhole)
{
    // The letter depends on the position and on the field: the first of field 0 is 'a', while
    // field 1 starts with 'd' and goes on with 'k'. Steps of 7 run through all 26 letters before
    // repeating, so shifted, shortened or exchanged strings do not match.
    const auto Text = [](std::size_t length, int field) {
        std::string s(length, ' ');
        for (std::size_t i = 0; i < length; ++i)
            s[i] = char('a' + (i * 7 + std::size_t(field) * 3) % 26);
        return s;
    };
    const std::string path = m_dir.File("lengths.omd");
    // Saves a different document first, so that any room kept between saves is filled with foreign
    // bytes. The two consoles made here are temporaries that live until the call returns.
    CDocumentFormat::Write(path, MakeConsole()->m_settings, MakeConsole()->Frames());
    for (std::size_t length = 0; length <= 40; ++length) {
        CConsole console(m_resolver);
        console.m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->SetSize(320, 240);
        // A launch has every string of a link but the address: a web link
        // follows with that.
        ObjectProps link;
        link.type = kLinkObject;
        link.command = kLaunchApplication;
        link.trackSecondWindow = true;
        link.hasOverSound = true;
        link.hasClickSound = true;
        // The lengths within one document differ by up to 3, which makes short and longer copies
        // follow each other. At the last round the address is 43 bytes long.
        link.target = Text(length, 0);
        link.secondTitle = Text(length + 1, 1);
        link.commandLine = Text(length, 2);
        link.overSound = Text(length + 2, 3);
        link.clickSound = Text(length, 4);
        link.rect = {1, 2, 3, 4};
        ObjectProps web;
        web.type = kLinkObject;
        web.command = kWebHyperlink;
        web.url = Text(length + 3, 5);
        frame->AppendObject(std::make_unique<CLinkObject>(link));
        frame->AppendObject(std::make_unique<CLinkObject>(web));
        frame->AppendObject(std::make_unique<CTextObject>(Text(length, 6), POINT{5, 6}, TestFont(), RGB(1, 2, 3),
                                                          RGB(4, 5, 6)));
        console.m_frames.push_back(std::move(frame));

        CDocumentFormat::Write(path, console.m_settings, console.Frames());
        EXPECT_EQ(CTempDir::Read(path), Bytes(console)) << length;
        const auto read = CDocumentFormat::Read(path, m_resolver);
        CConsoleFrame& frameRead = *read->m_frames.at(0);
        ASSERT_EQ(frameRead.GetObjectCount(), 3) << length;
        // Each link gets its own ObjectProps, so a value from the first cannot hide one missing in
        // the second. Objects come back in the order they were appended, the launch first, then
        // the web link and the text.
        ObjectProps back, webBack;
        frameRead.Objects()[0]->GetProps(back);
        frameRead.Objects()[1]->GetProps(webBack);
        EXPECT_EQ(back.target, link.target) << length;
        EXPECT_EQ(back.secondTitle, link.secondTitle) << length;
        EXPECT_EQ(back.commandLine, link.commandLine) << length;
        EXPECT_EQ(back.overSound, link.overSound) << length;
        EXPECT_EQ(back.clickSound, link.clickSound) << length;
        EXPECT_EQ(back.rect, link.rect) << length;
        EXPECT_EQ(webBack.url, web.url) << length;
        const auto* text = dynamic_cast<const CTextObject*>(frameRead.Objects()[2]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), Text(length, 6)) << length;
    }
}

// Reading and writing a document fail with the document's own path, never
// a temporary file's, whatever step failed.
TEST_F(DocumentTest, FileFailuresNameTheDocument)
{
    const auto console = MakeConsole();
    // The folders in this path do not exist, so the save cannot create anything there. The failure
    // has to carry the path that was asked for, together with a reason.
    const std::string unwritable = m_dir.File("no/such/folder/p.omd");
    try {
        CDocumentFormat::Write(unwritable, console->m_settings, console->Frames());
        FAIL() << "written";
    } catch (const CFailureError& e) {
        const auto* refused = std::get_if<failure::CannotWrite>(&e.GetFailure());
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->file, unwritable);
        EXPECT_FALSE(refused->reason.empty()) << "the system's reason";
    }

    const std::string missing = m_dir.File("missing.omd");
    // An empty name gives the folder itself, which exists but cannot be read as a file. That is
    // expected as a failed read, while the missing file is a failed open.
    const std::string folder = m_dir.File("");
    const auto bytes = Bytes(*console);
    // Both samples are 300 bytes long, more than the 256 of a header. The first is thus refused
    // for what its header says, and the second, with a good header and 44 bytes after it, for
    // ending inside its records.
    const std::string notDocument = m_dir.Write("other.omd", std::vector<std::uint8_t>(300, 'x'));
    const std::string cut = m_dir.Write("cut.omd", {bytes.begin(), bytes.begin() + 300});
    struct {
        std::string path;
        FailureKind kind;
    } const cases[] = {
        {missing, FailureKind::CannotOpen},
        {folder, FailureKind::CannotRead},
        {notDocument, FailureKind::NotADocument},
        {cut, FailureKind::Damaged},
    };
    for (const auto& c : cases) {
        try {
            CDocumentFormat::Read(c.path, m_resolver);
            ADD_FAILURE() << "read " << c.path;
        } catch (const CFailureError& e) {
            EXPECT_EQ(KindOf(e.GetFailure()), c.kind) << c.path;
            // The pointer is null for a failure that names no file, so it is tested before its
            // path is compared.
            ASSERT_NE(FileOf(e.GetFailure()), nullptr) << c.path;
            EXPECT_EQ(*FileOf(e.GetFailure()), c.path);
        }
    }
}

TEST_F(DocumentTest, DamageSaysWhatAndWhereAndParseNamesNoFile)
{
    const auto bytes = Bytes(*MakeConsole());
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 300);
    try {
        CDocumentFormat::Parse(cut, m_resolver);
        FAIL() << "parsed";
    } catch (const CFormatError& e) {
        // Compares the whole failure: its kind, the empty file name, the words and the offset. The
        // text of the exception is put together from the same parts, as "the file ends early at
        // byte" and the number.
        EXPECT_EQ(e.GetFailure(), (Failure{failure::Damaged{"", "the file ends early", e.Offset()}}));
        EXPECT_EQ(std::string(e.what()), "the file ends early at byte " + std::to_string(e.Offset()));
    }
    auto lower = bytes;
    lower[0] = 'o';
    try {
        CDocumentFormat::Parse(lower, m_resolver);
        FAIL() << "parsed";
    } catch (const CFailureError& e) {
        EXPECT_EQ(e.GetFailure(), (Failure{failure::NotADocument{""}}));
    }
}

}  // namespace

namespace {

// A sparse file claiming a terabyte beside nothing: refused as damaged
// before anything of its size is allocated.
TEST(DocumentSizeTest, AFileLargerThanAnyConsoleIsRefusedWithoutAllocatingIt)
{
    const CTempDir dir;
    const std::string path = dir.File("huge.dat");
    {
        std::ofstream out(path, std::ios::binary);
        out << "x";
    }
    // One byte is written and the file is then stretched to 2 to the power of 40 bytes, which
    // takes hardly any disk space where sparse files are supported. The value is widened before
    // the shift because an int has too few bits for it.
    std::filesystem::resize_file(path, std::uintmax_t(1) << 40);
    try {
        CDocumentFormat::ReadBytes(path);
        FAIL() << "read";
    } catch (const CFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("more than any console holds"), std::string::npos) << e.what();
        EXPECT_TRUE(std::holds_alternative<failure::Damaged>(e.GetFailure()));
        // ReadBytes knows the path, so here the failure names the file, unlike one from parsing
        // bytes in memory.
        EXPECT_EQ(*FileOf(e.GetFailure()), path);
    }
}

// Read into room the caller keeps (omtool dump-doc's): it then holds the
// file's bytes alone, whatever it held before, and a file larger than any
// document is refused as by the plain read, the room left as it was.
TEST(DocumentSizeTest, AReadIntoTheCallersRoomHoldsTheFileAlone)
{
    const CTempDir dir;
    const std::string path = dir.File("small.dat");
    const std::vector<std::uint8_t> file = {1, 2, 3, 0, 255};
    // The stream is a temporary, so it is closed at the end of this statement and the bytes are in
    // the file before it is read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Starts with 12288 bytes of 0xAB for a file of 5. The read has to shrink the buffer to the
    // file's size as well as overwrite its start, or old bytes would follow the new ones.
    CDocumentFormat::ReadBuffer bytes(3 * 4096, 0xAB);
    CDocumentFormat::ReadBytes(path, bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), file);

    const std::string huge = dir.File("huge.dat");
    std::ofstream(huge, std::ios::binary) << "x";
    std::filesystem::resize_file(huge, std::uintmax_t(1) << 40);
    EXPECT_THROW(CDocumentFormat::ReadBytes(huge, bytes), CFormatError);
    // The buffer still holds the five bytes of the small file, so the size has to be judged before
    // the buffer is resized or written to.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), file);
}

}  // namespace
