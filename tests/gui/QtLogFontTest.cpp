/*
 * Checks LogFontFromQFont, which writes a QFont's face, size, weight and slant into a LOGFONT and
 * takes the remaining fields from a second LOGFONT, here called keep. Point sizes depend on the
 * pixels per inch held by CScreenMetrics, a shared setting, so the test that uses them changes it
 * through a scoped object that puts the old value back. The last test runs a LOGFONT through
 * CQtFontFactory::Convert and back, tying the two directions together.
 */
#include "platform/gui/QtLogFont.h"

#include "platform/gui/QtFontFactory.h"
#include "platform/core/ScreenMetrics.h"

#include <QFont>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Sets the screen's pixels per inch for the life of the object.
class CScopedPixelsPerInch {
public:
    // The old value is read in the initializer, before the body overwrites it.
    explicit CScopedPixelsPerInch(int pixelsPerInch) : m_nOld(CScreenMetrics::LogicalPixelsPerInchY())
    {
        CScreenMetrics::SetLogicalPixelsPerInchY(pixelsPerInch);
    }
    ~CScopedPixelsPerInch() { CScreenMetrics::SetLogicalPixelsPerInchY(m_nOld); }
    // A copy would put the old value back a second time, perhaps after another object had set its
    // own.
    CScopedPixelsPerInch(const CScopedPixelsPerInch&) = delete;
    CScopedPixelsPerInch& operator=(const CScopedPixelsPerInch&) = delete;

private:
    int m_nOld;
};

// The length is bounded by the field, so a name without a zero byte is not read past its end.
std::string Face(const LOGFONT& lf)
{
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
}

TEST(LogFontFromQFont, PixelSizesAreTheEmHeight)
{
    for (int pixels : {1, 9, 16, 33, 120}) {
        QFont font("Liberation Sans");
        font.setPixelSize(pixels);
        // No resolution is set here, since a size given in pixels must not depend on it.
        EXPECT_EQ(LogFontFromQFont(font, {}).lfHeight, -pixels);
    }
}

TEST(LogFontFromQFont, PointSizesAreTurnedIntoPixelsAtTheScreensResolution)
{
    struct Case {
        double points;
        int pixelsPerInch;
        int height;
    };
    // The height is points * pixels per inch / 72, negated: 10 points at 96 give 13.33, so -13,
    // and 9 at 120 give exactly 15. Rounding goes by the size without its sign, so 10.5 becomes
    // -11.
    const Case cases[] = {
        {12, 96, -16}, {10, 96, -13}, {7.5, 96, -10}, {10.5, 96, -14}, {9, 120, -15}, {72, 72, -72},
        {11, 96, -15},  // 14.67: rounded, not cut
        {7, 108, -11},  // 10.5: halves go up
    };
    for (const Case& c : cases) {
        // Lives for one turn of the loop, so each case starts from the original resolution.
        const CScopedPixelsPerInch ppi(c.pixelsPerInch);
        QFont font("Liberation Sans");
        font.setPointSizeF(c.points);
        EXPECT_EQ(LogFontFromQFont(font, {}).lfHeight, c.height) << c.points << "pt at " << c.pixelsPerInch;
    }
}

TEST(LogFontFromQFont, WeightsOnTheHundredToNineHundredScale)
{
    struct Case {
        int qtWeight;
        int weight;
    };
    // The last two cases lie outside the scale and are brought to its ends: 1 becomes 100 and 1000
    // becomes 900.
    const Case cases[] = {
        {QFont::Thin, 100}, {QFont::Light, 300}, {QFont::Normal, 400}, {QFont::Medium, 500},
        {QFont::DemiBold, 600}, {QFont::Bold, 700}, {QFont::Black, 900}, {1, 100}, {1000, 900},
    };
    for (const Case& c : cases) {
        QFont font("Liberation Sans");
        font.setWeight(QFont::Weight(c.qtWeight));
        EXPECT_EQ(LogFontFromQFont(font, {}).lfWeight, c.weight) << c.qtWeight;
    }
}

TEST(LogFontFromQFont, ItalicAndObliqueAreItalic)
{
    QFont font("Liberation Sans");
    EXPECT_EQ(LogFontFromQFont(font, {}).lfItalic, 0);
    font.setStyle(QFont::StyleItalic);
    EXPECT_EQ(LogFontFromQFont(font, {}).lfItalic, 1);
    font.setStyle(QFont::StyleOblique);
    EXPECT_EQ(LogFontFromQFont(font, {}).lfItalic, 1);
    // keep is italic and the font upright, so a slant taken from the wrong one shows.
    LOGFONT italic;
    italic.lfItalic = 1;
    font.setStyle(QFont::StyleNormal);
    EXPECT_EQ(LogFontFromQFont(font, italic).lfItalic, 0) << "the font's, not keep's";
}

TEST(LogFontFromQFont, LinesAndOtherFieldsAreKept)
{
    LOGFONT keep;
    keep.lfUnderline = 1;
    keep.lfStrikeOut = 0;
    keep.lfQuality = LOGFONT::kNonAntialiasedQuality;
    keep.lfCharSet = 1;
    keep.lfPitchAndFamily = 34;
    keep.lfEscapement = 900;
    QFont font("Liberation Serif");
    font.setPixelSize(20);
    // Both lines are set opposite to keep's, so copying either from the font would fail the checks
    // below.
    font.setUnderline(false);
    font.setStrikeOut(true);
    const LOGFONT lf = LogFontFromQFont(font, keep);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfQuality, LOGFONT::kNonAntialiasedQuality);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(lf.lfPitchAndFamily, 34);
    EXPECT_EQ(lf.lfEscapement, 900);
}

TEST(LogFontFromQFont, FacesAreStoredInAtMostThirtyOneBytes)
{
    const std::string e = "\xc3\xa9";  // two bytes
    struct Case {
        std::string family;
        std::string face;
    };
    // The limit counts UTF-8 bytes and never splits a character: 29 letters and é make 31 and fit,
    // while 30 and é make 32, so é goes entirely and 30 bytes remain.
    const Case cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {std::string(31, 'x'), std::string(31, 'x')},
        {std::string(40, 'x'), std::string(31, 'x')},
        {std::string(29, 'x') + e, std::string(29, 'x') + e},
        {std::string(30, 'x') + e, std::string(30, 'x')},  // é would end at byte 32
        {"Caf" + e, "Caf" + e},
    };
    for (const Case& c : cases) {
        LOGFONT keep;
        std::memset(keep.lfFaceName, 'k', sizeof keep.lfFaceName);  // leftovers that must not show through
        const LOGFONT lf = LogFontFromQFont(QFont(QString::fromStdString(c.family)), keep);
        EXPECT_EQ(Face(lf), c.face);
        // Covers the whole rest of the field, not just the terminator: bytes 15 to 31 for
        // "Liberation Sans", byte 31 alone for a name of 31.
        for (std::size_t i = c.face.size(); i < sizeof lf.lfFaceName; ++i)
            EXPECT_EQ(lf.lfFaceName[i], 0) << c.family << " byte " << i;
    }
}

TEST(LogFontFromQFont, ReversesTheFontFactory)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Liberation Mono");
    // Has to be negative for the trip to end where it began, as the result always carries a
    // character height; a positive cell height would come back as a different number.
    lf.lfHeight = -22;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfQuality = LOGFONT::kNonAntialiasedQuality;
    // With lf also passed as keep, the underline and quality return by that way; the face, height,
    // weight and slant have to survive the conversion.
    EXPECT_EQ(LogFontFromQFont(CQtFontFactory::Convert(lf), lf), lf);
}

}  // namespace
