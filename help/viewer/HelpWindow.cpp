/*
 * Builds the help window around a text browser, whose source decides what is shown. Topics, links,
 * the contents button and search hits all set that source, and its change signal then renews the
 * window title. Back and forward use the browser's own history, and its signals enable or disable
 * their buttons. The search runs over pages read once, when the window is constructed.
 */
#include "help/viewer/HelpWindow.h"

#include "resources/StringTables.h"

#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>

namespace help {

namespace {

QString Text(int id)
{
    return QString::fromStdString(DesignerStrings().Text(id));
}

}  // namespace

// m_search is filled from m_book, not from the parameter, which has been moved from by then. This
// relies on m_book being declared before m_search in the class, as members are initialised in that
// order.
CHelpWindow::CHelpWindow(CHelpBook book, QWidget* parent)
    : QMainWindow(parent), m_book(std::move(book)), m_search(m_book.AllPages())
{
    m_pBrowser = new QTextBrowser(this);
    // Pages open here; anything that is no file goes to the desktop.
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Relative links are resolved against the page on show: from help/topic-3.html,
        // "topic-4.html" leads to help/topic-4.html, and "#part" stays on the same page.
        if (url.isLocalFile() || url.isRelative())
            m_pBrowser->setSource(url.isRelative() ? m_pBrowser->source().resolved(url) : url);
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHelpWindow::UpdateTitle);
    setCentralWidget(m_pBrowser);

    QToolBar* bar = addToolBar(Text(strings::designer::kContentsButton));
    bar->setObjectName(QStringLiteral("navigation"));
    QAction* back = bar->addAction(Text(strings::designer::kBackButton), m_pBrowser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    // There is no history yet; the browser's signal enables the button once there is a page to go
    // back to.
    back->setEnabled(false);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = bar->addAction(Text(strings::designer::kForwardButton), m_pBrowser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addAction(Text(strings::designer::kContentsButton), this,
                   [this] { m_pBrowser->setSource(QUrl::fromLocalFile(m_book.ContentsPage())); });
    bar->addAction(Text(strings::designer::kZoomInButton), m_pBrowser, [this] { m_pBrowser->zoomIn(2); })
        ->setShortcut(QKeySequence::ZoomIn);
    bar->addAction(Text(strings::designer::kZoomOutButton), m_pBrowser, [this] { m_pBrowser->zoomOut(2); })
        ->setShortcut(QKeySequence::ZoomOut);

    auto* searchDock = new QDockWidget(Text(strings::designer::kSearchButton), this);
    searchDock->setObjectName(QStringLiteral("search"));
    auto* searchPane = new QWidget(searchDock);
    m_pSearch = new QLineEdit(searchPane);
    m_pSearch->setPlaceholderText(Text(strings::designer::kSearchButton));
    m_pHits = new QListWidget(searchPane);
    auto* layout = new QVBoxLayout(searchPane);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pSearch);
    layout->addWidget(m_pHits);
    searchDock->setWidget(searchPane);
    addDockWidget(Qt::LeftDockWidgetArea, searchDock);
    connect(m_pSearch, &QLineEdit::returnPressed, this, &CHelpWindow::Search);
    connect(m_pHits, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        m_pBrowser->setSource(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
    });
    // This action sits in no menu or bar; adding it to the window below is what makes its shortcut
    // work.
    QAction* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, m_pSearch, [this] { m_pSearch->setFocus(); m_pSearch->selectAll(); });
    addAction(find);

    resize(820, 600);
}

void CHelpWindow::ShowTopic(int topic)
{
    if (const auto page = m_book.PageFor(topic)) {
        m_pBrowser->setSource(QUrl::fromLocalFile(*page));
        return;
    }
    // The contents must be loaded before the note is inserted, because loading replaces the
    // document's content. The note goes into the document in memory only; the page file is not
    // changed.
    m_pBrowser->setSource(QUrl::fromLocalFile(m_book.ContentsPage()));
    QTextCursor cursor(m_pBrowser->document());
    cursor.movePosition(QTextCursor::Start);
    const QString note =
        QString::fromStdString(DesignerStrings().Format(strings::designer::kNoPageForTopic, {std::to_string(topic)}));
    // Escaped so that characters such as < or & in the note show as text instead of being read as
    // markup.
    cursor.insertHtml(QStringLiteral("<p><i>%1</i></p>").arg(note.toHtmlEscaped()));
    cursor.insertBlock();
}

void CHelpWindow::ShowTopicInFront(int topic)
{
    ShowTopic(topic);
    // show() alone would leave a minimized window minimized, so it is restored first.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void CHelpWindow::Search()
{
    m_pHits->clear();
    // An empty result covers a blank query as well as words that no page holds; either way the
    // list shows one line saying so.
    const auto hits = m_search.Find(m_pSearch->text());
    if (hits.empty()) {
        const QString none = QString::fromStdString(
            DesignerStrings().Format(strings::designer::kNoPageHoldsAll, {m_pSearch->text().toStdString()}));
        m_pHits->addItem(none);
        return;
    }
    for (const auto& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, m_pHits);
        // The row shows only the title; the path travels with it for the itemActivated handler,
        // which opens the page from it.
        item->setData(Qt::UserRole, hit.path);
    }
}

// Runs on sourceChanged, when the new page is loaded and its title can be read from the document.
void CHelpWindow::UpdateTitle()
{
    setWindowTitle(m_book.WindowTitle(m_pBrowser->documentTitle()));
}

}  // namespace help
