// Texts keep their layouts and pixels between paints: what is drawn from
// the caches must be what a first drawing gives, whatever changed since.

#include "model/ArchiveResolver.h"
#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"
#include "platform/core/Font.h"
#include "model/FramePainter.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtFontFactory.h"
#include "platform/gui/QtTextLayouts.h"
#include "model/ResourceCatalog.h"
#include "model/TextObject.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

const QRgb kBackground = qRgb(10, 200, 30);

// Bold Arial. A negative height follows the Windows convention: the height of the characters, not
// of the whole line cell.
LOGFONT MakeLogFont(int height, std::uint8_t quality, bool italic = false, bool underline = false)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = height;
    lf.lfWeight = 700;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfQuality = quality;
    return lf;
}

// text painted the way the frame painter paints it, on a fresh image.
QImage Paint(CTextObject& text, const std::function<void(QPainter&)>& setUp = {})
{
    QImage image(260, 120, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    // Applied before the context is made, so the text is drawn under the scale, offset or opacity
    // set here.
    if (setUp)
        setUp(painter);
    CQtDrawingContext dc(painter);
    // Never given any pixels, so whatever shows in the image came through dc.
    CDib canvas;
    text.Draw(dc, canvas, {});
    return image;
}

// How many pixels two images of one size differ in.
int DifferentPixels(const QImage& a, const QImage& b)
{
    // Walks the size of a, so b must not be smaller.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The caches are static and outlive a context, so they are emptied on both sides of each test;
// otherwise counts and hits would depend on which tests ran before. The parameter is a font
// quality. The TEST_F cases share this class but run without a parameter, so they must not call
// GetParam().
class QtTextLayoutsTest : public ::testing::TestWithParam<std::uint8_t> {
protected:
    void SetUp() override { CQtTextLayouts::Clear(); }
    void TearDown() override { CQtTextLayouts::Clear(); }
};

// Each change after a first paint, which filled the caches.
struct Change {
    const char* name;
    std::function<void(CTextObject&)> apply;
};

// Each change is painted three times over: before it, which fills the caches, after it with those
// caches still in place, and after it with the caches emptied. If the last two images are equal,
// no stale layout or pixels were used.
TEST_P(QtTextLayoutsTest, AChangedTextPaintsAsAFreshOne)
{
    const std::uint8_t quality = GetParam();
    // Each entry changes one thing against the text built below. "Instell" has as many letters as
    // "Install", so a comparison by length would miss it, and the quality entry switches to the
    // other of the two qualities tested.
    const Change changes[] = {
        {"text", [](CTextObject& t) { t.SetText("Instell now"); }},
        {"one more line", [](CTextObject& t) { t.SetText("Install now\r\nor later"); }},
        {"font height, in place", [=](CTextObject& t) { t.SetFont(MakeLogFont(-23, quality)); }},
        {"font style, in place", [=](CTextObject& t) { t.SetFont(MakeLogFont(-20, quality, true)); }},
        {"font quality", [=](CTextObject& t) { t.SetFont(MakeLogFont(-20, quality ? 0 : LOGFONT::kNonAntialiasedQuality)); }},
        {"rectangle", [](CTextObject& t) { t.SetRect({37, 41, 38, 42}); }},
        {"colour", [](CTextObject& t) { t.SetColors(RGB(250, 250, 0), RGB(0, 0, 0)); }},
    };
    for (const Change& change : changes) {
        CQtTextLayouts::Clear();
        CTextObject text("Install now", {20, 30}, MakeLogFont(-20, quality), RGB(255, 255, 255), RGB(255, 0, 0));
        const CFont* fontBefore = text.GetFont();
        const QImage before = Paint(text);
        change.apply(text);
        // The font keeps its address while its contents change, so a cache that went by the
        // address alone would hand out the old layout.
        ASSERT_TRUE(text.GetFont() == fontBefore) << "the font is changed where it is";
        const QImage afterCached = Paint(text);
        CQtTextLayouts::Clear();
        const QImage afterFresh = Paint(text);
        EXPECT_EQ(DifferentPixels(afterCached, afterFresh), 0) << change.name;
        // Without this, a change that has no visible effect would pass the check above and prove
        // nothing.
        EXPECT_GT(DifferentPixels(afterCached, before), 0) << change.name << ": the change does not show";
    }
}

TEST_P(QtTextLayoutsTest, OneContextMeasuresEachTextInItsFont)
{
    // A context keeps the last text it laid out: a change of text or of the
    // font in place, between measuring and drawing, must be seen.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    CQtDrawingContext dc(painter);
    // The optional keeps its font in its own storage, so emplace below builds the new font at the
    // address of the old one, and SelectFont is given the same pointer twice.
    std::optional<CFont> font(std::in_place, MakeLogFont(-20, GetParam()));
    dc.SelectFont(&*font);
    const RECT wide = dc.CalcTextRect("Install now", {0, 0, 0, 0});
    const RECT narrow = dc.CalcTextRect("Install", {0, 0, 0, 0});
    // The second text is the beginning of the first. A context that went on using the layout it
    // kept would give both the same width.
    EXPECT_LT(narrow.Width(), wide.Width());
    // Destroys the font that is still selected, so SelectFont has to follow before anything is
    // measured.
    font.emplace(MakeLogFont(-40, GetParam()));
    dc.SelectFont(&*font);
    const RECT large = dc.CalcTextRect("Install", {0, 0, 0, 0});
    EXPECT_GT(large.Height(), narrow.Height());
    EXPECT_GT(large.Width(), narrow.Width());
}

// Runs each TEST_P once per quality; the lambda gives the readable end of the test's name, which
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Qualities, QtTextLayoutsTest, ::testing::Values(std::uint8_t(0), LOGFONT::kNonAntialiasedQuality),
                         [](const auto& info) { return info.param ? "NonAntialiased" : "Antialiased"; });

// The same lines drawn by Qt directly, glyph by glyph.
QImage DrawDirectly(const std::string& text, const LOGFONT& lf, QPoint at, QRgb colour)
{
    QImage image(260, 120, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    const QFont font = CQtFontFactory::FontFor(lf);
    painter.setFont(font);
    painter.setPen(QColor(colour));
    // Matches kNonAntialiasedQuality, the quality the callers ask for; smoothed edges would differ
    // from the text object's pixels.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Measured for the image, so that the line height follows the resolution of the device drawn
    // on.
    const QFontMetrics metrics(font, &image);
    int top = at.y();
    // Empty parts are kept by split, so a blank line still moves top down: in "top\n\nbottom" the
    // last line stands two line heights below the first.
    for (const QString& line : QString::fromStdString(text).split('\n')) {
        QStaticText laidOut(line);
        laidOut.setTextFormat(Qt::PlainText);
        painter.drawStaticText(QPoint(at.x(), top), laidOut);
        // Lines follow each other at ascent plus descent, with no leading between them.
        top += metrics.ascent() + metrics.descent();
    }
    return image;
}

TEST_F(QtTextLayoutsTest, CachedPixelsAreTheGlyphsPixels)
{
    // Overhangs of italics and descenders and the underline's bar must not be
    // cut off at the cached image's edges.
    struct Case {
        const char* text;
        LOGFONT font;
    };
    // The texts are picked for their edges: slanted letters that lean out of their cells,
    // descenders, an underline across two lines, and a blank line in the middle.
    const Case cases[] = {
        {"Install now", MakeLogFont(-20, LOGFONT::kNonAntialiasedQuality)},
        {"fjord Wiggly", MakeLogFont(-31, LOGFONT::kNonAntialiasedQuality, true)},
        {"jumpy f\ngyp", MakeLogFont(-26, LOGFONT::kNonAntialiasedQuality, true, true)},
        {"top\n\nbottom", MakeLogFont(-20, LOGFONT::kNonAntialiasedQuality)},
    };
    for (const Case& c : cases) {
        // The reference is drawn without the text object or its context. The colour is built by
        // qRgb here and by RGB below, as the two types order their bytes differently.
        const QImage expected = DrawDirectly(c.text, c.font, {15, 12}, qRgb(250, 0, 200));
        CTextObject text(c.text, {15, 12}, c.font, RGB(250, 0, 200), 0);
        CQtTextLayouts::Clear();
        // This paint starts from empty caches and fills them; the next one finds them filled. Both
        // have to match, so neither making nor reusing the pixels may alter them.
        EXPECT_EQ(DifferentPixels(Paint(text), expected), 0) << c.text << ": first paint";
        EXPECT_EQ(DifferentPixels(Paint(text), expected), 0) << c.text << ": from the caches";
    }
}

TEST_F(QtTextLayoutsTest, ScaledOrTranslucentPaintersDrawTheGlyphsThemselves)
{
    // Pixels drawn once at one scale would be blown up or blended twice.
    struct Case {
        const char* name;
        std::function<void(QPainter&)> setUp;
    };
    const Case cases[] = {
        {"scaled", [](QPainter& p) { p.scale(2, 2); }},
        {"half-pixel offset", [](QPainter& p) { p.translate(0.5, 0.5); }},
        {"translucent", [](QPainter& p) { p.setOpacity(0.5); }},
    };
    const LOGFONT lf = MakeLogFont(-20, LOGFONT::kNonAntialiasedQuality);
    for (const Case& c : cases) {
        CTextObject text("Install now", {20, 30}, lf, RGB(255, 255, 255), 0);
        CQtTextLayouts::Clear();
        // Leaves one-to-one pixels in the caches, so that the next paint has something it could
        // wrongly reuse.
        Paint(text);  // cached at one-to-one
        const QImage cached = Paint(text, c.setUp);
        CQtTextLayouts::Clear();
        QImage expected(260, 120, QImage::Format_RGB32);
        expected.fill(kBackground);
        {
            QPainter painter(&expected);
            // The same set-up as for the text object, so that scale, offset and opacity act on the
            // glyphs in both images.
            c.setUp(painter);
            painter.setFont(CQtFontFactory::FontFor(lf));
            painter.setPen(Qt::white);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            QStaticText laidOut(QStringLiteral("Install now"));
            laidOut.setTextFormat(Qt::PlainText);
            painter.drawStaticText(QPoint(20, 30), laidOut);
        }
        EXPECT_EQ(DifferentPixels(cached, expected), 0) << c.name;
    }
}

TEST_F(QtTextLayoutsTest, CachesStayWithinTheirBounds)
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    CQtDrawingContext dc(painter);
    const CFont small(MakeLogFont(-12, LOGFONT::kNonAntialiasedQuality));
    dc.SelectFont(&small);
    // Every text is different, so each needs a layout of its own, and 50 of them are more than the
    // room holds.
    for (int i = 0; i < CQtTextLayouts::kMaxBlocks + 50; ++i)
        dc.CalcTextRect("Text " + std::to_string(i), {0, 0, 0, 0});
    // Equality, and not just a limit: the cache fills its room and drops only what is over.
    EXPECT_EQ(CQtTextLayouts::BlockCount(), CQtTextLayouts::kMaxBlocks);

    // Texts of some 2 MB each.
    const CFont huge(MakeLogFont(-250, LOGFONT::kNonAntialiasedQuality));
    dc.SelectFont(&huge);
    const int drawn = 12;
    for (int i = 0; i < drawn; ++i)
        dc.DrawText("Wide text " + std::to_string(i), {0, 0, 0, 0});
    EXPECT_LE(CQtTextLayouts::PixelBytes(), CQtTextLayouts::kMaxPixelBytes);
    // Making room must not throw away nearly everything, so more than half of it stays in use.
    EXPECT_GT(CQtTextLayouts::PixelBytes(), CQtTextLayouts::kMaxPixelBytes / 2);
    // Fewer images than texts drawn shows that some were dropped, so the limit was really reached.
    EXPECT_LT(CQtTextLayouts::PixelsCount(), drawn);
    EXPECT_GT(CQtTextLayouts::PixelsCount(), 0);
}

// A frame of count texts, each its own, all inside it.
struct TextFrame {
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 700;

    TextFrame(int count, const LOGFONT& font)
    {
        frame.SetSize(kWidth, kHeight);
        // Steps of 37 and 53 scatter the texts, and the remainders keep left below 600 and top
        // below 560. Text 20, for one, stands at 740 % 600 = 140 and 1060 % 560 = 500. In a frame
        // of 900 by 700 each text thus has at least 300 by 140 pixels to its right and below.
        for (int i = 0; i < count; ++i)
            frame.AppendObject(std::make_unique<CTextObject>("Text " + std::to_string(i),
                                                             POINT{(i * 37) % 600, (i * 53) % 560}, font,
                                                             RGB(255, 255, 255), RGB(255, 0, 0)));
    }
    // Image, painter and context are new on each call, so whatever a second call reuses comes from
    // the static caches. A failed assertion leaves this method alone, not the test that called it.
    void Paint()
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        CQtDrawingContext dc(painter);
        ASSERT_TRUE(CFramePainter::Paint(dc, frame, settings, kWidth, kHeight, {}));
    }

    // The order counts: members are initialised as declared, and resolver is built from catalog,
    // frame from resolver.
    CResourceCatalog catalog;
    CArchiveResolver resolver{catalog};
    ConsoleSettings settings = ConsoleSettings::NewProject();
    CConsoleFrame frame{resolver};
};

TEST_F(QtTextLayoutsTest, AFrameRepaintsAllItsTextsFromTheCaches)
{
    // More texts than the caches' own room, or more of their pixels: a
    // cache that kept only the most recent would make every one again.
    struct Case {
        const char* name;
        int texts;
        LOGFONT font;
    };
    const Case cases[] = {
        {"many texts", CQtTextLayouts::kMaxBlocks + 500, MakeLogFont(-12, 0)},
        {"many one-bit texts", CQtTextLayouts::kMaxBlocks + 500, MakeLogFont(-12, LOGFONT::kNonAntialiasedQuality)},
        {"few large one-bit texts", 300, MakeLogFont(-60, LOGFONT::kNonAntialiasedQuality)},
    };
    for (const Case& c : cases) {
        CQtTextLayouts::Clear();
        TextFrame frame(c.texts, c.font);
        frame.Paint();
        // Running totals of what was made, so the second paint is judged by the difference: 0
        // means that nothing was made again.
        const std::uint64_t blocks = CQtTextLayouts::BlocksMade(), pixels = CQtTextLayouts::PixelsMade();
        // The frame's layouts are all still held after its paint, even where they number 500 more
        // than kMaxBlocks.
        EXPECT_GE(CQtTextLayouts::BlockCount(), c.texts) << c.name;
        frame.Paint();
        EXPECT_EQ(CQtTextLayouts::BlocksMade() - blocks, 0u) << c.name;
        EXPECT_EQ(CQtTextLayouts::PixelsMade() - pixels, 0u) << c.name;
    }
    // The caches were last emptied at the start of the last case, so they still hold its pixels.
    // If these fitted the usual room, that case would not test the larger one.
    ASSERT_GT(CQtTextLayouts::PixelBytes(), CQtTextLayouts::kMaxPixelBytes) << "the last case fills the usual room";
}

TEST_F(QtTextLayoutsTest, CachesGrowToTheLargestFramePaintedAndNoFurther)
{
    const int texts = CQtTextLayouts::kMaxBlocks + 500;
    TextFrame frame(texts, MakeLogFont(-12, LOGFONT::kNonAntialiasedQuality));
    frame.Paint();
    // The caches were empty before this paint, so this is what the frame alone takes.
    const qsizetype frameBytes = CQtTextLayouts::PixelBytes();
    // Its font height differs, so its texts need entries of their own. Painting a smaller frame
    // afterwards must not take back the room gained by the larger one.
    TextFrame smaller(100, MakeLogFont(-13, LOGFONT::kNonAntialiasedQuality));
    smaller.Paint();

    // Texts measured and drawn outside any frame's paint, many times the
    // room: the caches hold what the largest frame needs and their room.
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    CQtDrawingContext dc(painter);
    const CFont small(MakeLogFont(-12, LOGFONT::kNonAntialiasedQuality));
    dc.SelectFont(&small);
    for (int i = 0; i < 3 * CQtTextLayouts::kMaxBlocks; ++i)
        dc.CalcTextRect("Other " + std::to_string(i), {0, 0, 0, 0});
    // With the two frames, 4 * kMaxBlocks + 600 layouts were asked for, while 2 * kMaxBlocks + 500
    // may stay: those of the largest frame and the usual room on top.
    EXPECT_EQ(CQtTextLayouts::BlockCount(), texts + CQtTextLayouts::kMaxBlocks);
    const CFont huge(MakeLogFont(-250, LOGFONT::kNonAntialiasedQuality));
    dc.SelectFont(&huge);
    for (int i = 0; i < 12; ++i)
        dc.DrawText("Wide text " + std::to_string(i), {0, 0, 0, 0});
    EXPECT_LE(CQtTextLayouts::PixelBytes(), frameBytes + CQtTextLayouts::kMaxPixelBytes);
    // More than the usual room is in use, so the pixels' limit has grown along with the layouts'.
    EXPECT_GT(CQtTextLayouts::PixelBytes(), CQtTextLayouts::kMaxPixelBytes);

    // Emptied, the caches are back to their own room.
    CQtTextLayouts::Clear();
    // Were the larger room still granted, all kMaxBlocks + 50 layouts would stay and the count
    // below would be 50 too high.
    for (int i = 0; i < CQtTextLayouts::kMaxBlocks + 50; ++i)
        dc.CalcTextRect("Again " + std::to_string(i), {0, 0, 0, 0});
    EXPECT_EQ(CQtTextLayouts::BlockCount(), CQtTextLayouts::kMaxBlocks);
}

}  // namespace
