#pragma once

#include "BmpFixture.h"
#include "Console.h"
#include "DocumentFormat.h"
#include "ImageObject.h"
#include "LinkObject.h"
#include "ObjectProps.h"
#include "ResourceArchive.h"
#include "ResourceCatalog.h"
#include "LoadingResolver.h"
#include "ResourceResolver.h"
#include "TempDir.h"
#include "TextObject.h"

#include <cstring>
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
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = "Frame " + std::to_string(number - 1);
        frame->m_nNumber = number;
        frame->m_strTitle = title;
        frame->SetSize(width, height);
        frame->Background().SetColor(RGB(255, 255, 255));
        frame->Background().m_bUseDefault = false;
        m_console.m_frames.push_back(std::move(frame));
        return *m_console.m_frames.back();
    }

    CLinkObject& AddLink(CConsoleFrame& frame, RECT rect, std::int32_t command = kQuit, std::int32_t cursor = kCursorHand)
    {
        ObjectProps p;
        p.type = kLinkObject;
        p.rect = rect;
        p.command = command;
        p.cursor = cursor;
        auto link = std::make_unique<CLinkObject>(p);
        CLinkObject& raw = *link;
        frame.AppendObject(std::move(link));
        return raw;
    }

    void AddImage(CConsoleFrame& frame, POINT at, const std::string& bitmap, const std::string& hilite = {})
    {
        ObjectProps p;
        p.type = kImageObject;
        p.rect = {at.x, at.y, 0, 0};
        p.imageFile = bitmap;
        p.hasHiliteImage = !hilite.empty();
        p.hiliteImageFile = hilite;
        frame.AppendObject(std::make_unique<CImageObject>(m_resolver, p));
    }

    void AddText(CConsoleFrame& frame, POINT at, const std::string& text, COLORREF color, COLORREF hilite)
    {
        LOGFONT font{};
        font.lfHeight = -20;
        font.lfWeight = 700;
        font.lfQuality = LOGFONT::kNonAntialiasedQuality;
        std::strcpy(font.lfFaceName, "Arial");
        frame.AppendObject(std::make_unique<CTextObject>(text, at, font, color, hilite));
    }

    ConsoleSettings& Settings() { return m_console.m_settings; }

    // Writes both files and makes their folder the current one.
    void Build()
    {
        const std::vector<CConsoleFrame*> frames = m_console.Frames();
        const std::string archive = m_folder.File("Ombrix.omr");
        CResourceArchive::WriteArchive(archive, m_catalog, m_console.m_settings, frames);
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
