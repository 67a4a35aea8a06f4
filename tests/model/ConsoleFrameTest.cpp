/*
 * Builds frames out of text, link and image objects and checks the order in which walks, painting
 * and z-order changes see them, then how backgrounds, project settings and records behave. Objects
 * added on top come first in a downward walk, and the tests turn that order into short strings
 * such as "cba" so one comparison covers the whole list. Most tests share a fixture in which a
 * catalog feeds a resolver and the resolver feeds the frame. The last test swaps in a resolver
 * that records each request, to show that a record is read to its end before its names are looked
 * up.
 */
#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "model/FormatError.h"
#include "model/FramePainter.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectCodes.h"
#include "model/ObjectProps.h"
#include "tests/model/ModelFixtures.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/ResourceResolver.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The members depend on each other in the order they are declared: the resolver is built on the
// catalog and the frame on the resolver. They are destroyed in reverse, so the frame goes while
// its resolver and catalog still exist.
class FrameTest : public ::testing::Test {
protected:
    // The frame takes ownership, and the raw pointer handed back serves as a handle for later
    // calls and comparisons. It is taken before the move, since the moved-from unique_ptr is null
    // afterwards.
    CScreenObject* Add(const char* text)
    {
        auto object = std::make_unique<CTextObject>(text, POINT{0, 0}, TestFont(), 0, 0);
        CScreenObject* raw = object.get();
        m_frame.AddObject(std::move(object));
        return raw;
    }

    // The cast is unchecked, so this may be given only text objects or null. Null becomes
    // "(none)", which lets a walk that ended too soon show up as a readable mismatch instead of a
    // crash.
    static std::string TextOf(CScreenObject* o) { return o ? std::string(static_cast<CTextObject*>(o)->GetText()) : "(none)"; }

    // Joins the texts in the order Objects() gives them, topmost first. The objects must all be
    // texts because the cast is unchecked; the tests that mix in links compare pointers instead.
    std::string TopToBottom()
    {
        std::string out;
        for (CScreenObject* o : m_frame.Objects())
            out += static_cast<CTextObject*>(o)->GetText();
        return out;
    }

    std::string BottomToTop()
    {
        std::string out;
        for (CScreenObject* o : m_frame.ObjectsBottomUp())
            out += static_cast<CTextObject*>(o)->GetText();
        return out;
    }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsoleFrame m_frame{m_resolver};
};

TEST_F(FrameTest, NewObjectsGoOnTopAndWalksRunBothWays)
{
    // On an empty frame both ends of the list answer null, so a caller can start a walk without
    // first asking for the object count.
    EXPECT_EQ(m_frame.GetFirstObject(), nullptr);
    EXPECT_EQ(m_frame.GetLastObject(), nullptr);
    Add("a");
    Add("b");
    Add("c");
    EXPECT_EQ(TopToBottom(), "cba");
    EXPECT_EQ(BottomToTop(), "abc");
}

// An object added on top during a walk does not move the walk off the
// object it is on: the walk goes on to the one below (or above) it, and an
// ended walk stays ended.
TEST_F(FrameTest, AddingDuringAWalkKeepsItsPlace)
{
    Add("a");
    CScreenObject* b = Add("b");
    Add("c");
    // The walk's place lives in the frame: GetFirstObject puts it on "c" and GetNextObject moves
    // it to "b". Adding "d" shifts every object one position down from the top, so a place kept as
    // a plain index would now give "b" again instead of "a".
    ASSERT_NE(m_frame.GetFirstObject(), nullptr);
    ASSERT_EQ(m_frame.GetNextObject(), b);
    Add("d");
    EXPECT_EQ(TextOf(m_frame.GetNextObject()), "a") << "down from b";
    EXPECT_EQ(m_frame.GetNextObject(), nullptr);
    Add("e");
    EXPECT_EQ(m_frame.GetNextObject(), nullptr) << "an ended walk does not start again";

    // Starting over is what revives an ended walk. It now begins at "e", the top at this moment,
    // and "f" added afterwards lies above it, so one step up reaches "f" and the next one finds
    // the end.
    ASSERT_EQ(TextOf(m_frame.GetFirstObject()), "e");
    Add("f");
    EXPECT_EQ(TextOf(m_frame.GetPrevObject()), "f") << "up from e";
    EXPECT_EQ(m_frame.GetPrevObject(), nullptr);
    EXPECT_EQ(TopToBottom(), "fedcba");
}

// A walk inside another over the same frame, as a paint overlay or a click
// clearing highlights makes one: each loop keeps its own place, in every
// pairing of directions.
TEST_F(FrameTest, NestedWalksEachSeeEveryObject)
{
    Add("a");
    Add("b");
    Add("c");
    // The else belongs to the outer if, since each for loop is a single statement. The visitor is
    // a template parameter, which lets one call of walk run another inside its own visit.
    const auto walk = [this](bool down, const auto& visit) {
        if (down)
            for (CScreenObject* o : m_frame.Objects())
                visit(o);
        else
            for (CScreenObject* o : m_frame.ObjectsBottomUp())
                visit(o);
    };
    struct NestCase {
        bool outerDown, innerDown;
        const char* outer;
        const char* inner;
    };
    const NestCase cases[] = {{true, true, "cba", "cba|cba|cba|"},
                              {true, false, "cba", "abc|abc|abc|"},
                              {false, true, "abc", "cba|cba|cba|"},
                              {false, false, "abc", "abc|abc|abc|"}};
    for (const NestCase& c : cases) {
        std::string outer, inner;
        // The inner walk runs in full for each object of the outer one and is closed with a bar.
        // Three objects therefore give three groups: outer down and inner up yields "cba" outside
        // and "abc|abc|abc|" inside. A place shared by the two loops would cut the outer string
        // short or repeat letters.
        walk(c.outerDown, [&](CScreenObject* o) {
            outer += TextOf(o);
            walk(c.innerDown, [&](CScreenObject* p) { inner += TextOf(p); });
            inner += "|";
        });
        EXPECT_EQ(outer, c.outer) << c.outerDown << c.innerDown;
        EXPECT_EQ(inner, c.inner) << c.outerDown << c.innerDown;
    }
}

// The designer's overlay runs in the middle of the painter's walk and walks
// the frame itself: the painter still draws every text, each once.
TEST_F(FrameTest, AnOverlayWalkingTheFrameLeavesThePaintWhole)
{
    Add("a");
    Add("b");
    Add("c");
    CRecordingContext dc;
    std::string overlaid, walked;
    // The painter calls this once per object it passes, so overlaid records the paint order while
    // walked records the complete top-down walk made from within each call. The painter goes
    // bottom to top, the opposite of the walk nested in it.
    const auto overlay = [&](CScreenObject& o) {
        overlaid += TextOf(&o);
        for (CScreenObject* p : m_frame.Objects())
            walked += TextOf(p);
        walked += "|";
    };
    ASSERT_TRUE(CFramePainter::Paint(dc, m_frame, ConsoleSettings{}, 40, 30, {}, overlay));
    std::string drawn;
    for (const CRecordingContext::Text& t : dc.texts)
        drawn += t.text;
    EXPECT_EQ(drawn, "abc") << "bottom to top";
    EXPECT_EQ(overlaid, "abc");
    EXPECT_EQ(walked, "cba|cba|cba|");
}

TEST_F(FrameTest, WalksOverAnEmptiedFrameFindNothing)
{
    CScreenObject* a = Add("a");
    // GetLastObject sets the walk on "a", and then that very object leaves the list. Steps in both
    // directions must answer null afterwards and not use the place the removed object had.
    ASSERT_EQ(m_frame.GetLastObject(), a);
    m_frame.RemoveObject(a);
    EXPECT_EQ(m_frame.GetLastObject(), nullptr);
    EXPECT_EQ(m_frame.GetPrevObject(), nullptr);
    EXPECT_EQ(m_frame.GetNextObject(), nullptr);
    EXPECT_EQ(BottomToTop(), "");
}

TEST_F(FrameTest, ZOrderOperations)
{
    CScreenObject* a = Add("a");
    CScreenObject* b = Add("b");
    Add("c");
    // The list starts as "cba" from the top. Raising a gives "acb", sending it back restores
    // "cba", and taking out b leaves "ca". Moves change the order alone; the count drops only with
    // the removal, and the refused second removal leaves it at 2.
    m_frame.BringToFront(a);
    EXPECT_EQ(TopToBottom(), "acb");
    m_frame.SendToBack(a);
    EXPECT_EQ(TopToBottom(), "cba");
    auto removed = m_frame.RemoveObject(b);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(TopToBottom(), "ca");
    EXPECT_EQ(m_frame.RemoveObject(b), nullptr) << "not in the list any more";
    EXPECT_EQ(m_frame.GetObjectCount(), 2);
}

// With one object the front and the back are the same position, so the move has to take it out and
// put it in again without losing it.
TEST_F(FrameTest, SendingTheOnlyObjectBackChangesNothing)
{
    CScreenObject* a = Add("a");
    m_frame.SendToBack(a);
    EXPECT_EQ(TopToBottom(), "a");
}

// The frame offers separate lists of its links and of its other objects. After each change these
// are compared with lists filtered afresh from the full walk, so one that was not brought up to
// date, or is in another order, fails at the named step.
TEST_F(FrameTest, KindWalksFollowEveryChangeOfTheList)
{
    // What the full walk finds of each kind, top to bottom.
    const auto expectKinds = [this](const char* step) {
        std::vector<CLinkObject*> links;
        std::vector<CScreenObject*> shown;
        for (CScreenObject* o : m_frame.Objects()) {
            if (o->GetType() == kLinkObject)
                links.push_back(static_cast<CLinkObject*>(o));
            else
                shown.push_back(o);
        }
        EXPECT_EQ(m_frame.Links(), links) << step;
        EXPECT_EQ(m_frame.ShownObjects(), shown) << step;
    };
    // AddObject puts the link above everything and AppendObject below everything, so the two
    // branches reach both ends of the list. Only one branch of the conditional runs, so the link
    // is moved once.
    const auto addLink = [this](bool onTop) {
        auto link = std::make_unique<CLinkObject>();
        CScreenObject* raw = link.get();
        onTop ? m_frame.AddObject(std::move(link)) : m_frame.AppendObject(std::move(link));
        return raw;
    };
    expectKinds("empty");
    CScreenObject* a = Add("a");
    CScreenObject* top = addLink(true);
    expectKinds("a link on top");
    CScreenObject* bottom = addLink(false);
    Add("b");
    expectKinds("a link below all");
    // From the top the list is now b, top, a, bottom. Raising bottom makes it bottom, b, top, a,
    // which reverses the order of the two links; a list of links kept in the order of insertion
    // would be wrong here.
    m_frame.BringToFront(bottom);
    expectKinds("brought to front");
    m_frame.SendToBack(a);
    expectKinds("sent back");
    m_frame.RemoveObject(top);
    expectKinds("a link removed");
    m_frame.RemoveObject(a);
    m_frame.RemoveObject(bottom);
    expectKinds("only a text left");
    EXPECT_TRUE(m_frame.Links().empty());
}

TEST_F(FrameTest, TitleSoundAndSize)
{
    m_frame.SetTitle("Main");
    // A null pointer is accepted for both strings and stored as an empty one. For the title this
    // is tried after "Main" was set, so null must clear an old value and not just leave the field
    // alone.
    m_frame.SetSoundFile(nullptr);
    m_frame.SetSize(640, 480);
    EXPECT_EQ(m_frame.m_strTitle, "Main");
    EXPECT_EQ(m_frame.m_strSound, "");
    EXPECT_EQ(m_frame.m_nWidth, 640);
    m_frame.SetTitle(nullptr);
    EXPECT_EQ(m_frame.m_strTitle, "");
}

// Client and bitmap are the sides of squares, and expected is the coordinate of the first bitmap
// pixel on both axes: half the difference rounded down, but at least 0. So 20 and 6 give 7, 20 and
// 7 give 13 / 2 = 6, and 5 and 9 give 0 instead of a negative corner.
struct CentreCase {
    int client, bitmap, expected;
};

TEST_F(FrameTest, BackgroundIsCentredAndClampedToTheCorner)
{
    const CentreCase cases[] = {{20, 6, 7}, {20, 7, 6}, {5, 9, 0}, {8, 8, 0}};
    for (const CentreCase& c : cases) {
        const std::string path = WriteBitmap(m_dir, "bg" + std::to_string(c.bitmap) + ".bmp", c.bitmap, c.bitmap, 252, 252);
        CConsoleFrame frame(m_resolver);
        // With the default in use, Draw would pass over the frame's own image, as the next test
        // shows, and the canvas would stay black.
        frame.Background().m_bUseDefault = false;
        ASSERT_TRUE(frame.Background().SetImage(path));
        EXPECT_EQ(frame.Background().m_rectImage, (RECT{0, 0, c.bitmap, c.bitmap}));
        CDib canvas;
        canvas.CreateBlank(c.client, c.client);
        canvas.Fill(c.client, c.client, RGB(0, 0, 0));
        frame.Background().Draw(canvas, ConsoleSettings{}, c.client, c.client);
        EXPECT_EQ(canvas.GetPixelValue(c.expected, c.expected), 252) << c.client << "/" << c.bitmap;
        // The pixel diagonally before the corner must still be the black fill, which proves that
        // the bitmap starts exactly at the expected place. At 0 there is no such pixel, since the
        // coordinate would be -1.
        if (c.expected > 0) {
            EXPECT_EQ(canvas.GetPixelValue(c.expected - 1, c.expected - 1), 0) << c.client << "/" << c.bitmap;
        }
    }
}

TEST_F(FrameTest, DefaultBackgroundWithoutABitmapShowsOnlyTheColour)
{
    const std::string own = WriteBitmap(m_dir, "own.bmp", 4, 4, 252, 252);
    ASSERT_TRUE(m_frame.Background().SetImage(own));
    // A frame starts out using the default background even when it has an image of its own. With
    // no default bitmap in the settings the canvas keeps its 0; had the own image been drawn, the
    // pixel would read 252.
    ASSERT_TRUE(m_frame.Background().m_bUseDefault);
    CDib canvas;
    canvas.CreateBlank(4, 4);
    canvas.Fill(4, 4, RGB(0, 0, 0));
    m_frame.Background().Draw(canvas, ConsoleSettings{}, 4, 4);
    EXPECT_EQ(canvas.GetPixelValue(1, 1), 0);

    ConsoleSettings settings;
    const std::string def = WriteBitmap(m_dir, "default.bmp", 4, 4, 249, 255);
    ASSERT_TRUE(settings.SetDefaultBackground(m_resolver, def));
    settings.m_bDefaultBgTransparent = true;
    m_frame.Background().Draw(canvas, settings, 4, 4);
    EXPECT_EQ(canvas.GetPixelValue(1, 1), 249);
    EXPECT_EQ(canvas.GetPixelValue(0, 0), 0) << "the default's own transparency";
    settings.ReleaseDefaultBackground();
}

TEST_F(FrameTest, BackgroundNameInOtherCaseKeepsItsReference)
{
    const std::string path = WriteBitmap(m_dir, "bg.bmp", 2, 2);
    ASSERT_TRUE(m_frame.Background().SetImage(path));
    // The last six characters of the path are "bg.bmp", so replacing two from there changes the
    // case of the name and nothing else. The frame must treat it as the name it already holds: the
    // first spelling stays and the catalog counts one reference, not two.
    std::string upper = path;
    upper.replace(upper.size() - 6, 2, "BG");
    EXPECT_TRUE(m_frame.Background().SetImage(upper));
    EXPECT_EQ(m_frame.Background().GetImageName(), path);
    EXPECT_EQ(m_catalog.GetRefs(path), 1);
    EXPECT_FALSE(m_frame.Background().SetImage(m_dir.File("missing.bmp")));
    EXPECT_TRUE(m_frame.Background().GetImageName().empty());
    EXPECT_EQ(m_catalog.GetCount(), 0) << "the old name's reference went back";
}

TEST(ConsoleSettings, NewProjectDefaults)
{
    const ConsoleSettings s = ConsoleSettings::NewProject();
    EXPECT_EQ(s.m_strDefaultTitle, "DEFAULT TITLE");
    EXPECT_TRUE(s.m_bSystemMenu && s.m_bTitleBar && s.m_bClientEdge);
    EXPECT_FALSE(s.m_bStartupSound);
    EXPECT_EQ(s.m_crDefaultText, RGB(51, 51, 255));
    EXPECT_EQ(s.m_crDefaultHilite, RGB(255, 51, 102));
    EXPECT_EQ(s.m_crDefaultBg, RGB(255, 255, 255));
    EXPECT_EQ(s.m_nDefaultWidth, 400);
    EXPECT_EQ(s.m_nDefaultHeight, 400);
    EXPECT_EQ(s.m_nFirstFrame, 0);
    EXPECT_STREQ(s.m_defaultFont.lfFaceName, "Arial");
    // A font height in pixels is points times pixels per inch over 72, here 12 * 96 / 72 = 16. The
    // minus sign is the LOGFONT convention for a height measured on the characters and not on the
    // whole cell.
    EXPECT_EQ(s.m_defaultFont.lfHeight, -16) << "12 points at 96 pixels per inch";
    EXPECT_EQ(s.m_defaultFont.lfWeight, 400);
    EXPECT_EQ(s.m_defaultFont.lfItalic + s.m_defaultFont.lfUnderline + s.m_defaultFont.lfQuality, 0);
}

// Finds nothing and tells what it was asked: a look-up may offer to
// recover a lost bitmap, which a record that turns out damaged must not.
class CAskedResolver : public CResourceResolver {
public:
    // Answers null every time, so whatever is being read must get through without its bitmap. The
    // request is noted first, and the kind in front of the name keeps bitmaps and archives apart
    // in the one list.
    const CDib* Resolve(std::string& name) override
    {
        asked.push_back("bitmap " + name);
        return nullptr;
    }
    void Release(const std::string&) override {}
    const CDib* Find(const std::string&) const override { return nullptr; }
    void NoteArchive(const std::optional<std::string>& archivePath) override
    {
        asked.push_back("archive " + archivePath.value_or("(none)"));
    }
    // Keeps requests in the order they arrive, and the test compares the whole list. An extra
    // look-up, a missing one or a changed order all fail.
    std::vector<std::string> asked;
};

// A record naming a bitmap (and the settings an archive) that is cut short
// after the name is refused without anything being looked up; read whole,
// the same record looks its names up once it is read.
TEST_F(FrameTest, NamesAreLookedUpOnlyOnceTheirRecordIsWhole)
{
    const std::string bitmap = WriteBitmap(m_dir, "named.bmp", 4, 4);
    // Each case holds a complete record, a function that reads it into a new object through the
    // given resolver, and the requests expected from a full read. The records are written with the
    // real resolver, so the bitmap exists and its name gets into the bytes.
    struct Case {
        const char* record;
        std::vector<std::uint8_t> bytes;
        std::function<void(CRecordReader&, CAskedResolver&)> read;
        std::vector<std::string> askedWhole;
    };
    std::vector<Case> cases;
    {
        CConsoleFrame frame(m_resolver);
        frame.SetSize(100, 100);
        ASSERT_TRUE(frame.Background().SetImage(bitmap));
        CRecordWriter out;
        frame.Write(out);
        cases.push_back({"frame", out.Release(),
                         [](CRecordReader& in, CAskedResolver& r) { CConsoleFrame(r).Read(in); },
                         {"bitmap " + bitmap}});
    }
    {
        // The settings ask twice, for the archive first and then for the bitmap. A resolver may
        // need to know the archive before it can look for a bitmap, and the expected list fixes
        // that order.
        ConsoleSettings settings;
        ASSERT_TRUE(settings.SetDefaultBackground(m_resolver, bitmap));
        settings.m_strArchivePath = "pictures.zip";
        CRecordWriter out;
        settings.Write(out);
        cases.push_back({"settings", out.Release(),
                         [](CRecordReader& in, CAskedResolver& r) { ConsoleSettings().Read(in, r); },
                         {"archive pictures.zip", "bitmap " + bitmap}});
    }
    {
        // The picture and its hilite name the same file, so a full read has to ask for it twice,
        // once for each field.
        CImageObject image(m_resolver);
        ObjectProps props;
        props.type = kImageObject;
        props.imageFile = bitmap;
        props.hasHiliteImage = true;
        props.hiliteImageFile = bitmap;
        image.SetProps(props);
        CRecordWriter out;
        image.Write(out);
        std::vector<std::uint8_t> bytes = out.Release();
        bytes.erase(bytes.begin(), bytes.begin() + 4);  // the type code, read by the frame
        cases.push_back({"image", std::move(bytes),
                         [](CRecordReader& in, CAskedResolver& r) { CImageObject(r).Read(in); },
                         {"bitmap " + bitmap, "bitmap " + bitmap}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Cutting up to four bytes off the end leaves the names readable in the part that remains.
        // A reader that looked each name up as it came to it would fail just as these do, but with
        // entries in the list of requests.
        for (std::size_t cut = 1; cut <= 4; ++cut) {
            CAskedResolver resolver;
            CRecordReader in(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end() - std::ptrdiff_t(cut)));
            EXPECT_THROW(c.read(in, resolver), CFormatError) << cut;
            EXPECT_EQ(resolver.asked, std::vector<std::string>()) << cut << " bytes cut";
        }
        CAskedResolver resolver;
        CRecordReader in(c.bytes);
        c.read(in, resolver);
        // Nothing may be left over, which shows that the sample is exactly one record and that the
        // cuts above fell inside it.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(resolver.asked, c.askedWhole);
    }
}

}  // namespace
