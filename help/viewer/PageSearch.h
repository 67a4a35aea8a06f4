#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace help {

// Full-text search over a set of HTML pages: a page matches when its text
// holds every word of the query, in any case.
class CPageSearch {
public:
    struct Hit {
        QString path;
        QString title;
    };

    explicit CPageSearch(const QStringList& pages);

    std::vector<Hit> Find(const QString& query) const;

private:
    struct Page {
        QString path;
        QString title;
        QString text;
    };
    std::vector<Page> m_pages;
};

}  // namespace help
