#pragma once

#include "help/viewer/HelpBook.h"
#include "help/viewer/PageSearch.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace help {

// The viewer's window: one page at a time, with back, forward, the
// contents, zoom and a search over every page. Links between pages stay in
// the window; web and mail links open in the desktop's browser.
class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CHelpWindow(CHelpBook book, QWidget* parent = nullptr);

    // Shows the topic's page, or the contents with a line saying that the
    // topic has none.
    void ShowTopic(int topic);
    // Brings the window to the front for a topic another start handed on.
    void ShowTopicInFront(int topic);

    QTextBrowser* Browser() const { return m_pBrowser; }
    QLineEdit* SearchField() const { return m_pSearch; }
    QListWidget* SearchHits() const { return m_pHits; }

private:
    void Search();
    void UpdateTitle();

    CHelpBook m_book;
    CPageSearch m_search;
    QTextBrowser* m_pBrowser = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QListWidget* m_pHits = nullptr;
};

}  // namespace help
