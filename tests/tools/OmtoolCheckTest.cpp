// omtool check: the problems a build would meet, each kind in a small
// project made here, run as the real program.

#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "model/ObjectProps.h"
#include "model/ProjectPaths.h"
#include "model/ResourceCatalog.h"
#include "tests/support/TempDir.h"
#include "model/TextObject.h"
#include "designer/builder/ConsoleFonts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

struct CheckRun {
    int status = -1;
    QString out;
    QString err;
};

CheckRun Check(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(OMTOOL_PATH, QStringList{"check"} + args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

std::vector<std::uint8_t> Wave(std::size_t samples)
{
    std::vector<std::uint8_t> bytes;
    const auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(s[i]));
    };
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint16_t v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    };
    text("RIFF");
    u32(std::uint32_t(36 + samples));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    text("data");
    u32(std::uint32_t(samples));
    bytes.resize(bytes.size() + samples, 128);
    return bytes;
}

// The face fontconfig gives here for itself: one this machine has.
std::string FaceOfThisMachine()
{
    const auto matches = designer::CConsoleFonts::Matches({{"Sans", 400, false}});
    return matches.empty() ? std::string() : matches[0].family;
}

// A small project that passes every check: frame 1 with a text, an image
// and a link over the image jumping to frame 1; the medium a folder of
// its own.
class CheckProject {
public:
    CheckProject()
    {
        m_bitmap = m_dir.Write("pic.bmp", BmpFixture::Indexed8(8, 6, ConsolePaletteEntries(), [](int x, int) {
                                              return std::uint8_t(x);
                                          }).Build());
        m_wave = m_dir.Write("click.wav", Wave(64));
        m_garbage = m_dir.Write("garbage.bin", {'n', 'o', 't', ' ', 'i', 't'});
        fs::create_directories(m_dir.File("medium/setup"));
        m_dir.Write("medium/setup/run.sh", {'#', '!'});
        console.m_settings = ConsoleSettings::NewProject();
        console.m_settings.m_nFirstFrame = 1;
        AddFrame("Main", 1);
        AddText(0, "Hello", FaceOfThisMachine(), {10, 10});
        AddImage(0, m_bitmap, {10, 50});
        AddLink(0, kJumpToFrame, {10, 50, 18, 56}).m_nFrame = 1;
    }

    CConsoleFrame& AddFrame(const std::string& name, int number)
    {
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = name;
        frame->m_nNumber = number;
        frame->SetSize(300, 200);
        console.m_frames.push_back(std::move(frame));
        return *console.m_frames.back();
    }

    void AddText(std::size_t frame, const char* text, const std::string& face, POINT at)
    {
        LOGFONT font{};
        font.lfHeight = -16;
        std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
        console.m_frames[frame]->AppendObject(std::make_unique<CTextObject>(text, at, font, RGB(1, 2, 3), RGB(4, 5, 6)));
    }

    void AddImage(std::size_t frame, const std::string& file, POINT at, const std::string& hilite = {})
    {
        ObjectProps image;
        image.type = kImageObject;
        image.rect = {at.x, at.y, 0, 0};
        image.imageFile = file;
        image.hasHiliteImage = !hilite.empty();
        image.hiliteImageFile = hilite;
        console.m_frames[frame]->AppendObject(std::make_unique<CImageObject>(m_resolver, image));
    }

    CLinkObject& AddLink(std::size_t frame, LinkCommand command, RECT rect, const std::string& target = {})
    {
        auto link = std::make_unique<CLinkObject>();
        link->m_nCommand = command;
        link->m_strTarget = target;
        link->SetRect(rect);
        CLinkObject& made = *link;
        console.m_frames[frame]->AppendObject(std::move(link));
        return made;
    }

    CLinkObject& Link(std::size_t frame = 0) { return *console.m_frames[frame]->Links().front(); }

    std::string Save()
    {
        const std::string path = m_dir.File("project.omd");
        CDocumentFormat::Write(path, console.m_settings, console.Frames());
        return path;
    }

    std::string Medium() const { return m_dir.File("medium"); }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole console{m_resolver};
    std::string m_bitmap, m_wave, m_garbage;
};

// "severity kind frame-number object-number" a problem, sorted.
QStringList Kinds(const QJsonArray& list)
{
    QStringList kinds;
    for (const QJsonValue& value : list) {
        const QJsonObject p = value.toObject();
        const QJsonValue frame = p["frame"], object = p["object"];
        kinds << QString("%1 %2 %3 %4")
                     .arg(p["severity"].toString(), p["kind"].toString(),
                          frame.isNull() ? "-" : QString::number(frame.toObject()["number"].toInt()),
                          object.isNull() || object.toObject()["number"].isNull()
                              ? "-"
                              : QString::number(object.toObject()["number"].toInt()));
    }
    kinds.sort();
    return kinds;
}

struct CheckCase {
    const char* name;
    std::function<void(CheckProject&)> change;
    QStringList expected;  // as Kinds gives them
    int status;
    bool withMedium = true;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class OmtoolCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OmtoolCheck, FindsEachProblemAndExitsByItsErrors)
{
    const CheckCase& c = GetParam();
    CheckProject project;
    c.change(project);
    const std::string path = project.Save();
    QStringList args{QString::fromStdString(path), "--json"};
    if (c.withMedium)
        args << "--medium" << QString::fromStdString(project.Medium());
    const CheckRun run = Check(args);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    ASSERT_TRUE(json.isArray());
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(Kinds(json.array()), expected) << run.out.toStdString();
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
}

const CheckCase kCases[] = {
    {"Clean", [](CheckProject&) {}, {}, 0},
    {"ImageMissing",
     [](CheckProject& p) { p.AddImage(0, p.m_dir.File("gone.bmp"), {100, 50}); },
     {"error missing-file 1 4"}, 1},
    {"OneMissingBitmapNamedTwice",
     [](CheckProject& p) {
         p.AddImage(0, p.m_dir.File("gone.bmp"), {100, 50});
         p.AddImage(0, p.m_dir.File("gone.bmp"), {150, 50});
     },
     {"error missing-file 1 4", "error missing-file 1 5"}, 1},
    {"ImageNotABitmap", [](CheckProject& p) { p.AddImage(0, p.m_garbage, {100, 50}); },
     {"error unreadable-file 1 4"}, 1},
    {"HiliteMissing", [](CheckProject& p) { p.AddImage(0, p.m_bitmap, {100, 50}, p.m_dir.File("lit.bmp")); },
     {"error missing-file 1 4"}, 1},
    {"FrameSoundNotAWave",
     [](CheckProject& p) {
         p.console.m_frames[0]->m_bHasSound = true;
         p.console.m_frames[0]->m_strSound = p.m_garbage;
     },
     {"error unreadable-file 1 -"}, 1},
    {"FrameSoundPlays",
     [](CheckProject& p) {
         p.console.m_frames[0]->m_bHasSound = true;
         p.console.m_frames[0]->m_strSound = p.m_wave;
     },
     {}, 0},
    {"ClickSoundMissing",
     [](CheckProject& p) {
         p.Link().m_bHasClickSound = true;
         p.Link().m_strClickSound = p.m_dir.File("gone.wav");
     },
     {"error missing-file 1 3"}, 1},
    {"StartupSoundMissing",
     [](CheckProject& p) {
         p.console.m_settings.m_bStartupSound = true;
         p.console.m_settings.m_strStartupSound = p.m_dir.File("gone.wav");
     },
     {"error missing-file - -"}, 1},
    {"SoundOverTenMegabytes",
     [](CheckProject& p) {
         p.console.m_frames[0]->m_bHasSound = true;
         p.console.m_frames[0]->m_strSound = p.m_dir.Write("long.wav", Wave((10u << 20) + 1));
     },
     {"warning large-file 1 -"}, 0},
    {"FirstFrameNeverChosenIsTheFirstOfTheList",
     [](CheckProject& p) {
         p.console.m_settings.m_nFirstFrame = 0;
         p.AddFrame("Lost", 2);
     },
     {"warning unreached 2 -"}, 0},
    {"JumpToNoFrame", [](CheckProject& p) { p.Link().m_nFrame = 9; }, {"error no-such-frame 1 3"}, 1},
    {"FirstFrameNoFrameHas", [](CheckProject& p) { p.console.m_settings.m_nFirstFrame = 7; },
     {"error no-such-frame - -"}, 1},
    {"LaunchTargetNotOnMedium",
     [](CheckProject& p) { p.AddLink(0, kLaunchApplication, {10, 50, 18, 56}, "setup\\missing.sh"); },
     {"error target-not-on-medium 1 4"}, 1},
    {"LaunchTargetOnMediumWithBackslashes",
     [](CheckProject& p) { p.AddLink(0, kLaunchApplication, {10, 50, 18, 56}, "\\setup\\run.sh"); }, {}, 0},
    {"DriveLetterTargetIsNotOnTheMedium",
     [](CheckProject& p) { p.AddLink(0, kLaunchApplication, {10, 50, 18, 56}, "C:\\setup\\run.sh"); },
     {"error target-not-on-medium 1 4"}, 1},
    {"ExploreTargetIsAFile",
     [](CheckProject& p) { p.AddLink(0, kExploreFolder, {10, 50, 18, 56}, "setup/run.sh"); },
     {"error target-not-on-medium 1 4"}, 1},
    {"ExploreTargetIsAFolder", [](CheckProject& p) { p.AddLink(0, kExploreFolder, {10, 50, 18, 56}, "setup"); }, {},
     0},
    {"OpenTargetMissing", [](CheckProject& p) { p.AddLink(0, kOpenDocument, {10, 50, 18, 56}, "readme.txt"); },
     {"error target-not-on-medium 1 4"}, 1},
    {"MediumIsTheBuildFolderByDefault",
     [](CheckProject& p) {
         p.console.m_settings.m_strBuildFolder = p.Medium() + "/";
         p.AddLink(0, kLaunchApplication, {10, 50, 18, 56}, "setup/run.sh");
     },
     {}, 0, false},
    {"MediumElsewhereByDefault",
     [](CheckProject& p) {
         p.console.m_settings.m_strBuildFolder = p.m_dir.File("elsewhere/");
         p.AddLink(0, kLaunchApplication, {10, 50, 18, 56}, "setup/run.sh");
     },
     {"error target-not-on-medium 1 4"}, 1, false},
    {"TextOutsideItsFrame", [](CheckProject& p) { p.AddText(0, "Far", FaceOfThisMachine(), {300, 10}); },
     {"warning outside-frame 1 4"}, 0},
    {"ImageOutsideItsFrame", [](CheckProject& p) { p.AddImage(0, p.m_bitmap, {-8, 60}); },
     {"warning outside-frame 1 4"}, 0},
    {"FrameNoLinkReaches", [](CheckProject& p) { p.AddFrame("Lost", 2); }, {"warning unreached 2 -"}, 0},
    {"FrameReachedThroughAnother",
     [](CheckProject& p) {
         p.AddFrame("Second", 2);
         p.AddFrame("Third", 3);
         p.Link().m_nFrame = 2;
         p.AddImage(1, p.m_bitmap, {0, 0});
         p.AddLink(1, kJumpToFrame, {0, 0, 8, 6}).m_nFrame = 3;
         p.AddImage(2, p.m_bitmap, {0, 0});
         p.AddLink(2, kJumpToFrame, {0, 0, 8, 6}).m_nFrame = 1;
     },
     {}, 0},
    {"FaceThisMachineLacks", [](CheckProject& p) { p.AddText(0, "Odd", "No Such Face Ombrix", {10, 100}); },
     {"warning face-substituted 1 4"}, 0},
    {"LinkOverNothing", [](CheckProject& p) { p.AddLink(0, kQuit, {200, 150, 250, 190}); },
     {"warning link-over-nothing 1 4"}, 0},
    {"LinkOverAText", [](CheckProject& p) { p.AddLink(0, kQuit, {5, 5, 40, 30}); }, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, OmtoolCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text form is the JSON list line by line.
TEST(OmtoolCheckForms, TextAndJsonSayTheSame)
{
    CheckProject p;
    p.AddImage(0, p.m_dir.File("gone.bmp"), {100, 50});
    p.Link().m_nFrame = 9;
    p.AddFrame("Lost \"one\"", 2);
    p.console.m_settings.m_nFirstFrame = 1;
    const QStringList args{QString::fromStdString(p.Save()), "--medium", QString::fromStdString(p.Medium())};
    const CheckRun text = Check(args);
    const CheckRun json = Check(args + QStringList{"--json"});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(json.status, 1);
    QStringList fromJson;
    for (const QJsonValue& value : QJsonDocument::fromJson(json.out.toUtf8()).array()) {
        const QJsonObject o = value.toObject();
        QStringList where;
        if (!o["frame"].isNull())
            where << QString("frame \"%1\" (%2)").arg(o["frame"]["name"].toString()).arg(o["frame"]["number"].toInt());
        if (!o["object"].isNull()) {
            QString object = o["object"]["kind"].toString();
            if (!o["object"]["number"].isNull())
                object += " " + QString::number(o["object"]["number"].toInt());
            if (!o["object"]["name"].toString().isEmpty())
                object += " \"" + o["object"]["name"].toString() + "\"";
            where << object;
        }
        fromJson << o["severity"].toString() + ": " + where.join(", ") + ": " + o["message"].toString();
    }
    EXPECT_EQ(fromJson.size(), 3);
    EXPECT_EQ(text.out, fromJson.join('\n') + '\n');
    EXPECT_TRUE(text.out.contains("error: frame \"Main\" (1), image 4 \"" + QString::fromStdString(p.m_dir.File("gone.bmp")) +
                                  "\": " + QString::fromStdString(p.m_dir.File("gone.bmp")) + " is missing.\n"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("warning: frame \"Lost \"one\"\" (2): No link reaches this frame from the first frame.\n"))
        << text.out.toStdString();
}

// A frame's name is printed with its control characters escaped, in
// both forms.
TEST(OmtoolCheckForms, ControlCharactersInNamesAreEscaped)
{
    CheckProject p;
    p.AddFrame("Lost\x1b]0;owned\x07 \xc2\x9b", 2);  // ESC, BEL and the C1 CSI
    const QStringList args{QString::fromStdString(p.Save()), "--medium", QString::fromStdString(p.Medium())};
    const CheckRun text = Check(args);
    const CheckRun json = Check(args + QStringList{"--json"});
    for (const QChar c : {QChar(0x1b), QChar(0x07), QChar(0x9b)})
        EXPECT_FALSE(text.out.contains(c) || json.out.contains(c)) << int(c.unicode());
    EXPECT_TRUE(text.out.contains("frame \"Lost\\x1b]0;owned\\x07 ")) << text.out.toStdString();
    EXPECT_TRUE(json.out.contains("Lost\\u001b]0;owned\\u0007 \\u009b")) << json.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array().at(0).toObject()["frame"].toObject()["name"].toString(),
              QString::fromUtf8("Lost\x1b]0;owned\x07 \xc2\x9b"));
}

// With no font at all on the machine nothing is carried for a face.
TEST(OmtoolCheckFonts, AFaceNothingMatchesIsToldApart)
{
    CheckProject p;
    const std::string path = p.Save();
    const std::string config = p.m_dir.File("fonts.conf");
    fs::create_directories(p.m_dir.File("nofonts"));
    const std::string text = "<?xml version=\"1.0\"?><fontconfig><dir>" + p.m_dir.File("nofonts") +
                             "</dir><cachedir>" + p.m_dir.File("fccache") + "</cachedir></fontconfig>";
    p.m_dir.Write("fonts.conf", std::vector<std::uint8_t>(text.begin(), text.end()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FONTCONFIG_FILE", QString::fromStdString(config));
    const CheckRun run = Check({QString::fromStdString(path), "--json", "--medium", QString::fromStdString(p.Medium())}, env);
    EXPECT_EQ(Kinds(QJsonDocument::fromJson(run.out.toUtf8()).array()), QStringList{"warning face-nowhere 1 1"})
        << run.out.toStdString();
    EXPECT_EQ(run.status, 0);
}

struct RefusalCase {
    const char* name;
    std::function<QStringList(CTempDir&)> args;
};

class OmtoolCheckRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OmtoolCheckRefusal, ExitsTwoAndSaysWhy)
{
    CTempDir dir;
    const CheckRun run = Check(GetParam().args(dir));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith("omtool: ")) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OmtoolCheckRefusal,
    ::testing::Values(RefusalCase{"NoProject", [](CTempDir&) { return QStringList{}; }},
                      RefusalCase{"MediumWithoutFolder", [](CTempDir&) { return QStringList{"a.omd", "--medium"}; }},
                      RefusalCase{"MissingProject",
                                  [](CTempDir& d) { return QStringList{QString::fromStdString(d.File("none.omd"))}; }},
                      RefusalCase{"NotAProject",
                                  [](CTempDir& d) {
                                      return QStringList{QString::fromStdString(d.Write("bad.omd", {'x', 'y', 'z'}))};
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The check reads a project as the designer opens it: the files beside it,
// stored relative, are found where the project was moved with its folder;
// moved alone, it misses them.
TEST(OmtoolCheckMoved, FindsTheFilesOfAProjectMovedWithItsFolder)
{
    CheckProject project;
    project.Link().m_bHasClickSound = true;
    project.Link().m_strClickSound = project.m_wave;
    const std::string saved = project.m_dir.File("project.omd");
    const CProjectPaths paths = CProjectPaths::ForProject(saved);
    CDocumentFormat::Write(saved, project.console.m_settings, project.console.Frames(), CSafeFileWriter::Backup::None,
                           CSafeFileWriter::ReadOnly::Replace, &paths);
    const auto problems = [](const fs::path& folder, const std::string& medium) {
        const CheckRun run = Check({QString::fromStdString((folder / "project.omd").string()), "--json", "--medium",
                                    QString::fromStdString(medium)});
        return Kinds(QJsonDocument::fromJson(run.out.toUtf8()).array());
    };

    const CTempDir elsewhere;
    fs::copy(project.m_dir.Path(), elsewhere.Path() / "moved", fs::copy_options::recursive);
    fs::remove(project.m_bitmap);
    fs::remove(project.m_wave);
    EXPECT_EQ(problems(elsewhere.Path() / "moved", (elsewhere.Path() / "moved" / "medium").string()), QStringList{});

    fs::create_directories(elsewhere.Path() / "alone");
    fs::copy_file(saved, elsewhere.Path() / "alone" / "project.omd");
    EXPECT_EQ(problems(elsewhere.Path() / "alone", (elsewhere.Path() / "moved" / "medium").string()),
              (QStringList{"error missing-file 1 2", "error missing-file 1 3"}));
}

}  // namespace
