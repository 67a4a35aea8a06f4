// A frame painted only where it is seen gives the same pixels there as the
// whole frame painted, through the real Qt drawing context.

#include "model/ArchiveResolver.h"
#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "imaging/Dib.h"
#include "model/FramePainter.h"
#include "model/ImageObject.h"
#include "tests/support/ObjectBuilder.h"
#include "platform/gui/QtDrawingContext.h"
#include "model/ResourceCatalog.h"
#include "model/TextObject.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

LOGFONT Font(int height, bool italic, bool antialiased)
{
    LOGFONT f = build::Font(height, 700);
    f.lfItalic = italic ? 1 : 0;
    f.lfQuality = antialiased ? 0 : LOGFONT::kNonAntialiasedQuality;
    return f;
}

class FramePainterSeenTest : public ::testing::Test {
protected:
    FramePainterSeenTest()
    {
        AddPicture("striped", 50, 40, 3);
        AddPicture("small", 12, 9, 200);
        m_frame.SetSize(kWidth, kHeight);
        m_frame.Background().SetColor(RGB(0, 0, 128));
        m_frame.Background().m_bUseDefault = false;
        // Images and texts on both sides of the seen rectangles' edges, a
        // slanted text whose letters lean past its box, two lines, and an
        // empty text (which shows the caption of its own).
        AddImage("striped", 5, 5, true);
        AddImage("small", 52, 30, false);
        AddImage("striped", 90, 60, false);
        AddText("Setup", {20, 20}, Font(-18, false, true), RGB(255, 255, 0));
        AddText("Wide italic words", {30, 48}, Font(-22, true, true), RGB(255, 255, 255));
        AddText("Two\r\nlines", {100, 10}, Font(-14, false, false), RGB(0, 255, 0));
        AddText("", {10, 80}, Font(-12, false, true), RGB(255, 0, 0));
        AddText("Far", {130, 85}, Font(-16, true, false), RGB(255, 128, 0));
        AddText("fjf", {60, 55}, Font(-40, true, true), RGB(200, 200, 255));
    }

    void AddPicture(const std::string& name, int width, int height, std::uint8_t index)
    {
        auto dib = std::make_unique<CDib>();
        ASSERT_TRUE(dib->CreateBlank(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                *dib->GetPixelAddress(x, y) = (x + y) % 5 == 0 ? 255 : std::uint8_t(index + y % 3);
        m_catalog.Add(name, std::move(dib));
    }
    void AddImage(const std::string& name, int x, int y, bool transparent)
    {
        m_frame.AppendObject(
            std::make_unique<CImageObject>(m_resolver, build::ImageProps(name, {x, y}, {}, transparent)));
    }
    void AddText(const std::string& words, POINT at, const LOGFONT& font, COLORREF colour)
    {
        m_frame.AppendObject(std::make_unique<CTextObject>(words, at, font, colour, colour));
    }

    // The frame painted onto a surface that only shows clip, as a window
    // shows only the part a paint is for.
    QImage Paint(const RECT& clip, const RECT* seen)
    {
        QImage surface(kWidth, kHeight, QImage::Format_RGB32);
        surface.fill(qRgb(1, 2, 3));
        QPainter painter(&surface);
        painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
        CQtDrawingContext dc(painter);
        CFramePainter::Options options;
        options.seen = seen;
        EXPECT_TRUE(CFramePainter::Paint(dc, m_frame, m_settings, kWidth, kHeight, options));
        return surface;
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 110;
    CResourceCatalog m_catalog;
    CArchiveResolver m_resolver{m_catalog};
    ConsoleSettings m_settings = ConsoleSettings::NewProject();
    CConsoleFrame m_frame{m_resolver};
};

TEST_F(FramePainterSeenTest, ThePartSeenShowsWhatTheWholeFrameShowsThere)
{
    const RECT cases[] = {
        {0, 0, kWidth, kHeight},    // all of it
        {40, 30, 100, 70},          // edges through images and texts
        {120, 0, kWidth, kHeight},  // a strip at the right
        {0, 95, 50, kHeight},       // below every image
        {-20, -20, 30, 25},         // partly outside the frame
        {150, 105, 400, 300},       // a corner, mostly outside
    };
    for (const RECT& seen : cases) {
        const QImage whole = Paint(seen, nullptr);
        const QImage part = Paint(seen, &seen);
        EXPECT_EQ(whole, part) << seen.left << "," << seen.top << " " << seen.right << "," << seen.bottom;
    }
}

// Glyphs reach past the box a text measures: a strip just beside each
// text's box shows what the whole frame shows there.
TEST_F(FramePainterSeenTest, LettersReachingPastTheirBoxAreDrawnWhereTheyShow)
{
    Paint({0, 0, kWidth, kHeight}, nullptr);  // measures every text
    std::vector<RECT> boxes;
    for (CScreenObject* o : m_frame.Objects())
        if (o->GetType() == kTextObject)
            boxes.push_back(*o->GetRect());
    for (const RECT& r : boxes) {
        const RECT strips[] = {{r.right, r.top, r.right + 4, r.bottom},
                               {r.left - 4, r.top, r.left, r.bottom},
                               {r.left, r.top - 4, r.right, r.top},
                               {r.left, r.bottom, r.right, r.bottom + 4}};
        for (const RECT& seen : strips) {
            EXPECT_EQ(Paint(seen, nullptr), Paint(seen, &seen))
                << r.left << "," << r.top << " " << seen.left << "," << seen.top;
        }
    }
}

TEST_F(FramePainterSeenTest, TextsNotSeenAreStillMeasured)
{
    const RECT seen{0, 0, 10, 10};
    Paint(seen, &seen);
    for (CScreenObject* o : m_frame.Objects())
        if (o->GetType() == kTextObject) {
            EXPECT_GT(o->GetRect()->Width(), 0);
            EXPECT_GT(o->GetRect()->Height(), 0);
        }
}

}  // namespace
