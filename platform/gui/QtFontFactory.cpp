#include "platform/gui/QtFontFactory.h"

#include "platform/gui/QtStoredText.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Fonts are keyed by the 60 bytes as stored: LOGFONT has no padding.
using FontKey = std::string;

struct FontCache {
    std::mutex mutex;
    std::map<FontKey, QFont> fonts;
};

FontCache& Cache()
{
    static FontCache cache;
    return cache;
}

// Fonts hold on to font engines, which must go before the application
// does; so the cache is emptied when it is destroyed.
void ClearCache()
{
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    cache.fonts.clear();
}

FontKey KeyOf(const LOGFONT& logFont)
{
    return FontKey(reinterpret_cast<const char*>(&logFont), sizeof logFont);
}

QString FaceName(const LOGFONT& logFont)
{
    return FromStored(std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, sizeof logFont.lfFaceName)));
}

int CellHeightAt(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

}  // namespace

QFont CQtFontFactory::FontFor(const LOGFONT& logFont)
{
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    if (cache.fonts.empty())
        qAddPostRoutine(ClearCache);  // again after each clear, for the next application
    auto [it, inserted] = cache.fonts.try_emplace(KeyOf(logFont));
    if (inserted)
        it->second = Convert(logFont);
    return it->second;
}

QFont CQtFontFactory::Convert(const LOGFONT& logFont)
{
    QFont font;
    const QString face = FaceName(logFont);
    if (!face.isEmpty())
        font.setFamily(face);
    if (logFont.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(logFont.lfWeight, 1, 1000)));
    else
        font.setWeight(QFont::Normal);  // 0: no preference
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // The documents were laid out by a renderer that applies no kerning;
    // metric-compatible faces then give the same line widths.
    font.setKerning(false);
    if (logFont.lfQuality == LOGFONT::kNonAntialiasedQuality)
        font.setStyleStrategy(QFont::NoAntialias);
    // Height last: a cell height is found by measuring the finished font.
    if (logFont.lfHeight < 0)
        font.setPixelSize(-logFont.lfHeight);
    else if (logFont.lfHeight > 0)
        font.setPixelSize(PixelSizeForCellHeight(font, logFont.lfHeight));
    return font;
}

int CQtFontFactory::PixelSizeForCellHeight(const QFont& font, int cellHeight)
{
    // Estimates from a large size, where rounding does not matter, then
    // looks around the estimate, as rounded metrics do not grow evenly.
    constexpr int kReference = 1000;
    constexpr int kReach = 3;
    const double ratio = double(CellHeightAt(font, kReference)) / kReference;
    const int estimate = std::max(1, int(std::lround(cellHeight / ratio)));
    int best = 0, bestMiss = 0;
    for (int size = std::max(1, estimate - kReach); size <= estimate + kReach; ++size) {
        // Nearest first; of two as near, the smaller, which stays in the cell.
        const int miss = std::abs(CellHeightAt(font, size) - cellHeight);
        if (best == 0 || miss < bestMiss) {
            best = size;
            bestMiss = miss;
        }
    }
    return best;
}

void CQtFontFactory::InstallSubstitutions()
{
    // fontconfig's metric aliases do this on most systems, but not on every
    // set-up (nor with Qt's own font databases); a substitute is only used
    // when the face itself is missing.
    static constexpr const char* kSubstitutes[][2] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [face, substitute] : kSubstitutes)
        if (!QFont::substitutes(face).contains(substitute))
            QFont::insertSubstitution(face, substitute);
}
