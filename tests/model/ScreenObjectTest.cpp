/*
 * Exercises image, link and text objects against a recording drawing context and a real pixel
 * canvas. Each object is set up from a property record or constructor arguments, then moved,
 * cloned, changed or drawn. The results are read from its rectangles, the records it gives back,
 * the catalog's reference counts, the canvas pixels and the recorded calls. Images share bitmaps
 * through the catalog, so their tests watch that each object takes and returns references of its
 * own.
 */
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class ImageTest : public ::testing::Test {
protected:
    // The record's right and bottom are 0 by default: an image works out its far edges from the
    // size of its bitmap. The flag is set after the builder has run, so a test can combine either
    // flag value with any name.
    ObjectProps Props(const std::string& image, bool hasHilite = false, const std::string& hilite = {},
                      RECT rect = {10, 20, 0, 0}, bool transparent = false)
    {
        ObjectProps p = build::ImageProps(image, {rect.left, rect.top}, hilite, transparent);
        p.rect = rect;
        p.hasHiliteImage = hasHilite;  // a hilite named or not, whatever the name
        return p;
    }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_red = WriteBitmap(m_dir, "red.bmp", 6, 4, 249);
    std::string m_blue = WriteBitmap(m_dir, "blue.bmp", 3, 5, 252);
};

TEST_F(ImageTest, PlacesBothBitmapsAndHoldsOneReferenceEach)
{
    {
        // Each rectangle is the corner plus the size of its own bitmap: 6 by 4 gives right 16 and
        // bottom 24, 3 by 5 gives 13 and 25.
        CImageObject image(m_resolver, Props(m_red, true, m_blue));
        EXPECT_TRUE(image.IsImageLoaded());
        EXPECT_TRUE(image.IsHiliteLoaded());
        EXPECT_EQ(*image.GetRect(), (RECT{10, 20, 16, 24}));
        EXPECT_EQ(image.GetHiliteRect(), (RECT{10, 20, 13, 25}));
        EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
        EXPECT_EQ(m_catalog.GetRefs(m_blue), 1);
        auto clone = image.Clone();
        EXPECT_EQ(m_catalog.GetRefs(m_red), 2) << "a clone takes its own references";
    }
    EXPECT_EQ(m_catalog.GetCount(), 0) << "destroyed images give their references back";
}

// A position at the edge of the numbers a file can hold: the far edges
// stop there instead of overflowing.
TEST_F(ImageTest, APositionAtTheLimitKeepsItsRectangleInRange)
{
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    ObjectProps p = Props(m_red, true, m_blue);
    // Adding the widths would pass the limit, with kMost - 2 + 6 for the bitmap and kMost - 2 + 3
    // for the hilite, and signed overflow is undefined in C++. The edges stop at kMost instead.
    p.rect = {kMost - 2, kMost, kMost, kMost};
    CImageObject image(m_resolver, p);
    EXPECT_EQ(*image.GetRect(), (RECT{kMost - 2, kMost, kMost, kMost}));
    EXPECT_EQ(image.GetHiliteRect(), (RECT{kMost - 2, kMost, kMost, kMost}));
}

TEST_F(ImageTest, MovingMovesTheHiliteRectangleToo)
{
    CImageObject image(m_resolver, Props(m_red, true, m_blue));
    image.Offset(5, -3);
    EXPECT_EQ(*image.GetRect(), (RECT{15, 17, 21, 21}));
    EXPECT_EQ(image.GetHiliteRect(), (RECT{15, 17, 18, 22}));
    EXPECT_EQ(image.GetPosition(), (POINT{10, 20})) << "a move keeps the placing corner";
    // The record taken after the move carries the moved corner, (15, 17), so setting it again must
    // not put the hilite back at (10, 20).
    ObjectProps p;
    image.GetProps(p);
    image.SetProps(p);
    EXPECT_EQ(image.GetHiliteRect(), (RECT{15, 17, 18, 22})) << "SetProps places both at the record's corner";
}

TEST_F(ImageTest, SameNameInOtherCaseKeepsTheBitmap)
{
    CImageObject image(m_resolver, Props(m_red));
    std::string upper = m_red;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The catalog finds exact names only, so looking up the upper-case path would miss. SetProps
    // has to see that the names differ only in case and keep the old name, the bitmap and its
    // single reference.
    image.SetProps(Props(upper));
    EXPECT_EQ(image.GetImageName(), m_red);
    EXPECT_TRUE(image.IsImageLoaded());
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
}

TEST_F(ImageTest, TurningHiliteOffGivesItsBitmapBack)
{
    CImageObject image(m_resolver, Props(m_red, true, m_blue));
    image.SetProps(Props(m_red, false));
    EXPECT_EQ(m_catalog.Find(m_blue), nullptr) << "used by nothing else, it leaves the catalog";
    EXPECT_TRUE(image.GetHiliteName().empty());
    EXPECT_FALSE(image.IsHiliteLoaded());
}

TEST_F(ImageTest, MissingBitmapsKeepTheirNames)
{
    CImageObject image(m_resolver, Props(m_dir.File("gone.bmp"), true, m_dir.File("gone2.bmp")));
    EXPECT_EQ(image.GetImageName(), m_dir.File("gone.bmp"));
    EXPECT_EQ(image.GetHiliteName(), m_dir.File("gone2.bmp"));
    EXPECT_FALSE(image.IsImageLoaded());
    EXPECT_FALSE(image.IsHiliteLoaded());
    ObjectProps p;
    image.GetProps(p);
    EXPECT_EQ(p.imageFile, m_dir.File("gone.bmp")) << "what the image dialog and a copy see";
    EXPECT_EQ(p.hiliteImageFile, m_dir.File("gone2.bmp"));
}

// The bitmaps held are found again in the catalog; a missing one is not
// looked up again, so its recovery is not offered for every copy.
TEST_F(ImageTest, ACopyTakesItsOwnReferencesAndLooksUpNoMissingName)
{
    const std::string gone = m_dir.File("gone.bmp");
    int offers = 0;
    m_resolver.SetRecovery([&](const std::string&, std::string&) { return ++offers, false; });
    // Construction makes the single offer, for the missing image; the hilite loads. The three
    // references to the hilite counted later are those of image, copy and copied.
    CImageObject image(m_resolver, Props(gone, true, m_blue, {10, 20, 0, 0}, true));
    image.Offset(4, 2);
    ASSERT_EQ(offers, 1);
    const auto copy = image.Clone();
    const CImageObject copied(m_resolver, image);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(m_catalog.GetRefs(m_blue), 3);
    for (const CImageObject* c : {static_cast<const CImageObject*>(copy.get()), &copied}) {
        EXPECT_EQ(c->GetImageName(), gone);
        EXPECT_FALSE(c->IsImageLoaded());
        EXPECT_TRUE(c->IsHiliteLoaded());
        EXPECT_TRUE(c->IsTransparent());
        EXPECT_EQ(*c->GetRect(), *image.GetRect());
        EXPECT_EQ(c->GetHiliteRect(), image.GetHiliteRect());
        // After Offset(4, 2) the original still reports the corner it was placed at, (10, 20). A
        // copy starts from the moved one, 10 + 4 and 20 + 2.
        EXPECT_EQ(c->GetPosition(), (POINT{14, 22})) << "placed where the image stands now";
    }
    // The callback refers to the local variable offers, which ends before the fixture's resolver
    // does.
    m_resolver.SetRecovery({});
}

TEST_F(ImageTest, DrawsItsBitmapOrItsHiliteWithoutFallingBack)
{
    CRecordingContext dc;
    CDib canvas;
    canvas.CreateBlank(30, 30);
    auto paint = [&](CImageObject& image, bool hilite) {
        canvas.Fill(30, 30, RGB(0, 0, 0));
        image.Draw(dc, canvas, {hilite, false});
    };
    CImageObject image(m_resolver, Props(m_red, true, m_blue, {2, 3, 0, 0}, true));
    paint(image, false);
    EXPECT_EQ(canvas.GetPixelValue(2, 3), 0) << "transparent: the corner colour is skipped";
    // The bitmap covers columns 2 to 7 and rows 3 to 6, so (7, 6) is its last pixel and (8, 6) is
    // just beyond it.
    EXPECT_EQ(canvas.GetPixelValue(7, 6), 249);
    EXPECT_EQ(canvas.GetPixelValue(8, 6), 0);
    paint(image, true);
    // The hilite covers columns 2 to 4 and rows 3 to 7, so (4, 7) is its last pixel. (6, 3) is
    // outside it but inside the normal bitmap's area, which must not be drawn as well.
    EXPECT_EQ(canvas.GetPixelValue(4, 7), 252);
    EXPECT_EQ(canvas.GetPixelValue(6, 3), 0);

    // The hilite option on but its bitmap missing: nothing at all.
    CImageObject broken(m_resolver, Props(m_red, true, m_dir.File("gone.bmp"), {2, 3, 0, 0}));
    paint(broken, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(canvas.GetPixelValue(x, y), 0);
}

TEST(ScreenObject, HitTestIncludesLeftTopOnly)
{
    ObjectProps p;
    p.type = kLinkObject;
    p.rect = {10, 20, 30, 40};
    CLinkObject link(p);
    struct Case { POINT point; bool hit; };
    // Right and bottom are exclusive: (29, 39) is the last point inside {10, 20, 30, 40}, while x
    // = 30 and y = 40 are already out.
    for (const Case& c : {Case{{10, 20}, true}, Case{{29, 39}, true}, Case{{30, 25}, false}, Case{{15, 40}, false},
                          Case{{9, 25}, false}})
        EXPECT_EQ(link.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    // 99 is none of the expected results, so the call itself must write the handle. The top left
    // corner gives 0 and true. The middle gives 8 and a point outside gives -1, both with false,
    // so only the number tells those two apart.
    int handle = 99;
    EXPECT_TRUE(link.HitTestHandle({10, 20}, handle));
    EXPECT_EQ(handle, 0);
    EXPECT_FALSE(link.HitTestHandle({20, 30}, handle));
    EXPECT_EQ(handle, 8);
    EXPECT_FALSE(link.HitTestHandle({50, 50}, handle));
    EXPECT_EQ(handle, -1);
    EXPECT_FALSE(link.SetHighlighted(true));
    EXPECT_TRUE(link.SetHighlighted(false));
    EXPECT_EQ(link.SaveOrigin(), (POINT{10, 20}));
}

// Per command, which fields a link takes from a record and gives back.
TEST(LinkObject, CommandsCarryOnlyTheirOwnFields)
{
    // The fields compared below are all filled in, so one that slips through for the wrong command
    // shows up as a difference.
    ObjectProps full;
    full.type = kLinkObject;
    full.frame = 7;
    full.url = "http://example.org/";
    full.target = "setup/setup.exe";
    full.commandLine = "/quiet";
    full.trackSecondWindow = true;
    full.secondTitle = "Setup";
    struct Case { std::int32_t command; int frame; const char* url; const char* target; const char* args; const char* title; };
    const Case cases[] = {
        {kQuit, 0, "", "", "", ""},
        {kJumpToFrame, 7, "", "", "", ""},
        {kWebHyperlink, 0, "http://example.org/", "", "", ""},
        {kOpenDocument, 0, "", "setup/setup.exe", "", ""},
        {kLaunchApplication, 0, "", "setup/setup.exe", "/quiet", "Setup"},
        {kExploreFolder, 0, "", "setup/setup.exe", "", ""},
    };
    for (const Case& c : cases) {
        ObjectProps in = full;
        in.command = c.command;
        CLinkObject link(in);
        ObjectProps out;
        link.GetProps(out);
        EXPECT_EQ(out.frame, c.frame) << c.command;
        EXPECT_EQ(out.url, c.url) << c.command;
        EXPECT_EQ(out.target, c.target) << c.command;
        EXPECT_EQ(out.commandLine, c.args) << c.command;
        EXPECT_EQ(out.secondTitle, c.title) << c.command;
    }
}

TEST(LinkObject, CloneAfterACommandChangeDropsTheOldCommandsFields)
{
    ObjectProps p;
    p.type = kLinkObject;
    p.command = kLaunchApplication;
    p.target = "app";
    p.hasClickSound = true;
    p.clickSound = "click.wav";
    p.overSound = "not switched on";
    CLinkObject link(p);
    // Starts again from an empty record, so target is blank in the second one. The link still
    // holds app because SetProps takes only the fields of the new command; the clone must begin
    // without that leftover.
    p = {};
    p.type = kLinkObject;
    p.command = kWebHyperlink;
    p.url = "http://example.org/";
    p.hasClickSound = true;
    p.clickSound = "click.wav";
    link.SetProps(p);
    EXPECT_EQ(link.m_strTarget, "app") << "the link itself keeps what its new command does not name";
    const auto clone = link.Clone();
    const auto& copy = static_cast<const CLinkObject&>(*clone);
    EXPECT_TRUE(copy.m_strTarget.empty());
    EXPECT_EQ(copy.m_strURL, "http://example.org/");
    EXPECT_EQ(copy.m_strClickSound, "click.wav");
    EXPECT_TRUE(copy.m_strOverSound.empty());
}

TEST(LinkObject, DrawsATrackerOutlineOnlyWhenItHasArea)
{
    ObjectProps p;
    p.type = kLinkObject;
    p.rect = {5, 5, 25, 15};
    CLinkObject link(p);
    CRecordingContext dc;
    CDib canvas;
    link.Draw(dc, canvas, {});
    EXPECT_FALSE(dc.outlines.empty());
    EXPECT_TRUE(dc.hatches.empty());
    link.Draw(dc, canvas, {false, true});
    EXPECT_FALSE(dc.hatches.empty()) << "Shade Links hatches the inside";
    CRecordingContext empty;
    // Left equals right, so the width is 0. A separate context is used because dc already holds
    // recorded outlines.
    link.SetRect({5, 5, 5, 15});
    link.Draw(empty, canvas, {false, true});
    EXPECT_TRUE(empty.outlines.empty() && empty.hatches.empty());
}

TEST(TextObject, DrawsInItsColoursAndMeasuresItself)
{
    CTextObject text("Hello", {4, 6}, TestFont(), RGB(10, 0, 0), RGB(0, 20, 0));
    // Before the first draw the rectangle is just a point. Drawing measures the text: five
    // characters come out 40 wide and 10 high, so it ends at (44, 16).
    EXPECT_EQ(*text.GetRect(), (RECT{4, 6, 4, 6}));
    CRecordingContext dc;
    CDib canvas;
    text.Draw(dc, canvas, {});
    text.Draw(dc, canvas, {true, false});
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[0].color, RGB(10, 0, 0));
    EXPECT_EQ(dc.texts[1].color, RGB(0, 20, 0));
    EXPECT_EQ(dc.texts[0].font, text.GetFont());
    EXPECT_EQ(*text.GetRect(), (RECT{4, 6, 44, 16}));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3)) << "the context's colour comes back";
    EXPECT_EQ(dc.SelectFont(nullptr), nullptr) << "and its font";
}

TEST(TextObject, EmptyTextShowsNoTextInTheContextsOwnColourAndFont)
{
    CTextObject text("", {0, 0}, TestFont(), RGB(10, 0, 0), RGB(0, 20, 0));
    CRecordingContext dc;
    CDib canvas;
    text.Draw(dc, canvas, {true, false});
    // A single draw records two texts, and the placeholder is the second. It uses neither of the
    // object's colours, though it is drawn highlighted. Its 11 characters at 8 each give the width
    // of 88.
    ASSERT_EQ(dc.texts.size(), 2u);
    EXPECT_EQ(dc.texts[1].text, "--NO TEXT--");
    EXPECT_EQ(dc.texts[1].color, RGB(1, 2, 3));
    EXPECT_EQ(dc.texts[1].font, nullptr);
    EXPECT_EQ(*text.GetRect(), (RECT{0, 0, 88, 10}));
}

TEST(TextObject, CloneAndPropsCarryTextFontAndColours)
{
    CTextObject text("a\r\nb", {3, 4}, TestFont("Courier", -20), RGB(1, 1, 1), RGB(2, 2, 2));
    const auto clone = text.Clone();
    ObjectProps p;
    clone->GetProps(p);
    EXPECT_EQ(p.type, kTextObject);
    EXPECT_EQ(p.text, "a\r\nb");
    EXPECT_EQ(p.rect.left, 3);
    ASSERT_NE(p.font, nullptr);
    EXPECT_EQ(p.font->GetLogFont(), TestFont("Courier", -20));
    EXPECT_NE(p.font, text.GetFont()) << "the clone has a font of its own";
    EXPECT_EQ(p.hiliteColor, RGB(2, 2, 2));
}

}  // namespace
