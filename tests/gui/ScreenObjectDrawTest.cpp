// Screen objects painted through the real Qt drawing context, in the order
// a frame is painted: images into the canvas, the canvas onto the surface,
// then texts on top.

#include "imaging/Dib.h"
#include "model/ImageObject.h"
#include "model/ObjectProps.h"
#include "platform/gui/QtDrawingContext.h"
#include "model/ResourceCatalog.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceResolver.h"
#include "model/TextObject.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

LOGFONT Arial(int height)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = 400;
    // Without smoothing, the text's pixels have exactly the text colour, which is what CountColour
    // looks for.
    f.lfQuality = LOGFONT::kNonAntialiasedQuality;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// The pixels of colour c inside and outside r.
std::pair<int, int> CountColour(const QImage& image, QRgb c, const RECT& r)
{
    // The conditional below picks one of these two counters by the half-open test on r and
    // increments it.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c)
                (x >= r.left && x < r.right && y >= r.top && y < r.bottom ? inside : outside)++;
    return {inside, outside};
}

TEST(ScreenObjectDraw, TextsDrawOverTheComposedImagesInTheirColours)
{
    CResourceCatalog catalog;
    auto picture = std::make_unique<CDib>();
    picture->CreateBlank(40, 30);
    picture->Fill(40, 30, RGB(0, 0, 255));
    catalog.Add("blue", std::move(picture));
    CArchiveResolver resolver(catalog);
    ObjectProps p;
    p.type = kImageObject;
    // Only the corner is given. The size has to come from the picture, 40 by 30, so the image
    // covers columns 10 to 49 and rows 10 to 39.
    p.rect = {10, 10, 0, 0};
    p.imageFile = "blue";
    CImageObject image(resolver, p);
    CTextObject text("Go", {12, 12}, Arial(-20), RGB(255, 0, 0), RGB(0, 255, 0));

    QImage surface(80, 60, QImage::Format_RGB32);
    CDib canvas;
    ASSERT_TRUE(canvas.CreateBlank(80, 60));
    // Surface is never filled itself; its white comes from the canvas, which has the same size and
    // covers it all.
    canvas.Fill(80, 60, RGB(255, 255, 255));
    {
        QPainter painter(&surface);
        CQtDrawingContext dc(painter);
        image.Draw(dc, canvas, {});
        canvas.Draw(dc, 0, 0);
        text.Draw(dc, canvas, {});
    }
    // Read after Draw, which measures the text; the constructor was given no more than the corner
    // at 12,12.
    const RECT measured = *text.GetRect();
    EXPECT_EQ(measured.left, 12);
    EXPECT_GT(measured.right, 12);
    const auto [red, strayRed] = CountColour(surface, qRgb(255, 0, 0), measured);
    EXPECT_GT(red, 10) << "the text is drawn in its colour";
    // No pixel of the text may lie outside the rectangle measured for it.
    EXPECT_EQ(strayRed, 0);
    // Just inside the picture's last pixel at 49,39, so the image was drawn in its full size.
    EXPECT_EQ(surface.pixel(48, 38), qRgb(0, 0, 255)) << "the image lies under the text";
    EXPECT_EQ(surface.pixel(70, 50), qRgb(255, 255, 255));
}

TEST(ScreenObjectDraw, EmptyTextShowsNoTextInTheContextsColour)
{
    CTextObject text("", {2, 2}, Arial(-30), RGB(255, 0, 0), RGB(0, 255, 0));
    QImage surface(200, 60, QImage::Format_RGB32);
    surface.fill(qRgb(255, 255, 255));
    CDib canvas;
    {
        QPainter painter(&surface);
        CQtDrawingContext dc(painter);
        // Black is neither of the object's own colours, so the counts below tell whose colour was
        // used.
        dc.SetTextColor(RGB(0, 0, 0));
        text.Draw(dc, canvas, {true, false});
    }
    const RECT measured = *text.GetRect();
    EXPECT_GT(measured.right - measured.left, 40) << "measured as --NO TEXT--";
    // Looks over the whole surface: neither the object's red nor its green may appear anywhere,
    // while black must appear within the measured rectangle.
    EXPECT_EQ(CountColour(surface, qRgb(255, 0, 0), {0, 0, 200, 60}).first, 0);
    EXPECT_EQ(CountColour(surface, qRgb(0, 255, 0), {0, 0, 200, 60}).first, 0);
    EXPECT_GT(CountColour(surface, qRgb(0, 0, 0), measured).first, 20);
}

TEST(ScreenObjectDraw, EqualTextsGetEqualRectangles)
{
    CTextObject a("Line one\r\nLine two", {5, 5}, Arial(-16), 0, 0);
    CTextObject b("Line one\r\nLine two", {5, 5}, Arial(-16), 0, 0);
    QImage surface(200, 100, QImage::Format_RGB32);
    CDib canvas;
    QPainter painter(&surface);
    CQtDrawingContext dc(painter);
    a.Draw(dc, canvas, {});
    b.SetRect({5, 5, 999, 999});  // a stale size is measured anew
    b.Draw(dc, canvas, {});
    // Draw has replaced the 999s, so the rectangle depends on text, font and corner and not on the
    // size set before.
    EXPECT_EQ(*a.GetRect(), *b.GetRect());
    // One line in this 16-pixel font stays well below 30, so the height shows that the line break
    // was counted.
    EXPECT_GT(a.GetRect()->bottom - a.GetRect()->top, 30) << "two lines";
}

}  // namespace
