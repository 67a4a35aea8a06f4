/*
 * Checks how a LOGFONT becomes a QFont: its height, weight, slant, lines, quality and face name.
 * Some checks read the QFont itself, which holds what was asked for; others go through QFontInfo
 * or QFontMetrics, which describe the face Qt found. The latter depend on the installed fonts, so
 * the machine needs Liberation faces or ones with the same metrics. Convert builds a font afresh,
 * while FontFor keeps the fonts it has made and is covered by the last test.
 */
#include "platform/gui/QtFontFactory.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Copies at most one byte less than the field holds and fills the rest of that span with zeros, so
// the last byte keeps the value LOGFONT gives it.
LOGFONT MakeLogFont(const char* face, int height)
{
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    lf.lfHeight = height;
    lf.lfWeight = 400;
    return lf;
}

// Ascent plus descent, without the gap between lines: the measure that a positive lfHeight is held
// against.
int CellHeight(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

TEST(QtFontFactory, NegativeHeightIsTheCharacterHeightInPixels)
{
    for (int height : {9, 12, 16, 24, 33, 60}) {
        const QFont font = CQtFontFactory::Convert(MakeLogFont("Arial", -height));
        EXPECT_EQ(font.pixelSize(), height);
        // The size of the face found, which would differ if Qt had settled for a font available
        // only in fixed sizes.
        EXPECT_EQ(QFontInfo(font).pixelSize(), height);
        EXPECT_GT(CellHeight(font), height) << "the cell holds more than the em";
    }
}

TEST(QtFontFactory, PositiveHeightIsTheCellHeight)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"})
        for (int height = 8; height <= 48; ++height) {
            const QFont font = CQtFontFactory::Convert(MakeLogFont(face, height));
            // The nearest any pixel size gets; rounded metrics skip some heights.
            int bestMiss = height;
            // Tries each pixel size up to the height asked for and keeps the smallest miss. Larger
            // sizes are not needed, as the cell is taller than the em.
            for (int size = 1; size <= height; ++size) {
                QFont sized = font;
                sized.setPixelSize(size);
                bestMiss = std::min(bestMiss, std::abs(CellHeight(sized) - height));
            }
            // Tests the installed face, not the conversion: some pixel size must come within one
            // pixel of the height.
            EXPECT_LE(bestMiss, 1) << face << " " << height;
            // Compares distances, not sizes. If neighbouring sizes give cells of 17 and 19 for a
            // height of 18, the best miss is 1 and either size passes.
            EXPECT_EQ(std::abs(CellHeight(font) - height), bestMiss)
                << face << " " << height << " got pixel size " << font.pixelSize();
        }
}

// Stricter than the test above, which would let a miss of one pixel through.
TEST(QtFontFactory, PositiveHeightsMeetTheCellWhereTheFaceAllows)
{
    // Cell heights Liberation Sans reaches exactly.
    for (int height : {12, 16, 20, 32})
        EXPECT_EQ(CellHeight(CQtFontFactory::Convert(MakeLogFont("Arial", height))), height) << height;
}

TEST(QtFontFactory, WeightStyleAndLines)
{
    struct Case {
        int weight;
        bool italic, underline, strikeOut;
        int expectedWeight;
    };
    // Weight 0 leaves the choice open and must come out as 400; the other weights pass unchanged.
    const Case cases[] = {
        {0, false, false, false, 400},  {100, false, false, false, 100}, {400, true, false, false, 400},
        {700, false, true, false, 700}, {900, false, false, true, 900},  {700, true, true, true, 700},
    };
    for (const Case& c : cases) {
        LOGFONT lf = MakeLogFont("Arial", -20);
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        const QFont font = CQtFontFactory::Convert(lf);
        EXPECT_EQ(font.weight(), c.expectedWeight) << c.weight;
        EXPECT_EQ(font.italic(), c.italic) << c.weight;
        EXPECT_EQ(font.underline(), c.underline) << c.weight;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.weight;
        // What the face found offers: Liberation Sans has regular and bold.
        const QFontInfo info(font);
        // Compares only which side of bold the weight falls on: 100 and 400 must find a regular
        // face, 700 and 900 a bold one.
        EXPECT_EQ(info.weight() >= QFont::Bold, c.expectedWeight >= QFont::Bold) << c.weight;
        EXPECT_EQ(info.italic(), c.italic) << c.weight;
    }
}

TEST(QtFontFactory, NonAntialiasedQualityAsksForNoAntialiasing)
{
    LOGFONT lf = MakeLogFont("Arial", -20);
    // The strategy is a set of flags, so just the one bit is tested; with the quality left at its
    // default it must be clear.
    EXPECT_FALSE(CQtFontFactory::Convert(lf).styleStrategy() & QFont::NoAntialias);
    lf.lfQuality = LOGFONT::kNonAntialiasedQuality;
    EXPECT_TRUE(CQtFontFactory::Convert(lf).styleStrategy() & QFont::NoAntialias);
}

TEST(QtFontFactory, DocumentFacesResolveToMetricCompatibleOnes)
{
    struct Case {
        const char* face;
        QStringList compatible;
    };
    const Case cases[] = {
        {"Arial", {"Arial", "Liberation Sans", "Arimo"}},
        {"Times New Roman", {"Times New Roman", "Liberation Serif", "Tinos"}},
        {"Courier New", {"Courier New", "Liberation Mono", "Cousine"}},
    };
    for (const Case& c : cases) {
        // QFont::family() would only repeat the name asked for, so the family is read from
        // QFontInfo.
        const QString family = QFontInfo(CQtFontFactory::Convert(MakeLogFont(c.face, -16))).family();
        EXPECT_TRUE(c.compatible.contains(family)) << c.face << " resolved to " << family.toStdString();
    }
}

TEST(QtFontFactory, FaceNameEndsAtItsZeroByte)
{
    LOGFONT lf = MakeLogFont("Liberation Serif", -16);
    // "Liberation Serif" takes bytes 0 to 15 and its zero byte is 16, so these four land in 17 to
    // 20. A conversion that read the whole field would pick them up.
    std::memcpy(lf.lfFaceName + 17, "Mono", 4);  // leftovers after the terminator
    const QFont font = CQtFontFactory::Convert(lf);
    EXPECT_EQ(font.family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");
}

TEST(QtFontFactory, FaceNameFillingAllItsBytesIsCut)
{
    LOGFONT lf = MakeLogFont("", -16);
    std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName);  // no terminator at all
    // The field has 32 bytes, so reading must stop there even though no zero byte was met.
    EXPECT_EQ(CQtFontFactory::Convert(lf).family(), QString(32, u'x'));
}

TEST(QtFontFactory, CachedFontIsTheSameFontEachTime)
{
    const LOGFONT lf = MakeLogFont("Arial", 17);
    const QFont first = CQtFontFactory::FontFor(lf);
    // isCopyOf is true only for fonts that share their data. A second conversion would give an
    // equal font but fail here.
    EXPECT_TRUE(CQtFontFactory::FontFor(lf).isCopyOf(first)) << "not converted again";
    EXPECT_EQ(first, CQtFontFactory::Convert(lf));
    // Differs in the slant alone, so face and height are not enough to find a cached font by.
    LOGFONT other = lf;
    other.lfItalic = 1;
    EXPECT_FALSE(CQtFontFactory::FontFor(other).isCopyOf(first));
    EXPECT_TRUE(CQtFontFactory::FontFor(other).italic());
}

}  // namespace
