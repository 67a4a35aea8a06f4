#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <QString>

// Laid-out and measured lines of text, kept between paints: a frame shows
// the same texts at every paint, and laying a line out or measuring it costs
// far more than drawing it.
class CQtTextLayouts {
public:
    static constexpr int kMaxEntries = 4096;

    // The layout of line in font (made on first use).
    static QStaticText For(const QFont& font, const QString& line);
    // The horizontal advance of line in font as metrics measure it (measured
    // on first use).
    static int Advance(const QFont& font, const QFontMetrics& metrics, const QString& line);
    static void Clear();
};
