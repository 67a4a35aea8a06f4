#pragma once

#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "tests/support/ObjectBuilder.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"
#include "tests/support/TempDir.h"
#include "model/TextObject.h"
#include "platform/audio/WavePlayer.h"

#include <filesystem>
#include <string>
#include <unistd.h>

// A console folder as a build writes it ("Ombrix.dat" and "Ombrix.omr"),
// made from a console described in code; while it lives the process's
// current folder is the console folder, as the player expects.
class CConsoleFolder {
public:
    CConsoleFolder() : m_previous(std::filesystem::current_path()) {}
    ~CConsoleFolder() { std::filesystem::current_path(m_previous); }

    // A bitmap file of one console colour, with its top-left pixel in another.
    std::string Bitmap(const std::string& name, int width, int height, std::uint8_t index, std::uint8_t corner = 255)
    {
        const BmpFixture f = BmpFixture::Indexed8(width, height, ConsolePaletteEntries(), [&](int x, int y) {
            return x == 0 && y == 0 ? corner : index;
        });
        const std::string path = m_sources.Write(name, f.Build());
        m_catalog.FindOrLoad(path);
        return path;
    }

    CConsoleFrame& AddFrame(int number, int width, int height, const std::string& title = "Title")
    {
        CConsoleFrame& frame =
            build::AppendFrame(m_console, m_resolver, "Frame " + std::to_string(number - 1), number, title, width, height);
        frame.Background().SetColor(RGB(255, 255, 255));
        frame.Background().m_bUseDefault = false;
        return frame;
    }

    CLinkObject& AddLink(CConsoleFrame& frame, RECT rect, std::int32_t command = kQuit, std::int32_t cursor = kCursorHand)
    {
        return build::Append(frame, std::make_unique<CLinkObject>(build::LinkProps(rect, command, cursor)));
    }

    void AddImage(CConsoleFrame& frame, POINT at, const std::string& bitmap, const std::string& hilite = {})
    {
        frame.AppendObject(std::make_unique<CImageObject>(m_resolver, build::ImageProps(bitmap, at, hilite)));
    }

    void AddText(CConsoleFrame& frame, POINT at, const std::string& text, COLORREF color, COLORREF hilite)
    {
        LOGFONT font = build::Font(-20, 700);
        font.lfQuality = LOGFONT::kNonAntialiasedQuality;
        frame.AppendObject(std::make_unique<CTextObject>(text, at, font, color, hilite));
    }

    ConsoleSettings& Settings() { return m_console.m_settings; }

    // Writes both files and makes their folder the current one.
    void Build()
    {
        const std::vector<CConsoleFrame*> frames = m_console.Frames();
        const std::string archive = m_folder.File("Ombrix.omr");
        // The archive is checked as a build checks it, by the player SDL plays with.
        CResourceArchive::WriteArchive(archive, m_catalog, m_console.m_settings, frames, CWavePlayer::Instance());
        CDocumentFormat::Write(m_folder.File("Ombrix.dat"), m_console.m_settings, frames);
        std::filesystem::current_path(m_folder.Path());
    }

    const CTempDir& Folder() const { return m_folder; }

private:
    std::filesystem::path m_previous;
    CTempDir m_sources;
    CTempDir m_folder;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};
