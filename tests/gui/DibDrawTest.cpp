#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "platform/gui/QtDrawingContext.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QRgb PaletteColour(int index)
{
    const RGBQUAD c = CConsolePalette::Console().GetColorTable()[index];
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

TEST(DibDraw, ShowsEveryPixelInItsExactPaletteColourUnscaled)
{
    // 16x16 pixels covering all 256 indices, the row order included.
    CDib dib;
    ASSERT_TRUE(dib.CreateBlank(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            *dib.GetPixelAddress(x, y) = std::uint8_t(16 * y + x);

    QImage target(20, 19, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&target);
        CQtDrawingContext dc(painter);
        EXPECT_EQ(dib.Draw(dc, 3, 2), 16);
    }
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 3 && x < 19 && y >= 2 && y < 18;
            const QRgb expected = inside ? PaletteColour(16 * (y - 2) + (x - 3)) : qRgb(1, 2, 3);
            ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(DibDraw, ComposedFrameDrawsBackgroundAndPictures)
{
    CDib canvas;
    ASSERT_TRUE(canvas.CreateBlank(8, 6));
    canvas.Fill(8, 6, RGB(0, 0, 0xFF));
    CDib picture;
    ASSERT_TRUE(picture.CreateBlank(3, 3));
    picture.Fill(3, 3, RGB(0xFF, 0xFF, 0xFF));
    *picture.GetPixelAddress(1, 1) = 249;
    picture.Compose(canvas, 6, 4, 3, 3, 0, 0, true);  // cut at the right and bottom

    QImage target(8, 6, QImage::Format_RGB32);
    {
        QPainter painter(&target);
        CQtDrawingContext dc(painter);
        canvas.Draw(dc, 0, 0);
    }
    EXPECT_EQ(target.pixel(7, 5), qRgb(0xFF, 0, 0));
    EXPECT_EQ(target.pixel(6, 4), qRgb(0, 0, 0xFF));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0xFF));
}

TEST(DibDraw, EmptyImageDrawsNothing)
{
    CDib empty;
    QImage target(2, 2, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    CQtDrawingContext dc(painter);
    EXPECT_EQ(empty.Draw(dc, 0, 0), 0);
}

}  // namespace
