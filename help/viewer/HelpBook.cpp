/*
 * Maps topic numbers to page files and builds window titles for one book. Paths are put together
 * from root, kind and number alone: topic 17 of "help" is help/topic-17.html below the root. The
 * disk is read only to check that a page exists or to list the pages.
 */
#include "help/viewer/HelpBook.h"

#include "resources/StringTables.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace help {

CHelpBook::CHelpBook(QString pagesRoot, QString kind)
    : m_root(std::move(pagesRoot)), m_kind(std::move(kind))
{
}

QString CHelpBook::Folder() const
{
    return QDir(m_root).filePath(m_kind);
}

QString CHelpBook::TopicPath(int topic) const
{
    return QDir(Folder()).filePath(QStringLiteral("topic-%1.html").arg(topic));
}

std::optional<QString> CHelpBook::PageFor(int topic) const
{
    const QString path = TopicPath(topic);
    if (topic < 0 || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QString CHelpBook::WindowTitle(const QString& pageTitle) const
{
    const int id = m_kind == QLatin1String("tutorial") ? 61471 : 61470;
    return QString::fromStdString(DesignerStrings().Text(id)) + QStringLiteral(" - ") + pageTitle;
}

QStringList CHelpBook::AllPages() const
{
    QStringList pages;
    QDirIterator it(m_root, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    // The iterator promises no order. Sorting is by path as text, so topic-10 comes before
    // topic-2.
    pages.sort();
    return pages;
}

std::optional<int> CHelpBook::ParseTopic(const QString& argument)
{
    bool ok = false;
    const int topic = argument.trimmed().toInt(&ok);
    // " 17 " gives 17; "-1", "x" and an empty argument give nothing.
    if (!ok || topic < 0)
        return std::nullopt;
    return topic;
}

}  // namespace help
