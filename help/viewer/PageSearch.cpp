/*
 * Reads each page once into plain text and title, then answers queries from memory, so later edits
 * to the files are not seen. Hits keep the order of the page list and are not ranked.
 */
#include "help/viewer/PageSearch.h"

#include <QFile>
#include <QTextDocument>

namespace help {

CPageSearch::CPageSearch(const QStringList& pages)
{
    for (const QString& path : pages) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;  // a page that cannot be read is not found either
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        m_pages.push_back({path, document.metaInformation(QTextDocument::DocumentTitle), document.toPlainText()});
    }
}

std::vector<CPageSearch::Hit> CPageSearch::Find(const QString& query) const
{
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<Hit> hits;
    // Needed because all_of is true for an empty list: a blank query would match every page.
    if (words.isEmpty())
        return hits;
    for (const Page& page : m_pages) {
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            // Words match inside longer ones, so "art" finds "start", and one word may be in the
            // title while another is in the text.
            return page.text.contains(word, Qt::CaseInsensitive) || page.title.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            hits.push_back({page.path, page.title});
    }
    return hits;
}

}  // namespace help
