/*
 * Makes a small console in memory together with the asset files it names. The constructor creates
 * the folder and runs one Make function, which writes the bitmaps, sounds and texts first, then
 * fills in the settings and adds frames through Frame, Text, Button and Image. Objects are
 * appended top first, so the order of these calls decides what covers what. File errors on the way
 * become a CFailureError. WriteDocument can then save the finished console.
 */
#include "designer/samples/StarterConsole.h"

#include "designer/samples/SampleAssets.h"

#include "imaging/ConsolePalette.h"
#include "model/DocumentFormat.h"
#include "model/Failure.h"
#include "platform/core/FileException.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "model/ProjectPaths.h"
#include "model/TextObject.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The bitmaps hold palette indices, not colours, so a wanted colour is turned into the closest
// entry of the console palette.
std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return CConsolePalette::Console().GetNearestPaletteIndex(RGB(r, g, b));
}

// A negative height asks for a character height instead of a cell height, which is why the callers
// pass values such as -16.
LOGFONT Arial(int height, int weight)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = weight;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// A button: a rounded box in its colour on the transparent corner colour.
void WriteButton(const std::string& path, std::uint8_t face, std::uint8_t rim)
{
    // The index that stands for transparency in the button's corners; Image marks the pictures it
    // adds as transparent.
    const std::uint8_t clear = Nearest(255, 0, 255);
    CSampleAssets::WriteBitmap(path, 160, 40, [&](int x, int y) {
        // The distance of the pixel beyond the inner box from (8, 8) to (151, 31), zero inside it.
        // Comparing d with 64 and 36 rounds the corners with radii 8 and 6: (2, 2) gives 72 and is
        // clear, (3, 3) gives 50 and is rim, (4, 4) gives 32 and is face.
        const int dx = std::max({0, 8 - x, x - 151}), dy = std::max({0, 8 - y, y - 31});
        const int d = dx * dx + dy * dy;
        return d > 64 ? clear : (d > 36 || y < 2 || y > 37 || x < 2 || x > 157) ? rim : face;
    });
}

// Carries the file and reason twice, as data for the caller and as a plain message.
CFailureError NotWritten(const std::string& file, const std::string& reason)
{
    return CFailureError(failure::StarterNotWritten{file, reason}, file + ": " + reason);
}

// A backdrop of width x height: a vertical fall from one colour to another.
void WriteBackdrop(const std::string& path, int width, int height, COLORREF top, COLORREF bottom)
{
    CSampleAssets::WriteBitmap(path, width, height, [&](int, int y) {
        // Multiplies before dividing, as y / (height - 1) alone would be zero until the last row.
        // From 102 to 153 over 480 rows, row 0 gives 102, row 239 gives 127 and row 479 gives 153.
        // The lower limit of 1 avoids dividing by zero for a single row.
        const auto mix = [&](int a, int b) { return std::uint8_t(a + (b - a) * y / std::max(1, height - 1)); };
        return Nearest(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                       mix(GetBValue(top), GetBValue(bottom)));
    });
}

}  // namespace

// The folder is made absolute at once, so a later change of the current directory does not move
// the paths built from it. The settings are replaced before the Make functions run, since these
// change single values in them.
CStarterConsole::CStarterConsole(Kind kind, const fs::path& folder, Names names)
    : m_folder(fs::absolute(folder)), m_names(names)
{
    m_console.m_settings = ConsoleSettings::NewProject();
    // The file layer's errors go no further than here: the shell and omtool
    // are told of a starter file that could not be written.
    try {
        // Makes missing parent folders too, and accepts a folder that is already there. The asset
        // writers below rely on it.
        fs::create_directories(m_folder / "assets");
        switch (kind) {
        case Kind::Sample: MakeSample(); break;
        case Kind::CdMenu: MakeCdMenu(); break;
        case Kind::UsbMenu: MakeUsbMenu(); break;
        }
    } catch (const fs::filesystem_error& e) {
        throw NotWritten(e.path1().string(), e.code().message());
    } catch (const CFileException& e) {
        throw NotWritten(e.FileName(), e.Reason());
    }
}

const char* CStarterConsole::ProjectFileName(Kind kind)
{
    switch (kind) {
    case Kind::Sample: return "Sample.omd";
    case Kind::CdMenu: return "CD Menu.omd";
    case Kind::UsbMenu: return "USB Stick Menu.omd";
    }
    // Reached only by a value outside the enumeration.
    return "Project.omd";
}

void CStarterConsole::WriteDocument(const fs::path& file) const
{
    // Written as the designer saves it: assets beside the project are named
    // relative to it, so that the copy can be moved with its folder.
    const CProjectPaths paths = CProjectPaths::ForProject(file.string());
    CDocumentFormat::Write(file.string(), m_console.m_settings, m_console.Frames(), CSafeFileWriter::Backup::None,
                           CSafeFileWriter::ReadOnly::Replace, &paths);
}

// For names stored in the console. Code that writes the files uses m_folder directly, so they land
// in the same place under either naming.
std::string CStarterConsole::Name(const std::string& relative) const
{
    return m_names == Names::Absolute ? (m_folder / relative).string() : relative;
}

void CStarterConsole::WriteFile(const std::string& relative, const std::string& text) const
{
    const fs::path path = m_folder / relative;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered text may fail to reach the disk only when it is
    // flushed. A failed open shows up in the same test. The constructor turns the exception into a
    // CFailureError.
    out.close();
    if (!out)
        throw CFileException(path.string(), "cannot be written");
}

// The name counts one lower than the number: frame 2 is called "Frame 1". The frames are held by
// pointer, so the returned reference stays valid when further frames are added.
CConsoleFrame& CStarterConsole::Frame(int number, const std::string& title, int width, int height)
{
    auto frame = std::make_unique<CConsoleFrame>(m_resolver);
    frame->m_strName = "Frame " + std::to_string(number - 1);
    frame->m_nNumber = number;
    frame->m_strTitle = title;
    frame->SetSize(width, height);
    m_console.m_frames.push_back(std::move(frame));
    return *m_console.m_frames.back();
}

void CStarterConsole::Text(CConsoleFrame& f, POINT at, const std::string& text, int height, COLORREF color,
                           COLORREF hilite)
{
    // Weight 700 makes the starter texts bold.
    f.AppendObject(std::make_unique<CTextObject>(text, at, Arial(height, 700), color, hilite));
}

// A labelled button: its text, the link over it and its image, top first.
CLinkObject& CStarterConsole::Button(CConsoleFrame& f, POINT at, const std::string& label, std::int32_t command)
{
    // The text goes in before the link and the image, or the button's picture would cover it. The
    // offset of 16 and 9 sets the label inside the 160 x 40 box.
    Text(f, {at.x + 16, at.y + 9}, label, -16, RGB(255, 255, 255), RGB(255, 255, 102));
    ObjectProps link;
    link.type = kLinkObject;
    // The same size as the bitmaps from WriteButton, so the link covers the picture exactly;
    // change both together.
    link.rect = {at.x, at.y, at.x + 160, at.y + 40};
    link.command = command;
    link.cursor = kCursorHand;
    link.hasOverSound = true;
    link.overSound = Name("assets/over.wav");
    link.hasClickSound = true;
    link.clickSound = Name("assets/click.wav");
    auto object = std::make_unique<CLinkObject>(link);
    // Taken before ownership passes to the frame. The callers use it to set what the command
    // needs, such as the frame number, address or target.
    CLinkObject& raw = *object;
    f.AppendObject(std::move(object));
    Image(f, at, "assets/button.bmp", "assets/button-lit.bmp");
    return raw;
}

void CStarterConsole::Image(CConsoleFrame& f, POINT at, const std::string& name, const std::string& hilite)
{
    ObjectProps p;
    p.type = kImageObject;
    // Gives the corner only; no width or height is stated here.
    p.rect = {at.x, at.y, 0, 0};
    p.imageFile = Name(name);
    // The flag and the name go together: without a hilite name the field stays empty, as Name("")
    // would give the folder itself in absolute naming.
    p.hasHiliteImage = !hilite.empty();
    p.hiliteImageFile = hilite.empty() ? std::string() : Name(hilite);
    p.transparent = true;
    f.AppendObject(std::make_unique<CImageObject>(m_resolver, p));
}

// The buttons and the sounds of every kind.
void CStarterConsole::WriteButtons() const
{
    // These names must match the ones used in Button and for the startup sound. The lit version
    // differs in its colours only, so the shape stays put when one replaces the other.
    WriteButton((m_folder / "assets/button.bmp").string(), Nearest(0, 102, 204), Nearest(0, 51, 102));
    WriteButton((m_folder / "assets/button-lit.bmp").string(), Nearest(51, 153, 255), Nearest(255, 255, 255));
    CSampleAssets::WriteTone((m_folder / "assets/start.wav").string(), 523.25, 300);
    CSampleAssets::WriteTone((m_folder / "assets/over.wav").string(), 880, 60);
    CSampleAssets::WriteTone((m_folder / "assets/click.wav").string(), 440, 90);
}

void CStarterConsole::MakeSample()
{
    CSampleAssets::WriteBitmap((m_folder / "assets/backdrop.bmp").string(), 480, 320, [](int x, int y) {
        // The sums stay within a byte at this size: the last pixel, (479, 319), gives 99, 146 and
        // 219. A larger picture would need other divisors.
        return Nearest(std::uint8_t(20 + y / 4), std::uint8_t(40 + y / 3), std::uint8_t(120 + (x + y) / 8));
    });
    CSampleAssets::WriteBitmap((m_folder / "assets/tools.bmp").string(), 400, 240, [](int x, int y) {
        // A chequerboard of 40-pixel squares: (0, 0) gives an even sum and the lighter grey, (40,
        // 0) an odd one and the darker.
        return ((x / 40 + y / 40) % 2) ? Nearest(230, 230, 230) : Nearest(245, 245, 245);
    });
    WriteButtons();
    CSampleAssets::WriteBitmap((m_folder / "assets/logo.bmp").string(), 64, 64, [](int x, int y) {
        // Squared distance from the centre: beyond radius 30 is the transparent colour, then a
        // yellow ring down to about 24.5, then an orange disc.
        const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        return d > 900 ? Nearest(255, 0, 255) : d > 600 ? Nearest(255, 204, 0) : Nearest(255, 102, 0);
    });
    WriteFile("readme.txt", "This is the sample console's read-me.\n");

    ConsoleSettings& s = m_console.m_settings;
    s.m_bStartupSound = true;
    s.m_strStartupSound = Name("assets/start.wav");
    s.SetDefaultBackground(m_resolver, Name("assets/backdrop.bmp"));
    // Must be the number of a frame made below; numbering starts at 2 in these consoles.
    s.m_nFirstFrame = 2;

    CConsoleFrame& welcome = Frame(2, "Ombrix Sample - Welcome", 480, 320);
    Text(welcome, {100, 28}, "Welcome to the sample console", -22, RGB(255, 255, 255), RGB(255, 255, 255));
    Text(welcome, {100, 60}, "Point at a button; click to go on.", -14, RGB(204, 204, 255), RGB(204, 204, 255));
    Image(welcome, {24, 20}, "assets/logo.bmp");
    // Links refer to frames by number, so frame 3 may be named before it is made.
    Button(welcome, {160, 120}, "Tour the tools", kJumpToFrame).m_nFrame = 3;
    Button(welcome, {160, 175}, "Visit the web site", kWebHyperlink).m_strURL = "https://example.org/";
    Button(welcome, {160, 230}, "Quit", kQuit);

    CConsoleFrame& tools = Frame(3, "Ombrix Sample - Tools", 480, 320);
    tools.m_bHasSound = true;
    tools.m_strSound = Name("assets/click.wav");
    // Turned off so that this frame has its own colour and image instead of the default backdrop
    // set above.
    tools.Background().m_bUseDefault = false;
    tools.Background().SetColor(RGB(255, 255, 255));
    tools.Background().SetImage(Name("assets/tools.bmp"));
    Text(tools, {40, 30}, "Tools", -22, RGB(0, 51, 102), RGB(0, 51, 102));
    CLinkObject& open = Button(tools, {40, 80}, "Open the read-me", kOpenDocument);
    // Built from m_folder and not through Name, so link targets are absolute even when the assets
    // are named relatively.
    open.m_strTarget = (m_folder / "readme.txt").string();
    open.m_nAction = kActionDisable;
    CLinkObject& launch = Button(tools, {40, 135}, "Run a program", kLaunchApplication);
    launch.m_strTarget = "/bin/sleep";
    // The argument keeps the program running for two seconds, so that it does not end at once.
    launch.m_strCommandLine = "2";
    launch.m_nAction = kActionHide;
    CLinkObject& explore = Button(tools, {260, 80}, "Explore this folder", kExploreFolder);
    explore.m_strTarget = m_folder.string();
    explore.m_nAction = kActionNothing;
    Button(tools, {260, 135}, "Back", kJumpToFrame).m_nFrame = 2;
    Text(tools, {40, 250}, "", -14, RGB(0, 0, 0), RGB(0, 0, 0));  // shows --NO TEXT--
}

// One frame of 640 x 480, the size of its backdrop and of the default set here. Buttons at x 240
// are centred, (640 - 160) / 2, and the step of 60 leaves 20 between them.
void CStarterConsole::MakeCdMenu()
{
    WriteBackdrop((m_folder / "assets/cd-backdrop.bmp").string(), 640, 480, RGB(0, 0, 102), RGB(0, 102, 153));
    WriteButtons();
    WriteFile("readme.txt", "Replace this file with your disc's read-me.\n");

    ConsoleSettings& s = m_console.m_settings;
    s.m_nDefaultWidth = 640;
    s.m_nDefaultHeight = 480;
    s.SetDefaultBackground(m_resolver, Name("assets/cd-backdrop.bmp"));
    s.m_nFirstFrame = 2;

    CConsoleFrame& menu = Frame(2, "CD Menu", 640, 480);
    Text(menu, {60, 50}, "Welcome to this disc", -32, RGB(255, 255, 255), RGB(255, 255, 255));
    CLinkObject& install = Button(menu, {240, 160}, "Install", kLaunchApplication);
    // A program that ends at once and changes nothing.
    install.m_strTarget = "/bin/true";
    install.m_nAction = kActionHide;
    CLinkObject& readme = Button(menu, {240, 220}, "Read Me", kOpenDocument);
    readme.m_strTarget = (m_folder / "readme.txt").string();
    CLinkObject& browse = Button(menu, {240, 280}, "Browse the Disc", kExploreFolder);
    browse.m_strTarget = m_folder.string();
    Button(menu, {240, 340}, "Quit", kQuit);
}

// Two 800 x 600 frames that lead to each other by their numbers, 2 and 3; renumbering one means
// changing the jump in the other. Buttons at x 320 are centred, (800 - 160) / 2.
void CStarterConsole::MakeUsbMenu()
{
    WriteBackdrop((m_folder / "assets/usb-backdrop.bmp").string(), 800, 600, RGB(0, 102, 51), RGB(204, 255, 204));
    WriteButtons();

    ConsoleSettings& s = m_console.m_settings;
    s.m_nDefaultWidth = 800;
    s.m_nDefaultHeight = 600;
    s.SetDefaultBackground(m_resolver, Name("assets/usb-backdrop.bmp"));
    s.m_nFirstFrame = 2;

    CConsoleFrame& welcome = Frame(2, "USB Stick Menu - Welcome", 800, 600);
    Text(welcome, {80, 60}, "Welcome to this USB stick", -32, RGB(255, 255, 255), RGB(255, 255, 255));
    Button(welcome, {320, 240}, "Contents", kJumpToFrame).m_nFrame = 3;
    Button(welcome, {320, 300}, "Quit", kQuit);

    CConsoleFrame& contents = Frame(3, "USB Stick Menu - Contents", 800, 600);
    Text(contents, {80, 60}, "What this stick holds", -28, RGB(255, 255, 255), RGB(255, 255, 255));
    CLinkObject& open = Button(contents, {320, 240}, "Open the Stick", kExploreFolder);
    open.m_strTarget = m_folder.string();
    Button(contents, {320, 300}, "Back", kJumpToFrame).m_nFrame = 2;
}
