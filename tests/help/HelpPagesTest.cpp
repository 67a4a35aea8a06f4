// The help and tutorial pages as shipped: a page for every topic the
// designer starts, links and pictures that resolve, and a troubleshooting
// page that names every message the two programs can show.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kSource = QStringLiteral(OMBRIX_SOURCE_DIR);
const QString kPages = kSource + QStringLiteral("/help/pages");

QString Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList Files(const QString& root, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// The text a page shows, with its runs of white space made single spaces.
QString ShownText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// The topics the designer's code starts, per book, read from its sources:
// LaunchHelp(N), LaunchTutorial(N) and the named topic constants that the
// dialogs pass to them.
std::map<QString, std::set<int>> TopicsInCode()
{
    std::map<QString, std::set<int>> topics;
    const QRegularExpression call(QStringLiteral(R"re(Launch(Help|Tutorial)\((\d+)\))re"));
    const QRegularExpression constant(QStringLiteral(R"re(k\w*HelpTopic\s*=\s*(\d+))re"));
    for (const QString& path : Files(kSource + QStringLiteral("/designer"), {"*.cpp", "*.h"})) {
        const QString text = Read(path);
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            topics[m.captured(1).toLower()].insert(m.captured(2).toInt());
        }
        // The dialogs' Help buttons all start the tutorial.
        for (auto it = constant.globalMatch(text); it.hasNext();)
            topics[QStringLiteral("tutorial")].insert(it.next().captured(1).toInt());
    }
    return topics;
}

TEST(HelpPagesTest, EveryTopicTheDesignerStartsHasAPage)
{
    const auto topics = TopicsInCode();
    ASSERT_TRUE(topics.count(QStringLiteral("help")));
    ASSERT_TRUE(topics.count(QStringLiteral("tutorial")));
    // The reading of the sources itself: topics the dialogs are known to use.
    for (int known : {0, 8, 17, 23, 31, 39, 41, 42, 52, 56})
        EXPECT_TRUE(topics.at(QStringLiteral("tutorial")).count(known)) << known;
    for (const auto& [book, numbers] : topics)
        for (int topic : numbers)
            EXPECT_TRUE(QFileInfo(QStringLiteral("%1/%2/topic-%3.html").arg(kPages, book).arg(topic)).isFile())
                << book.toStdString() << " topic " << topic << " has no page";
}

TEST(HelpPagesTest, EveryPageHasATitleAndItsLinksAndPicturesResolve)
{
    const QStringList pages = Files(kPages, {"*.html"});
    ASSERT_GT(pages.size(), 10);
    const QRegularExpression reference(QStringLiteral(R"re((href|src)\s*=\s*"([^"]*)")re"));
    const QRegularExpression anchor(QStringLiteral(R"re((?:id|name)\s*=\s*"([^"]*)")re"));
    for (const QString& page : pages) {
        const QString html = Read(page);
        QTextDocument document;
        document.setHtml(html);
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty())
            << page.toStdString() << " has no title";
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const auto match = it.next();
            const QString target = match.captured(2);
            if (target.contains(QLatin1Char(':')))
                continue;  // web and mail links go to the desktop's browser
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString fragment = target.section(QLatin1Char('#'), 1);
            const QString path = file.isEmpty() ? page : QFileInfo(page).dir().filePath(file);
            ASSERT_TRUE(QFileInfo(path).isFile()) << page.toStdString() << ": " << target.toStdString();
            if (match.captured(1) == QLatin1String("src")) {
                EXPECT_FALSE(QImage(path).isNull()) << page.toStdString() << ": " << target.toStdString() << " is no picture";
            }
            if (fragment.isEmpty())
                continue;
            QSet<QString> anchors;
            const QString targetHtml = Read(path);
            for (auto a = anchor.globalMatch(targetHtml); a.hasNext();)
                anchors.insert(a.next().captured(1));
            EXPECT_TRUE(anchors.contains(fragment)) << page.toStdString() << ": " << target.toStdString();
        }
    }
}

// A table's texts as shown: escapes undone.
std::map<int, QString> Table(const QString& name)
{
    std::map<int, QString> texts;
    for (const QString& line : Read(kSource + QStringLiteral("/resources/strings/") + name).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString text = line.section(QLatin1Char('\t'), 2);  // NUMBER<TAB>Name<TAB>text
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
            .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
            .replace(QStringLiteral("\\\""), QStringLiteral("\""))
            .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        texts[line.section(QLatin1Char('\t'), 0, 0).toInt()] = text;
    }
    return texts;
}

// A message is a sentence the programs show in a box: from the messages'
// range of numbers, at least four words, ending as a sentence or carrying
// an insert or a colon. The document signature is written, never shown; a
// text with a key letter ("&Autosave") is a control's label.
bool IsMessage(int number, const QString& text)
{
    constexpr int kFirstMessage = 61200;
    constexpr int kDocumentSignature = 61273;
    const QString shown = text.simplified();
    if (number < kFirstMessage || number == kDocumentSignature || shown.split(QLatin1Char(' ')).size() < 4)
        return false;
    if (shown.contains(QRegularExpression(QStringLiteral("&[A-Za-z]"))))
        return false;
    return QStringLiteral(".?!:").contains(shown.back()) || shown.contains(QLatin1Char('%')) ||
           shown.contains(QLatin1Char(':'));
}

TEST(HelpPagesTest, TheTroubleshootingPageNamesEveryMessage)
{
    const QString page = ShownText(Read(kPages + QStringLiteral("/help/troubleshooting.html")));
    ASSERT_FALSE(page.isEmpty());
    int messages = 0;
    for (const QString& table : {QStringLiteral("designer.strings"), QStringLiteral("runtime.strings")}) {
        for (const auto& [number, text] : Table(table)) {
            if (!IsMessage(number, text))
                continue;
            ++messages;
            EXPECT_TRUE(page.contains(text.simplified())) << table.toStdString() << " " << number << ": "
                                                          << text.simplified().toStdString();
        }
    }
    EXPECT_GT(messages, 50);
}

TEST(HelpPagesTest, MessagesAreTheSentencesOfTheTables)
{
    struct Case {
        int number;
        const char* text;
        bool message;
    };
    const Case cases[] = {
        {61256, "Failed to open the file: %s", true},
        {61307, "Error Loading Ombrix Project: Incompatible Project File", true},
        {61367, "Please enter an integer.", true},
        {61273, "Ombrix Developer Document. Version *1.0*.", false},
        {61217, "Jump to Frame", false},
        {61390, "Also write a disc image beside the folder (.iso)", false},
        {61446, "&Autosave every (seconds, 0 for never):", false},
        {61460, "%s is already open in another OMDev (process %d on %s). Open it anyway?", true},
        {32773, "Bring the current object to the front\nBring To Front", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMessage(c.number, QString::fromUtf8(c.text)), c.message) << c.number;
}

}  // namespace
