#include "platform/gui/QtLogFont.h"

#include "platform/gui/QtStoredText.h"
#include "platform/core/ScreenMetrics.h"
#include "platform/core/StoredText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// As the font dialogs of Windows do: MulDiv(points, pixels per inch, 72),
// halves rounded away from zero.
int PixelsFromPoints(double points)
{
    return int(std::lround(points * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
}

}  // namespace

LOGFONT LogFontFromQFont(const QFont& font, const LOGFONT& keep)
{
    LOGFONT logFont = keep;
    const std::string face = TruncateStored(ToStored(font.family()), sizeof logFont.lfFaceName - 1);
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::memcpy(logFont.lfFaceName, face.data(), face.size());
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : PixelsFromPoints(font.pointSizeF());
    logFont.lfHeight = -pixels;
    // Qt's weights are on the same scale, but reach from 1 to 1000.
    logFont.lfWeight = std::clamp(int(font.weight()), 100, 900);
    logFont.lfItalic = font.style() != QFont::StyleNormal;
    return logFont;
}
