/*
 * Keeps two least-recently-used caches behind one mutex: measured line layouts, and images drawn
 * from them. A caller gets a key from FontKey, a layout from Block, and may hand that layout to
 * Pixels for an image. Both look up under the lock, build outside it on a miss, then lock again to
 * insert, and they return copies, not pointers into a cache. Inserting also arranges for the
 * caches to be emptied when the application ends. HoldBlocks and the heldBytes of Pixels only
 * raise the limits; Clear brings them back down.
 */
#include "platform/gui/QtTextLayouts.h"

#include "platform/gui/QtStoredText.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <mutex>

namespace {

// Room round the measured ink for glyphs whose bitmaps reach past it.
constexpr int kPixelsMargin = 2;

// All fields are used under mutex. The block cache's limit counts entries, each costing 1, while
// the pixel cache's limit counts bytes.
struct Caches {
    std::mutex mutex;
    bool clearsWithApplication = false;
    QCache<QByteArray, CQtTextBlock> blocks{CQtTextLayouts::kMaxBlocks};
    QCache<QByteArray, CQtTextPixels> pixels{CQtTextLayouts::kMaxPixelBytes};
    std::uint64_t blocksMade = 0;
    std::uint64_t pixelsMade = 0;
};

Caches& TheCaches()
{
    static Caches caches;
    return caches;
}

// Layouts hold on to font engines, which must go before the application
// does; so the caches are emptied when it is destroyed.
void ClearWithApplication()
{
    // Clear locks the mutex itself and a std::mutex cannot be locked twice by one thread, so the
    // lock below must come after this call.
    CQtTextLayouts::Clear();
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    caches.clearsWithApplication = false;
}

// Under the caches' lock, before an insert.
void ArrangeClearing(Caches& caches)
{
    if (!caches.clearsWithApplication)
        qAddPostRoutine(ClearWithApplication);  // again after each clear, for the next application
    caches.clearsWithApplication = true;
}

// Only the value's own bytes enter the key, so T has to be a plain type whose meaning does not lie
// behind a pointer.
template <typename T>
void AppendRaw(QByteArray& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray BlockKey(const QByteArray& fontKey, std::string_view text)
{
    QByteArray key;
    key.reserve(fontKey.size() + qsizetype(text.size()));
    key.append(fontKey).append(text.data(), qsizetype(text.size()));
    return key;
}

// The lines of text: CR LF, CR and LF each end one; a break at the end
// leaves an empty last line, and no text is one empty line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // The LF of a CR LF pair is stepped over, or it would end a second line: "a\r\nb\n" gives
        // "a", "b" and an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

CQtTextBlock MakeBlock(const QFont& font, const QPaintDevice* device, std::string_view text)
{
    const QFontMetrics metrics(font, const_cast<QPaintDevice*>(device));
    CQtTextBlock block;
    block.lineHeight = metrics.ascent() + metrics.descent();
    for (const QString& line : SplitLines(FromStored(text))) {
        block.width = std::max(block.width, metrics.horizontalAdvance(line));
        QStaticText laidOut(line);
        // The default format guesses, and would take a text such as "<b>x</b>" for markup instead
        // of showing it as it stands.
        laidOut.setTextFormat(Qt::PlainText);
        // Does the layout work now, for this font and no scaling; drawing with another font or
        // scale would lay the line out again.
        laidOut.prepare(QTransform(), font);
        block.lines << laidOut;
    }
    return block;
}

CQtTextPixels MakePixels(const CQtTextBlock& block, const QFont& font, const QPaintDevice* device, QRgb colour)
{
    const QFontMetrics metrics(font, const_cast<QPaintDevice*>(device));
    QRect bounds;
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        const QString line = block.lines[i].text();
        const int top = int(i) * block.lineHeight;
        bounds |= QRect(0, top, metrics.horizontalAdvance(line), block.lineHeight);
        // The ink can reach past the advance, as a slanted last letter does. Its rectangle is
        // relative to the baseline, hence the ascent: with height 16 and ascent 12, ink starting 9
        // above the baseline of the second line has its top at 16 + 12 - 9 = 19.
        bounds |= metrics.boundingRect(line).translated(0, top + metrics.ascent());
    }
    bounds.adjust(-kPixelsMargin, -kPixelsMargin, kPixelsMargin, kPixelsMargin);

    // The offset is usually negative. Ink starting at (-3, 0) gives (-5, -2) with the margin, and
    // subtracting that when drawing puts the text's origin at (5, 2) in the image.
    CQtTextPixels pixels{QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied), bounds.topLeft()};
    pixels.image.fill(Qt::transparent);
    QPainter painter(&pixels.image);
    painter.setFont(font);
    painter.setPen(QColor(colour));
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (qsizetype i = 0; i < block.lines.size(); ++i)
        painter.drawStaticText(QPoint(0, int(i) * block.lineHeight) - pixels.offset, block.lines[i]);
    return pixels;
}

}  // namespace

QByteArray CQtTextLayouts::FontKey(const LOGFONT* stored, const QFont& font, const QPaintDevice* device)
{
    // Self-delimiting, so that a text appended to it makes an unambiguous key.
    QByteArray key;
    // A font measures differently at another resolution, so the resolution is part of the key; 0
    // stands for no device.
    const int dpi = device ? device->logicalDpiY() : 0;
    if (stored) {
        // After 'L' comes a fixed number of bytes, after 'Q' a name ended by a zero byte, so the
        // two kinds cannot be confused.
        key.append('L');
        AppendRaw(key, dpi);
        AppendRaw(key, *stored);
    } else {
        key.append('Q');
        AppendRaw(key, dpi);
        key.append(font.key().toUtf8()).append('\0');
    }
    return key;
}

CQtTextBlock CQtTextLayouts::Block(const QByteArray& fontKey, const QFont& font, const QPaintDevice* device,
                                   std::string_view text)
{
    const QByteArray key = BlockKey(fontKey, text);
    Caches& caches = TheCaches();
    {
        const std::lock_guard lock(caches.mutex);
        // The copy is made before the lock goes, since another thread's insert may delete the
        // cached block.
        if (const CQtTextBlock* block = caches.blocks.object(key))
            return *block;
    }
    // Made unlocked, so that other threads need not wait. Two threads that miss the same key both
    // make it, and the later insert replaces the earlier.
    CQtTextBlock block = MakeBlock(font, device, text);
    const std::lock_guard lock(caches.mutex);
    ++caches.blocksMade;
    ArrangeClearing(caches);
    // The cache owns the new object and may delete it at any insert, so the local block is
    // returned.
    caches.blocks.insert(key, new CQtTextBlock(block));
    return block;
}

CQtTextPixels CQtTextLayouts::Pixels(const QByteArray& fontKey, std::string_view text, const CQtTextBlock& block,
                                     const QFont& font, const QPaintDevice* device, QRgb colour, qsizetype heldBytes)
{
    QByteArray key;
    AppendRaw(key, colour);
    key.append(BlockKey(fontKey, text));
    Caches& caches = TheCaches();
    {
        const std::lock_guard lock(caches.mutex);
        if (const CQtTextPixels* pixels = caches.pixels.object(key))
            return *pixels;
    }
    CQtTextPixels pixels = MakePixels(block, font, device, colour);
    // An image of 100 by 20 pixels at 4 bytes each costs 8000; an empty one still costs 1.
    const qsizetype cost = std::max<qsizetype>(1, pixels.image.sizeInBytes());
    const std::lock_guard lock(caches.mutex);
    ++caches.pixelsMade;
    ArrangeClearing(caches);
    // The frame's pixels drawn before stay, with the cache's own room
    // beside them; one bigger than that room is not kept (insert deletes it).
    if (heldBytes > 0 && heldBytes + kMaxPixelBytes > caches.pixels.maxCost())
        caches.pixels.setMaxCost(heldBytes + kMaxPixelBytes);
    // The limit must be raised before this call, which evicts down to it: with 10 MiB held it is
    // at least 26 MiB.
    caches.pixels.insert(key, new CQtTextPixels(pixels), cost);
    return pixels;
}

void CQtTextLayouts::HoldBlocks(qsizetype count)
{
    // The limit only grows here: a count of 1000 makes it 5096, and a later 200 leaves it there
    // until Clear.
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    if (count + kMaxBlocks > caches.blocks.maxCost())
        caches.blocks.setMaxCost(count + kMaxBlocks);
}

// Copies handed out earlier stay usable, and the counts of things made run on.
void CQtTextLayouts::Clear()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    caches.blocks.clear();
    caches.pixels.clear();
    caches.blocks.setMaxCost(kMaxBlocks);
    caches.pixels.setMaxCost(kMaxPixelBytes);
}

int CQtTextLayouts::BlockCount()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    return int(caches.blocks.count());
}

int CQtTextLayouts::PixelsCount()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    return int(caches.pixels.count());
}

qsizetype CQtTextLayouts::PixelBytes()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    return caches.pixels.totalCost();
}

std::uint64_t CQtTextLayouts::BlocksMade()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    return caches.blocksMade;
}

std::uint64_t CQtTextLayouts::PixelsMade()
{
    Caches& caches = TheCaches();
    const std::lock_guard lock(caches.mutex);
    return caches.pixelsMade;
}
