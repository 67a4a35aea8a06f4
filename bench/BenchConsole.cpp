/*
 * Builds the same console in memory on each run and writes it out as a project file or a console
 * folder. The constructor first writes the bitmaps and loads them into the catalog, then appends
 * the frames, whose image objects refer to those files by path. The writing methods only pass this
 * state on, so both outputs carry the same frames and settings. TextsAndLinks stands apart: it
 * uses the caller's resolver and needs no bitmap.
 */
#include "bench/BenchConsole.h"

#include "tests/support/BmpFixture.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectCodes.h"
#include "model/ObjectProps.h"
#include "model/ResourceArchive.h"
#include "model/TextObject.h"
#include "platform/audio/WavePlayer.h"

#include <cstring>
#include <fstream>
#include <memory>

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// Objects lie on a grid of 40-pixel cells, overlapping where a frame holds
// more objects than cells.
POINT Cell(int i)
{
    // 19 columns by 14 rows make 266 cells, the last one starting at (730, 530). Object 20 lies at
    // (50, 50), and object 266 is back at (10, 10), the place of object 0.
    return {(i % 19) * 40 + 10, (i / 19 % 14) * 40 + 10};
}

}  // namespace

CBenchConsole::CBenchConsole(const std::filesystem::path& bitmapFolder, int frames, int objectsPerFrame)
{
    // A build refuses a project whose bitmaps are not there.
    std::filesystem::create_directories(bitmapFolder);
    // The order matters: AddFrame picks an image's normal picture from the first three and uses
    // the fourth as the highlight.
    m_bitmaps = {Bitmap(bitmapFolder, "button.bmp", 64, 24, 249), Bitmap(bitmapFolder, "icon.bmp", 32, 32, 180),
                 Bitmap(bitmapFolder, "logo.bmp", 96, 64, 200), Bitmap(bitmapFolder, "glow.bmp", 64, 24, 251)};
    // Numbers start at 2, so the first frame is the one that the links made in AddFrame jump to.
    for (int i = 0; i < frames; ++i)
        AddFrame(i + 2, objectsPerFrame);
}

std::string CBenchConsole::Bitmap(const std::filesystem::path& folder, const std::string& name, int width, int height,
                                  std::uint8_t index)
{
    // One console colour, with a transparent-key corner and a stripe so that
    // the picture is not a flat fill.
    const BmpFixture f = BmpFixture::Indexed8(width, height, ConsolePaletteEntries(), [&](int x, int y) {
        return x == 0 && y == 0 ? std::uint8_t(255) : (y % 8 == 0 ? std::uint8_t(7) : index);
    });
    const std::vector<std::uint8_t> bytes = f.Build();
    const std::string path = (folder / name).string();
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before FindOrLoad gets its path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    m_catalog.FindOrLoad(path);
    return path;
}

void CBenchConsole::AddFrame(int number, int objects)
{
    // The class declares m_resolver before m_console, so it is destroyed after the frames that are
    // built with it here.
    auto frame = std::make_unique<CConsoleFrame>(m_resolver);
    frame->m_strName = "Frame " + std::to_string(number - 1);
    frame->m_nNumber = number;
    frame->m_strTitle = "Setup " + std::to_string(number - 1);
    frame->SetSize(kFrameWidth, kFrameHeight);
    frame->Background().SetColor(RGB(0, 0, 128));
    frame->Background().m_bUseDefault = false;

    LOGFONT font{};
    font.lfHeight = -16;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "Arial");
    for (int i = 0; i < objects; ++i) {
        const POINT at = Cell(i);
        switch (i % 3) {
        case 0:
            frame->AppendObject(std::make_unique<CTextObject>("Install " + std::to_string(i), at, font,
                                                              RGB(255, 255, 255), RGB(255, 255, 0)));
            break;
        case 1: {
            ObjectProps p;
            p.type = kImageObject;
            p.rect = {at.x, at.y, 0, 0};
            // Images fall on i = 1, 4, 7, 10, so i / 3 counts them 0, 1, 2, 3 and the fourth image
            // takes the first picture again.
            p.imageFile = m_bitmaps[std::size_t(i / 3) % 3];
            // Every second image is transparent (i = 4, 10, 16) and every fourth has a highlight
            // (i = 1, 13, 25), so no image has both.
            p.transparent = i % 2 == 0;
            p.hasHiliteImage = i % 4 == 1;
            p.hiliteImageFile = p.hasHiliteImage ? m_bitmaps[3] : std::string();
            frame->AppendObject(std::make_unique<CImageObject>(m_resolver, p));
            break;
        }
        default: {
            ObjectProps p;
            p.type = kLinkObject;
            p.rect = {at.x, at.y, at.x + 64, at.y + 24};
            p.command = kJumpToFrame;
            p.frame = 2;
            p.cursor = kCursorHand;
            frame->AppendObject(std::make_unique<CLinkObject>(p));
            break;
        }
        }
    }
    m_console.m_frames.push_back(std::move(frame));
}

int CBenchConsole::ObjectCount() const
{
    int count = 0;
    for (const auto& frame : m_console.m_frames)
        count += frame->GetObjectCount();
    return count;
}

void CBenchConsole::WriteProject(const std::string& path)
{
    CDocumentFormat::Write(path, m_console.m_settings, m_console.Frames());
}

void CBenchConsole::BuildFolder(const std::filesystem::path& folder)
{
    // These are plain pointers to frames that m_console goes on owning; the archive and the data
    // file are written from this one list.
    const std::vector<CConsoleFrame*> frames = m_console.Frames();
    CResourceArchive::WriteArchive((folder / "Ombrix.omr").string(), m_catalog, m_console.m_settings, frames,
                                   CWavePlayer::Instance());
    CDocumentFormat::Write((folder / "Ombrix.dat").string(), m_console.m_settings, frames);
}

std::unique_ptr<CConsoleFrame> CBenchConsole::TextsAndLinks(CResourceResolver& resolver, int number, int width,
                                                            int height)
{
    LOGFONT font{};
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "Arial");
    auto frame = std::make_unique<CConsoleFrame>(resolver);
    frame->m_strName = "Frame " + std::to_string(number);
    frame->m_strTitle = "A title for the frame";
    frame->SetSize(width, height);  // a frame without pixels is refused as damage
    for (int o = 0; o < 100; ++o) {
        // Even o gives a link and odd o a text, 50 of each; the last link, o = 98, reaches to
        // (148, 118).
        if (o % 2) {
            frame->AppendObject(
                std::make_unique<CTextObject>("Install the program now", POINT{o, o}, font, RGB(1, 2, 3), RGB(4, 5, 6)));
        } else {
            ObjectProps p;
            p.type = kLinkObject;
            p.command = kLaunchApplication;
            p.target = "setup\\setup.exe";
            p.rect = {o, o, o + 50, o + 20};
            frame->AppendObject(std::make_unique<CLinkObject>(p));
        }
    }
    return frame;
}
