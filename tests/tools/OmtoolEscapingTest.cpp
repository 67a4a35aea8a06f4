// What omtool prints of names it reads from documents, archives and its
// own arguments: nothing a terminal would take as a control.

#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "model/ObjectProps.h"
#include "model/ResourceCatalog.h"
#include "tests/support/TempDir.h"

#include <QJsonArray>

#include "tests/tools/OmtoolRun.h"

#include <gtest/gtest.h>

namespace {

// Sets the window's title, clears the screen, returns to the line's start,
// DEL, the one-byte CSI (asking the terminal to answer), a line end.
const std::string kHostile = "a\x1b]0;owned\x07\x1b[2J\r\x7f\x9b" "6n\nz";

// The controls in text but the line feed that ends it; each as its code.
std::vector<int> Controls(const QString& text)
{
    std::vector<int> found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F))
            found.push_back(c);
    }
    return found;
}

class OmtoolEscaping : public ::testing::Test {
protected:
    void SetUp() override
    {
        const BmpFixture f = BmpFixture::Indexed8(2, 2, ConsolePaletteEntries(), [](int, int) { return std::uint8_t(1); });
        // A file system allows every byte but the slash in a name.
        m_bitmap = m_dir.Write("pic" + kHostile + ".bmp", f.Build());
        CConsole console(m_resolver);
        console.m_settings = ConsoleSettings::NewProject();
        console.m_settings.m_strDefaultTitle = kHostile;
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = kHostile;
        frame->m_nNumber = 2;
        frame->m_strTitle = kHostile;
        frame->SetSize(100, 100);
        ObjectProps image;
        image.type = kImageObject;
        image.imageFile = m_bitmap;
        frame->AppendObject(std::make_unique<CImageObject>(m_resolver, image));
        ObjectProps link;
        link.type = kLinkObject;
        link.command = kLaunchApplication;
        link.target = kHostile;
        link.commandLine = kHostile;
        frame->AppendObject(std::make_unique<CLinkObject>(link));
        console.m_frames.push_back(std::move(frame));
        m_doc = m_dir.File("project.omd");
        CDocumentFormat::Write(m_doc, console.m_settings, {console.m_frames[0].get()});
    }

    static QString Q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_bitmap, m_doc;
};

TEST_F(OmtoolEscaping, DocumentDumpEscapesEveryControlAndKeepsTheNames)
{
    const ToolRun r = Omtool({"dump-doc", Q(m_doc)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Controls(r.out), std::vector<int>{});
    EXPECT_TRUE(r.out.endsWith("}\n"));
    // Still JSON, holding each byte as the character of that code.
    const QString hostile = QString::fromLatin1(kHostile.c_str());
    EXPECT_EQ(r.json["settings"].toObject()["defaultTitle"].toString(), hostile);
    const QJsonObject frame = r.json["frames"].toArray()[0].toObject();
    EXPECT_EQ(frame["name"].toString(), hostile);
    EXPECT_EQ(frame["title"].toString(), hostile);
    const QJsonArray objects = frame["objects"].toArray();
    EXPECT_EQ(objects[0].toObject()["image"].toString(), QString::fromLatin1(m_bitmap.c_str()));
    EXPECT_EQ(objects[1].toObject()["target"].toString(), hostile);
    EXPECT_EQ(objects[1].toObject()["commandLine"].toString(), hostile);
    EXPECT_TRUE(r.out.contains("\\u007f\\u009b6n")) << r.out.toStdString();
}

TEST_F(OmtoolEscaping, ArchiveDumpEscapesTheEntryNames)
{
    const std::string archive = m_dir.File("Ombrix.omr");
    const ToolRun made = Omtool({"archive", Q(m_doc), Q(archive)});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const ToolRun r = Omtool({"dump-archive", Q(archive)});
    ASSERT_TRUE(r.json["ok"].toBool()) << r.out.toStdString();
    EXPECT_EQ(Controls(r.out), std::vector<int>{});
    EXPECT_EQ(r.json["entries"].toArray()[0].toObject()["name"].toString(), QString::fromLatin1(m_bitmap.c_str()));
}

// Failures name files and commands as they were given.
TEST_F(OmtoolEscaping, FailuresEscapeTheNamesTheyGive)
{
    // Arguments arrive decoded as the locale's text: the lone 0x9B byte of
    // kHostile is not UTF-8, so these use the two-byte C1 control instead,
    // and a line end that would fake a line of its own.
    const std::string name = "x\x1b]0;owned\x07\x1b[2J\r\x7f\xc2\x9b" "6n\nomtool: done";
    const std::string escaped = "x\\x1b]0;owned\\x07\\x1b[2J\\x0d\\x7f\\x9b6n\\x0aomtool: done";
    const std::string missing = m_dir.File(name);
    const struct {
        const char* what;
        QStringList args;
    } cases[] = {
        {"bitmap", {"bitmap", Q(missing)}},
        {"dump-archive", {"dump-archive", Q(missing)}},
        {"rewrite-doc", {"rewrite-doc", Q(missing), Q(m_dir.File("out.omd"))}},
        {"archive", {"archive", Q(missing), Q(m_dir.File("out.omr"))}},
        {"render", {"render", Q(missing), Q(m_dir.File("out.png"))}},
        {"unknown command", {Q(name)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = Omtool(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(Controls(r.err), std::vector<int>{}) << r.err.toStdString();
        // The name's own line end too: the whole name is on the last line.
        ASSERT_TRUE(r.err.endsWith("\n"));
        const QString last = r.err.chopped(1).section('\n', -1);
        EXPECT_TRUE(last.startsWith("omtool: ")) << r.err.toStdString();
        EXPECT_TRUE(last.contains(QString::fromUtf8(escaped.c_str()))) << r.err.toStdString();
    }
}

}  // namespace
