#pragma once

#include "platform/core/Font.h"

#include <QFont>

// Turns the LOGFONTs that documents store into Qt fonts. Converted fonts
// are kept, so that painting a frame again does not measure them again.
class CQtFontFactory {
public:
    // The font for logFont, from the cache (made on first use). Thread-safe.
    static QFont FontFor(const LOGFONT& logFont);

    // Makes the font for logFont without the cache.
    static QFont Convert(const LOGFONT& logFont);

    // Makes the faces documents name most (Arial, Times New Roman, Courier
    // New) resolve to metric-compatible ones where they are not installed.
    static void InstallSubstitutions();

private:
    // The pixel size whose ascent + descent comes nearest cellHeight.
    static int PixelSizeForCellHeight(const QFont& font, int cellHeight);
};
