#include "platform/core/Font.h"
#include "tests/support/GeometryPrinters.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtFontFactory.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QRgb kBackground = qRgb(10, 200, 30);

LOGFONT MakeLogFont(int height, std::uint8_t quality = 0)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfQuality = quality;
    return lf;
}

// An image to draw on with a context over it.
struct Surface {
    explicit Surface(int width = 240, int height = 160) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(kBackground);
        painter = std::make_unique<QPainter>(&image);
        // Text is drawn transparently whatever the painter's own mode.
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setBackground(Qt::white);
        dc = std::make_unique<CQtDrawingContext>(*painter);
    }
    // Finishes the painting, so that the image can be read.
    const QImage& Done()
    {
        dc.reset();
        painter.reset();
        return image;
    }

    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CQtDrawingContext> dc;
};

int LineHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The smallest rectangle holding every pixel that is not the background.
RECT InkBounds(const QImage& image)
{
    RECT ink{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBackground) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

int CountColour(const QImage& image, const RECT& r, QRgb colour)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

TEST(QtDrawingContextText, OneLineIsItsAdvanceWideAndOneCellHigh)
{
    Surface s;
    const CFont font(MakeLogFont(-20));
    s.dc->SelectFont(&font);
    const QFontMetrics metrics(s.dc->CurrentFont());
    const RECT r = s.dc->CalcTextRect("Hello, world", {7, -9, 1000, 1000});
    EXPECT_EQ(r, (RECT{7, -9, 7 + metrics.horizontalAdvance("Hello, world"), -9 + LineHeight(s.dc->CurrentFont())}));
    EXPECT_GT(r.Width(), 60);
}

TEST(QtDrawingContextText, EachLineBreakCountsOnce)
{
    struct Case {
        const char* text;
        int lines;
        const char* widest;
    };
    const Case cases[] = {
        {"", 1, ""},          {"Wide", 1, "Wide"},       {"A\r\nWide", 2, "Wide"},   {"Wide\rA", 2, "Wide"},
        {"A\nWide", 2, "Wide"}, {"A\n\nWide", 3, "Wide"}, {"A\r\n\r\nB", 3, "A"},   {"A\n\rB", 3, "A"},
        {"Wide\r\n", 2, "Wide"}, {"\n", 2, ""},          {"\r\n\r", 3, ""},          {"WW\nW\rWWW", 3, "WWW"},
    };
    Surface s;
    const CFont font(MakeLogFont(-16));
    s.dc->SelectFont(&font);
    const QFontMetrics metrics(s.dc->CurrentFont());
    for (const Case& c : cases) {
        const RECT r = s.dc->CalcTextRect(c.text, {3, 4, 3, 4});
        EXPECT_EQ(r.Height(), c.lines * LineHeight(s.dc->CurrentFont())) << QByteArray(c.text).toPercentEncoding().data();
        EXPECT_EQ(r.Width(), metrics.horizontalAdvance(c.widest)) << QByteArray(c.text).toPercentEncoding().data();
        EXPECT_EQ(r.left, 3);
        EXPECT_EQ(r.top, 4);
    }
}

TEST(QtDrawingContextText, EmptyTextIsOneLineOfNoWidth)
{
    Surface s;
    const RECT r = s.dc->CalcTextRect("", {5, 6, 50, 60});
    EXPECT_EQ(r, (RECT{5, 6, 5, 6 + LineHeight(s.dc->CurrentFont())}));
    EXPECT_GT(r.Height(), 0);
}

TEST(QtDrawingContextText, EqualTextsMeasureEqually)
{
    const CFont font(MakeLogFont(15));
    const RECT at{11, 12, 13, 14};
    Surface first, second;
    first.dc->SelectFont(&font);
    second.dc->SelectFont(&font);
    const RECT r = first.dc->CalcTextRect("Menu\r\nInstall", at);
    EXPECT_EQ(first.dc->CalcTextRect("Menu\r\nInstall", at), r);
    EXPECT_EQ(second.dc->CalcTextRect(std::string("Menu\r\nInstall"), at), r);
}

TEST(QtDrawingContextText, DrawsInTheCurrentColourWithinTheMeasuredRect)
{
    for (std::uint8_t quality : {std::uint8_t(0), LOGFONT::kNonAntialiasedQuality}) {
        Surface s;
        const CFont font(MakeLogFont(-22, quality));
        s.dc->SelectFont(&font);
        s.dc->SetTextColor(RGB(200, 0, 90));
        const std::string text = "Hello\r\nWorld";
        const RECT r = s.dc->CalcTextRect(text, {30, 25, 30, 25});
        s.dc->DrawText(text, {30, 25, 30, 25});
        const QImage& image = s.Done();

        const RECT ink = InkBounds(image);
        EXPECT_EQ(IntersectRects(ink, r), ink) << "ink " << ink << " outside " << r;
        const int half = r.Height() / 2;
        for (const RECT& line : {RECT{r.left, r.top, r.right, r.top + half}, RECT{r.left, r.top + half, r.right, r.bottom}})
            EXPECT_GT(CountColour(image, line, qRgb(200, 0, 90)), 20) << "line " << line << " quality " << int(quality);
    }
}

TEST(QtDrawingContextText, BaselineIsAtTheFontsAscent)
{
    Surface s;
    const CFont font(MakeLogFont(-30, LOGFONT::kNonAntialiasedQuality));
    s.dc->SelectFont(&font);
    const int ascent = QFontMetrics(s.dc->CurrentFont()).ascent();
    s.dc->DrawText("HH", {40, 50, 40, 50});
    const RECT ink = InkBounds(s.Done());
    // H stands on the baseline and reaches the cap height, below the top.
    EXPECT_EQ(ink.bottom, 50 + ascent);
    EXPECT_GT(ink.top, 50);
    EXPECT_GE(ink.left, 40);
    EXPECT_LT(ink.left, 45);
}

TEST(QtDrawingContextText, BackgroundShowsBetweenTheStrokes)
{
    Surface s;
    const CFont font(MakeLogFont(-24, LOGFONT::kNonAntialiasedQuality));
    s.dc->SelectFont(&font);
    s.dc->SetTextColor(RGB(255, 255, 255));
    const RECT r = s.dc->CalcTextRect("Hollow", {10, 10, 10, 10});
    s.dc->DrawText("Hollow", r);
    const QImage& image = s.Done();
    const int ink = CountColour(image, r, qRgb(255, 255, 255));
    EXPECT_GT(ink, 0);
    EXPECT_EQ(ink + CountColour(image, r, kBackground), r.Width() * r.Height()) << "only text and background";
    EXPECT_GT(CountColour(image, r, kBackground), ink);
}

TEST(QtDrawingContextText, NonAntialiasedQualityDrawsInTwoColoursOnly)
{
    struct Case {
        std::uint8_t quality;
        bool twoColours;
    };
    for (const Case& c : {Case{0, false}, Case{LOGFONT::kNonAntialiasedQuality, true}}) {
        Surface s;
        const CFont font(MakeLogFont(-26, c.quality));
        s.dc->SelectFont(&font);
        s.dc->DrawText("Swag", {4, 4, 4, 4});
        const QImage& image = s.Done();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_EQ(colours.size() == 2, c.twoColours) << colours.size() << " colours at quality " << int(c.quality);
    }
}

TEST(QtDrawingContextText, NullFontReturnsToThePaintersFont)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont painterFont("Liberation Serif");
    painterFont.setPixelSize(31);
    painter.setFont(painterFont);
    CQtDrawingContext dc(painter);

    const RECT at{0, 0, 0, 0};
    const RECT original = dc.CalcTextRect("Default", at);
    EXPECT_EQ(original.Height(), LineHeight(painterFont));
    const CFont small(MakeLogFont(-10)), large(MakeLogFont(-40));
    EXPECT_EQ(dc.SelectFont(&small), nullptr);
    EXPECT_LT(dc.CalcTextRect("Default", at).Height(), original.Height());
    EXPECT_EQ(dc.SelectFont(&large), &small);
    EXPECT_GT(dc.CalcTextRect("Default", at).Height(), original.Height());
    EXPECT_EQ(dc.SelectFont(nullptr), &large);
    EXPECT_EQ(dc.CalcTextRect("Default", at), original);
    EXPECT_EQ(dc.CurrentFont(), painterFont);
    EXPECT_EQ(dc.SelectFont(nullptr), nullptr);
}

TEST(QtDrawingContextText, SetTextColorReturnsThePreviousColour)
{
    Surface s;
    EXPECT_EQ(s.dc->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(s.dc->SetTextColor(RGB(255, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(s.dc->SetTextColor(RGB(0, 0, 255)), RGB(255, 0, 0));
    EXPECT_EQ(s.dc->GetTextColor(), RGB(0, 0, 255));
}

TEST(QtDrawingContextText, DefaultColourIsBlack)
{
    Surface s;
    const CFont font(MakeLogFont(-24, LOGFONT::kNonAntialiasedQuality));  // solid strokes
    s.dc->SelectFont(&font);
    s.dc->DrawText("Ink", {5, 5, 5, 5});
    EXPECT_GT(CountColour(s.Done(), {0, 0, 240, 160}, qRgb(0, 0, 0)), 0);
}

TEST(QtDrawingContextText, DrawingLeavesThePainterAsItWas)
{
    Surface s;
    const CFont font(MakeLogFont(-18, LOGFONT::kNonAntialiasedQuality));
    const QFont before = s.painter->font();
    s.dc->SelectFont(&font);
    s.dc->SetTextColor(RGB(1, 2, 3));
    s.dc->DrawText("x", {0, 0, 0, 0});
    s.dc->FillHatchedRect({0, 0, 20, 20}, 0);
    EXPECT_EQ(s.painter->font(), before);
    EXPECT_NE(s.painter->pen().color(), QColor(1, 2, 3));
    EXPECT_TRUE(s.painter->testRenderHint(QPainter::TextAntialiasing));
}

}  // namespace
