// The help viewer's window and its one instance per display, on pages
// written by the test.

#include "help/viewer/HelpBook.h"
#include "help/viewer/HelpWindow.h"
#include "help/viewer/SingleInstance.h"

#include "tests/support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace {

using help::CHelpBook;
using help::CHelpWindow;
using help::CSingleInstance;

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write("help/topic-0.html", "<html><head><title>Contents</title></head><body><p>All about consoles.</p>"
                                   "<a href=\"menus.html\">Menus</a></body></html>");
        Write("help/menus.html", "<html><head><title>Menus</title></head><body><p>File menu and Edit menu.</p>"
                                 "<a href=\"../tutorial/topic-39.html\">Paths</a></body></html>");
        Write("tutorial/topic-0.html", "<html><head><title>Your first console</title></head><body>Step one.</body></html>");
        Write("tutorial/topic-39.html", "<html><head><title>How to Specify a Path</title></head>"
                                        "<body>A path names a file in the console folder.</body></html>");
    }

    void Write(const std::string& name, const char* html)
    {
        const QString path = QString::fromStdString(m_dir.File(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    CHelpBook Book(const char* kind) const { return CHelpBook(QString::fromStdString(m_dir.Path().string()), QString::fromUtf8(kind)); }

    CTempDir m_dir;
};

TEST_F(HelpViewerTest, TheTitleNamesTheBookAndThePage)
{
    struct Case {
        const char* book;
        int topic;
        const char* title;
    };
    const Case cases[] = {
        {"help", 0, "Ombrix Developer Help - Contents"},
        {"tutorial", 0, "Ombrix Developer Tutorial - Your first console"},
        {"tutorial", 39, "Ombrix Developer Tutorial - How to Specify a Path"},
    };
    for (const Case& c : cases) {
        CHelpWindow window(Book(c.book));
        window.ShowTopic(c.topic);
        EXPECT_EQ(window.windowTitle().toStdString(), c.title);
        EXPECT_FALSE(window.Browser()->toPlainText().contains(QStringLiteral("There is no page")));
    }
}

TEST_F(HelpViewerTest, ATopicWithoutAPageShowsTheContentsSayingSo)
{
    for (int topic : {7, 40, 100000}) {
        CHelpWindow window(Book("tutorial"));
        window.ShowTopic(topic);
        EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Tutorial - Your first console");
        const QString text = window.Browser()->toPlainText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("There is no page for topic %1; here are the contents.").arg(topic)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Step one.")));
    }
}

TEST_F(HelpViewerTest, TheTopicArgumentIsANumber)
{
    struct Case {
        const char* argument;
        std::optional<int> topic;
    };
    const Case cases[] = {{"0", 0}, {"39", 39}, {" 52 ", 52}, {"-1", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt},
                          {"3.5", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CHelpBook::ParseTopic(QString::fromUtf8(c.argument)), c.topic) << c.argument;
}

TEST_F(HelpViewerTest, LinksMoveBetweenPagesAndBooksAndBackAgain)
{
    CHelpWindow window(Book("help"));
    window.ShowTopic(0);
    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("menus.html")));
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Menus");
    emit window.Browser()->anchorClicked(QUrl(QStringLiteral("../tutorial/topic-39.html")));
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - How to Specify a Path");
    window.Browser()->backward();
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Menus");
    window.Browser()->backward();
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Contents");
    window.Browser()->forward();
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Menus");
}

TEST_F(HelpViewerTest, SearchFindsThePagesHoldingEveryWord)
{
    struct Case {
        const char* query;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"menu", {"Contents", "Menus"}},  // a link's text is a page's text
        {"CONSOLE", {"Contents", "How to Specify a Path", "Your first console"}},
        {"console folder", {"How to Specify a Path"}},
        {"path", {"How to Specify a Path", "Menus"}},
    };
    for (const Case& c : cases) {
        CHelpWindow window(Book("help"));
        window.SearchField()->setText(QString::fromUtf8(c.query));
        emit window.SearchField()->returnPressed();
        std::vector<std::string> titles;
        for (int i = 0; i < window.SearchHits()->count(); ++i)
            titles.push_back(window.SearchHits()->item(i)->text().toStdString());
        std::sort(titles.begin(), titles.end());
        EXPECT_EQ(titles, c.titles) << c.query;
    }
    CHelpWindow window(Book("help"));
    window.SearchField()->setText(QStringLiteral("zebra"));
    emit window.SearchField()->returnPressed();
    ASSERT_EQ(window.SearchHits()->count(), 1);
    EXPECT_EQ(window.SearchHits()->item(0)->text().toStdString(), "No page holds all of: zebra");
    EXPECT_FALSE(window.SearchHits()->item(0)->data(Qt::UserRole).isValid());
}

TEST_F(HelpViewerTest, ASearchHitOpensItsPage)
{
    CHelpWindow window(Book("help"));
    window.ShowTopic(0);
    window.SearchField()->setText(QStringLiteral("Edit menu"));
    emit window.SearchField()->returnPressed();
    ASSERT_EQ(window.SearchHits()->count(), 1);
    emit window.SearchHits()->itemActivated(window.SearchHits()->item(0));
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Menus");
}

// Stands in for the desktop's browser: the web addresses handed to it.
class CUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void Open(const QUrl& url) { m_urls << url; }
};

TEST_F(HelpViewerTest, WebAndMailLinksGoToTheDesktopAndThePageStays)
{
    CUrlRecorder desktop;
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &desktop, "Open");
    CHelpWindow window(Book("help"));
    window.ShowTopic(0);
    const QList<QUrl> links = {QUrl(QStringLiteral("https://example.org/ombrix")), QUrl(QStringLiteral("http://example.org/")),
                               QUrl(QStringLiteral("mailto:ombrix@example.org"))};
    for (const QUrl& link : links)
        emit window.Browser()->anchorClicked(link);
    for (const char* scheme : {"https", "http", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
    EXPECT_EQ(desktop.m_urls, links);
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Contents");
    EXPECT_FALSE(window.Browser()->isBackwardAvailable());
}

TEST_F(HelpViewerTest, ZoomChangesTheSizeOfThePagesText)
{
    CHelpWindow window(Book("help"));
    window.ShowTopic(0);
    const auto action = [&](const char* text) {
        for (QAction* a : window.findChildren<QAction*>())
            if (a->text() == QLatin1String(text))
                return a;
        ADD_FAILURE() << "no action " << text;
        return static_cast<QAction*>(nullptr);
    };
    const qreal before = window.Browser()->font().pointSizeF();
    action("Zoom In")->trigger();
    const qreal larger = window.Browser()->font().pointSizeF();
    EXPECT_GT(larger, before);
    action("Zoom Out")->trigger();
    action("Zoom Out")->trigger();
    EXPECT_LT(window.Browser()->font().pointSizeF(), before);
    // Zooming keeps the page.
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Help - Contents");
}

// A key of this test's own, so that no running viewer answers.
QString TestKey()
{
    return CSingleInstance::KeyFor(QStringLiteral("test-%1").arg(QCoreApplication::applicationPid()));
}

TEST_F(HelpViewerTest, ASecondStartHandsItsTopicToTheFirst)
{
    CSingleInstance first(TestKey());
    ASSERT_TRUE(first.Listen());
    QSignalSpy arrived(&first, &CSingleInstance::TopicArrived);
    // The second start waits for the first to take the topic, which needs
    // the first's event loop: the second runs beside it.
    auto handed = std::async(std::launch::async, [] { return CSingleInstance(TestKey()).HandOver(39); });
    ASSERT_TRUE(arrived.wait(5000));
    EXPECT_EQ(arrived.at(0).at(0).toInt(), 39);
    EXPECT_TRUE(handed.get());
}

TEST_F(HelpViewerTest, WithNoInstanceRunningTheStartBecomesTheInstance)
{
    EXPECT_FALSE(CSingleInstance(TestKey()).HandOver(8));
    // What a viewer that crashed leaves behind answers nobody and is taken over.
    QFile stale(QDir(QDir::tempPath()).filePath(TestKey()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    CSingleInstance first(TestKey());
    EXPECT_TRUE(first.Listen());
    EXPECT_NE(CSingleInstance::KeyFor(QStringLiteral("help")), CSingleInstance::KeyFor(QStringLiteral("tutorial")));
}

TEST_F(HelpViewerTest, AHandedTopicIsShownInTheOpenWindow)
{
    CHelpWindow window(Book("tutorial"));
    window.ShowTopic(0);
    window.show();
    window.ShowTopicInFront(39);
    EXPECT_EQ(window.windowTitle().toStdString(), "Ombrix Developer Tutorial - How to Specify a Path");
    EXPECT_TRUE(window.isVisible());
}

}  // namespace

#include "HelpViewerTest.moc"
