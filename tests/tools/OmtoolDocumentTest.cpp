// omtool's document and archive commands, run as the real program.

#include "../runtime/ConsoleFolder.h"
#include "BmpFixture.h"
#include "Console.h"
#include "DocumentFormat.h"
#include "LinkObject.h"
#include "ImageObject.h"
#include "ObjectProps.h"
#include "ResourceCatalog.h"
#include "LoadingResolver.h"
#include "ResourceResolver.h"
#include "TempDir.h"
#include "TextObject.h"
#include "WaveFixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "OmtoolRun.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

namespace {

class OmtoolDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        const BmpFixture f = BmpFixture::Indexed8(4, 3, ConsolePaletteEntries(), [](int x, int) { return std::uint8_t(x); });
        m_bitmap = m_dir.Write("pic\xe9.bmp", f.Build());
        m_wave = m_dir.Write("click.wav", WaveOfSize(60));
        CConsole console(m_resolver);
        console.m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = "Frame 1";
        frame->m_nNumber = 2;
        frame->m_strTitle = "Welcome";
        frame->SetSize(300, 200);
        LOGFONT font{};
        font.lfHeight = -16;
        std::strcpy(font.lfFaceName, "Arial");
        frame->AppendObject(std::make_unique<CTextObject>("Hi", POINT{1, 2}, font, RGB(1, 2, 3), RGB(4, 5, 6)));
        ObjectProps image;
        image.type = kImageObject;
        image.rect = {7, 8, 0, 0};
        image.imageFile = m_bitmap;
        frame->AppendObject(std::make_unique<CImageObject>(m_resolver, image));
        ObjectProps link;
        link.type = kLinkObject;
        link.command = kWebHyperlink;
        link.url = "http://example.org/";
        link.hasClickSound = true;
        link.clickSound = m_wave;
        frame->AppendObject(std::make_unique<CLinkObject>(link));
        console.m_frames.push_back(std::move(frame));
        m_doc = m_dir.File("project.omd");
        CDocumentFormat::Write(m_doc, console.m_settings, {console.m_frames[0].get()});
    }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    std::string m_bitmap, m_wave, m_doc;
};

TEST_F(OmtoolDocument, DumpShowsEveryFieldAsStored)
{
    const ToolRun r = Omtool({"dump-doc", QString::fromLocal8Bit(m_doc.c_str())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.json["ok"].toBool());
    EXPECT_EQ(r.json["header"].toString(), "Ombrix Developer Document. Version *1.0*.");
    const QJsonObject settings = r.json["settings"].toObject();
    EXPECT_EQ(settings["defaultTitle"].toString(), "DEFAULT TITLE");
    EXPECT_EQ(settings["startupSoundOn"].toInt(), 0);
    EXPECT_FALSE(settings.contains("startupSound")) << "a field whose flag is 0 is absent";
    EXPECT_EQ(settings["defaultFont"].toObject()["faceName"].toString(), "Arial");
    EXPECT_EQ(settings["defaultTextColor"].toInteger(), RGB(51, 51, 255));
    EXPECT_EQ(r.json["defaultWidth"].toInt(), 400);
    EXPECT_EQ(r.json["frameCount"].toInt(), 1);
    EXPECT_EQ(r.json["firstFrame"].toInt(), 0);
    const QJsonObject frame = r.json["frames"].toArray()[0].toObject();
    EXPECT_EQ(frame["title"].toString(), "Welcome");
    EXPECT_EQ(frame["number"].toInt(), 2);
    EXPECT_EQ(frame["objectCount"].toInt(), 3);
    const QJsonArray objects = frame["objects"].toArray();
    EXPECT_EQ(objects[0].toObject()["textLength"].toInt(), 2);
    EXPECT_EQ(objects[0].toObject()["font"].toObject()["height"].toInt(), -16);
    const QJsonObject image = objects[1].toObject();
    EXPECT_EQ(image["imageLoaded"].toInt(), 1);
    // Each byte of a name becomes the character of the same code.
    EXPECT_EQ(image["image"].toString(), QString::fromLatin1(m_bitmap.c_str()));
    EXPECT_EQ(image["left"].toInt(), 7);
    EXPECT_FALSE(image.contains("hiliteImage"));
    const QJsonObject link = objects[2].toObject();
    EXPECT_EQ(link["url"].toString(), "http://example.org/");
    EXPECT_EQ(link["clickSoundOn"].toInt(), 1);
    EXPECT_EQ(link["overSound"].toString(), "") << "link strings are always there";
}

TEST_F(OmtoolDocument, DumpOfARefusedFileSaysWhatTheDesignerWouldShow)
{
    auto bytes = CTempDir::Read(m_doc);
    bytes.resize(bytes.size() - 5);
    const ToolRun cut = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("cut.omd", bytes).c_str())});
    EXPECT_EQ(cut.status, 0);
    EXPECT_FALSE(cut.json["ok"].toBool());
    EXPECT_TRUE(cut.json["message"].toString().startsWith("Error Loading Ombrix Project: The project file is damaged"));
    bytes[0] = 'o';
    const ToolRun wrong = Omtool({"dump-doc", QString::fromLocal8Bit(m_dir.Write("wrong.omd", bytes).c_str())});
    EXPECT_EQ(wrong.json["message"].toString(), "Error Loading Ombrix Project: Incompatible Project File");
    EXPECT_EQ(Omtool({"dump-doc", "/nonexistent.omd"}).status, 1);
}

// A console whose first frame has a size no frame can have (or whose new
// frames would have one): render and dump-doc refuse it as damaged, as the
// player and the designer do, without making anything of that size (under
// a limit of a gigabyte of address space, where a canvas of 100000 x 100000
// pixels would take ten). The largest frame the frame sheet makes still
// renders under that limit.
TEST(OmtoolFrameSize, AFrameSizeNoFrameCanHaveIsRefusedAsDamaged)
{
    struct Case { int width, height, defaultWidth; bool refused; };
    for (const Case c : {Case{2400, 2600, 400, false}, Case{100000, 100000, 400, true}, Case{16385, 200, 400, true},
                         Case{-1, 200, 400, true}, Case{300, 0, 400, true}, Case{INT_MIN, INT_MAX, 400, true},
                         // The size new frames take, stored beside the frames.
                         Case{300, 200, -1, true}, Case{300, 200, 100000, true}}) {
        const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height) + ", new frames " +
                                 std::to_string(c.defaultWidth) + " wide";
        CConsoleFolder folder;
        folder.Settings().m_nDefaultWidth = c.defaultWidth;
        folder.AddFrame(2, c.width, c.height, "Welcome");
        folder.Build();
        const QString dir = QString::fromLocal8Bit(folder.Folder().Path().c_str());
        const QString png = dir + "/frame.png";
        const ToolRun render = Omtool({"render", dir, png}, true);
        const ToolRun dump = Omtool({"dump-doc", dir + "/Ombrix.dat"}, true);
        if (!c.refused) {
            EXPECT_EQ(render.status, 0) << name << ": " << render.err.toStdString();
            EXPECT_TRUE(std::filesystem::exists(png.toStdString())) << name;
            EXPECT_TRUE(dump.json["ok"].toBool()) << name;
            continue;
        }
        EXPECT_EQ(render.status, 1) << name;
        EXPECT_TRUE(render.err.contains("Failed to load Ombrix Data File.")) << name << ": " << render.err.toStdString();
        EXPECT_FALSE(std::filesystem::exists(png.toStdString())) << name;
        EXPECT_EQ(dump.status, 0) << name << ": " << dump.err.toStdString();
        EXPECT_FALSE(dump.json["ok"].toBool()) << name;
        EXPECT_TRUE(dump.json["message"].toString().startsWith("Error Loading Ombrix Project: The project file is damaged"))
            << name << ": " << dump.out.toStdString();
    }
}

TEST_F(OmtoolDocument, RewriteGivesTheSameBytes)
{
    const std::string out = m_dir.File("again.omd");
    const ToolRun r = Omtool({"rewrite-doc", QString::fromLocal8Bit(m_doc.c_str()), QString::fromLocal8Bit(out.c_str())});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(CTempDir::Read(out), CTempDir::Read(m_doc));
}

TEST_F(OmtoolDocument, ArchiveHoldsTheBitmapThenTheSound)
{
    const std::string archive = m_dir.File("Ombrix.omr");
    const ToolRun made = Omtool({"archive", QString::fromLocal8Bit(m_doc.c_str()), QString::fromLocal8Bit(archive.c_str())});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const ToolRun r = Omtool({"dump-archive", QString::fromLocal8Bit(archive.c_str())});
    ASSERT_TRUE(r.json["ok"].toBool());
    EXPECT_TRUE(r.json["identification"].toString().startsWith("Ombrix Resource Archive VERSION *1.0*. "));
    EXPECT_EQ(r.json["entryCount"].toInt(), 2);
    const QJsonArray entries = r.json["entries"].toArray();
    EXPECT_EQ(entries[0].toObject()["type"].toInt(), 0);
    EXPECT_EQ(entries[0].toObject()["dataOffset"].toInt(), 260 + 268);
    EXPECT_EQ(entries[1].toObject()["name"].toString(), QString::fromLatin1(m_wave.c_str()));
    const auto wave = CTempDir::Read(m_wave);
    EXPECT_EQ(entries[1].toObject()["sha256"].toString(),
              QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(wave.data()), qsizetype(wave.size())),
                                       QCryptographicHash::Sha256).toHex());

    const ToolRun notArchive = Omtool({"dump-archive", QString::fromLocal8Bit(m_doc.c_str())});
    EXPECT_FALSE(notArchive.json["ok"].toBool());
    EXPECT_TRUE(notArchive.json["message"].toString().startsWith("Error: Could not read archive header."));
}

}  // namespace
