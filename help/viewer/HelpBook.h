#pragma once

#include <QString>

#include <optional>

namespace help {

// One book of pages: the help or the tutorial. Its pages are HTML files in
// a folder of their own, one per topic number ("topic-17.html"); topic 0
// is the book's first page.
class CHelpBook {
public:
    // kind is "help" or "tutorial": the pages' folder below pagesRoot.
    CHelpBook(QString pagesRoot, QString kind);

    const QString& Kind() const { return m_kind; }
    QString Folder() const;
    QString ContentsPage() const { return TopicPath(0); }
    QString TopicPath(int topic) const;
    // The topic's page when the book has one.
    std::optional<QString> PageFor(int topic) const;
    // The window title for a page titled pageTitle.
    QString WindowTitle(const QString& pageTitle) const;
    // Every page of the book, and of the book beside it, for searching.
    QStringList AllPages() const;

    // The topic number a program's only argument names.
    static std::optional<int> ParseTopic(const QString& argument);

private:
    QString m_root;
    QString m_kind;
};

}  // namespace help
