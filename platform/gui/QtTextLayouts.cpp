#include "QtTextLayouts.h"

#include <QHash>

#include <mutex>

namespace {
std::mutex g_mutex;
QHash<QString, QStaticText>& Layouts()
{
    static QHash<QString, QStaticText> layouts;
    return layouts;
}
QHash<QString, int>& Advances()
{
    static QHash<QString, int> advances;
    return advances;
}
QString KeyOf(const QFont& font, const QString& line)
{
    return font.key() + QChar(0) + line;
}
}  // namespace

int CQtTextLayouts::Advance(const QFont& font, const QFontMetrics& metrics, const QString& line)
{
    const QString key = KeyOf(font, line);
    std::lock_guard lock(g_mutex);
    QHash<QString, int>& advances = Advances();
    if (const auto it = advances.constFind(key); it != advances.constEnd())
        return *it;
    if (advances.size() >= kMaxEntries)
        advances.clear();
    const int advance = metrics.horizontalAdvance(line);
    advances.insert(key, advance);
    return advance;
}

QStaticText CQtTextLayouts::For(const QFont& font, const QString& line)
{
    const QString key = KeyOf(font, line);
    std::lock_guard lock(g_mutex);
    QHash<QString, QStaticText>& layouts = Layouts();
    if (const auto it = layouts.constFind(key); it != layouts.constEnd())
        return *it;
    if (layouts.size() >= kMaxEntries)
        layouts.clear();  // a console has far fewer lines; this only bounds the memory
    QStaticText text(line);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    layouts.insert(key, text);
    return text;
}

void CQtTextLayouts::Clear()
{
    std::lock_guard lock(g_mutex);
    Layouts().clear();
    Advances().clear();
}
