// omtool make-sample FOLDER: writes a small console of our own, with
// several frames, background bitmaps, images with hilite images, texts,
// links of every command and sounds, ready for the player.

#include "Commands.h"
#include "TerminalText.h"
#include "SampleAssets.h"

#include "designer/build/ConsoleBuilder.h"

#include "Console.h"
#include "ConsolePalette.h"
#include "DocumentFormat.h"
#include "FileException.h"
#include "ImageObject.h"
#include "LinkObject.h"
#include "ObjectProps.h"
#include "ResourceArchive.h"
#include "ResourceCatalog.h"
#include "LoadingResolver.h"
#include "ResourceResolver.h"
#include "TextObject.h"

#include <QTextStream>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return CConsolePalette::Console().GetNearestPaletteIndex(RGB(r, g, b));
}

// A button: a rounded box in its colour on the transparent corner colour.
void WriteButton(const std::string& path, std::uint8_t face, std::uint8_t rim)
{
    const std::uint8_t clear = Nearest(255, 0, 255);
    CSampleAssets::WriteBitmap(path, 160, 40, [&](int x, int y) {
        const int dx = std::max({0, 8 - x, x - 151}), dy = std::max({0, 8 - y, y - 31});
        const int d = dx * dx + dy * dy;
        return d > 64 ? clear : (d > 36 || y < 2 || y > 37 || x < 2 || x > 157) ? rim : face;
    });
}

void WriteAssets()
{
    fs::create_directories("assets");
    CSampleAssets::WriteBitmap("assets/backdrop.bmp", 480, 320, [](int x, int y) {
        return Nearest(std::uint8_t(20 + y / 4), std::uint8_t(40 + y / 3), std::uint8_t(120 + (x + y) / 8));
    });
    CSampleAssets::WriteBitmap("assets/tools.bmp", 400, 240, [](int x, int y) {
        return ((x / 40 + y / 40) % 2) ? Nearest(230, 230, 230) : Nearest(245, 245, 245);
    });
    WriteButton("assets/button.bmp", Nearest(0, 102, 204), Nearest(0, 51, 102));
    WriteButton("assets/button-lit.bmp", Nearest(51, 153, 255), Nearest(255, 255, 255));
    CSampleAssets::WriteBitmap("assets/logo.bmp", 64, 64, [](int x, int y) {
        const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        return d > 900 ? Nearest(255, 0, 255) : d > 600 ? Nearest(255, 204, 0) : Nearest(255, 102, 0);
    });
    CSampleAssets::WriteTone("assets/start.wav", 523.25, 300);
    CSampleAssets::WriteTone("assets/over.wav", 880, 60);
    CSampleAssets::WriteTone("assets/click.wav", 440, 90);
    std::ofstream("readme.txt") << "This is the sample console's read-me.\n";
}

LOGFONT Arial(int height, int weight)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

class CSampleBuilder {
public:
    CSampleBuilder() { m_console.m_settings = ConsoleSettings::NewProject(); }

    CConsoleFrame& Frame(int number, const std::string& title)
    {
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = "Frame " + std::to_string(number - 1);
        frame->m_nNumber = number;
        frame->m_strTitle = title;
        frame->SetSize(480, 320);
        m_console.m_frames.push_back(std::move(frame));
        return *m_console.m_frames.back();
    }

    void Text(CConsoleFrame& f, POINT at, const std::string& text, int height, COLORREF color, COLORREF hilite)
    {
        f.AppendObject(std::make_unique<CTextObject>(text, at, Arial(height, 700), color, hilite));
    }

    // A labelled button: its text, the link over it and its image, top first.
    CLinkObject& Button(CConsoleFrame& f, POINT at, const std::string& label, std::int32_t command)
    {
        Text(f, {at.x + 16, at.y + 9}, label, -16, RGB(255, 255, 255), RGB(255, 255, 102));
        ObjectProps link;
        link.type = kLinkObject;
        link.rect = {at.x, at.y, at.x + 160, at.y + 40};
        link.command = command;
        link.cursor = kCursorHand;
        link.hasOverSound = true;
        link.overSound = "assets/over.wav";
        link.hasClickSound = true;
        link.clickSound = "assets/click.wav";
        auto object = std::make_unique<CLinkObject>(link);
        CLinkObject& raw = *object;
        f.AppendObject(std::move(object));
        Image(f, at, "assets/button.bmp", "assets/button-lit.bmp");
        return raw;
    }

    void Image(CConsoleFrame& f, POINT at, const std::string& name, const std::string& hilite = {})
    {
        ObjectProps p;
        p.type = kImageObject;
        p.rect = {at.x, at.y, 0, 0};
        p.imageFile = name;
        p.hasHiliteImage = !hilite.empty();
        p.hiliteImageFile = hilite;
        p.transparent = true;
        f.AppendObject(std::make_unique<CImageObject>(m_resolver, p));
    }

    void Build()
    {
        ConsoleSettings& s = m_console.m_settings;
        s.m_bStartupSound = true;
        s.m_strStartupSound = "assets/start.wav";
        s.SetDefaultBackground(m_resolver, "assets/backdrop.bmp");
        s.m_nFirstFrame = 2;

        CConsoleFrame& welcome = Frame(2, "Ombrix Sample - Welcome");
        Text(welcome, {100, 28}, "Welcome to the sample console", -22, RGB(255, 255, 255), RGB(255, 255, 255));
        Text(welcome, {100, 60}, "Point at a button; click to go on.", -14, RGB(204, 204, 255), RGB(204, 204, 255));
        Image(welcome, {24, 20}, "assets/logo.bmp");
        Button(welcome, {160, 120}, "Tour the tools", kJumpToFrame).m_nFrame = 3;
        Button(welcome, {160, 175}, "Visit the web site", kWebHyperlink).m_strURL = "https://example.org/";
        Button(welcome, {160, 230}, "Quit", kQuit);

        CConsoleFrame& tools = Frame(3, "Ombrix Sample - Tools");
        tools.m_bHasSound = true;
        tools.m_strSound = "assets/click.wav";
        tools.Background().m_bUseDefault = false;
        tools.Background().SetColor(RGB(255, 255, 255));
        tools.Background().SetImage("assets/tools.bmp");
        Text(tools, {40, 30}, "Tools", -22, RGB(0, 51, 102), RGB(0, 51, 102));
        CLinkObject& open = Button(tools, {40, 80}, "Open the read-me", kOpenDocument);
        open.m_strTarget = fs::absolute("readme.txt").string();
        open.m_nAction = kActionDisable;
        CLinkObject& launch = Button(tools, {40, 135}, "Run a program", kLaunchApplication);
        launch.m_strTarget = "/bin/sleep";
        launch.m_strCommandLine = "2";
        launch.m_nAction = kActionHide;
        CLinkObject& explore = Button(tools, {260, 80}, "Explore this folder", kExploreFolder);
        explore.m_strTarget = fs::current_path().string();
        explore.m_nAction = kActionNothing;
        Button(tools, {260, 135}, "Back", kJumpToFrame).m_nFrame = 2;
        Text(tools, {40, 250}, "", -14, RGB(0, 0, 0), RGB(0, 0, 0));  // shows --NO TEXT--

        const std::vector<CConsoleFrame*> frames = m_console.Frames();
        for (const Failure& failure : CResourceArchive::WriteArchive("Ombrix.omr", m_catalog, s, frames))
            throw CFileException("Ombrix.omr", designer::CConsoleBuilder::ArchiveMessage(failure).Text());
        CDocumentFormat::Write("Ombrix.dat", s, frames);
    }

private:
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};

}  // namespace

int RunMakeSampleCommand(const QStringList& args)
{
    if (args.size() != 1)
        return Fail("usage: omtool make-sample FOLDER", 2);
    const fs::path folder = fs::absolute(args.front().toLocal8Bit().toStdString());
    const fs::path previous = fs::current_path();
    try {
        fs::create_directories(folder);
        fs::current_path(folder);  // resources are named relative to it
        WriteAssets();
        CSampleBuilder().Build();
        fs::current_path(previous);
    } catch (const std::exception& e) {
        fs::current_path(previous);
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
    QTextStream(stdout) << CTerminalText::Line(QString::fromLocal8Bit(folder.string().c_str())) << "\n";
    return 0;
}
