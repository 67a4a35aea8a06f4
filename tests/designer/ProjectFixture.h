#pragma once

#include "BmpFixture.h"
#include "Console.h"
#include "DocumentFormat.h"
#include "ImageObject.h"
#include "LinkObject.h"
#include "LoadingResolver.h"
#include "ObjectProps.h"
#include "ResourceCatalog.h"
#include "TempDir.h"
#include "TextObject.h"

#include <cstring>
#include <string>

// A project file written from a console described in code, with its
// bitmaps and sounds on disk beside it.
class CProjectFixture {
public:
    std::string Bitmap(const std::string& name, int width, int height, std::uint8_t index)
    {
        const BmpFixture f = BmpFixture::Indexed8(width, height, ConsolePaletteEntries(),
                                                  [&](int x, int y) { return x == 0 && y == 0 ? 255 : index; });
        return m_dir.Write(name, f.Build());
    }

    std::string File(const std::string& name) const { return m_dir.File(name); }
    const CTempDir& Dir() const { return m_dir; }
    ConsoleSettings& Settings() { return m_console.m_settings; }
    CResourceResolver& Resolver() { return m_resolver; }

    CConsoleFrame& AddFrame(const std::string& name, int number, const std::string& title, int width = 300,
                            int height = 200)
    {
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->m_strName = name;
        frame->m_nNumber = number;
        frame->m_strTitle = title;
        frame->SetSize(width, height);
        m_console.m_frames.push_back(std::move(frame));
        return *m_console.m_frames.back();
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

    void AddText(CConsoleFrame& frame, POINT at, const std::string& text)
    {
        LOGFONT font{};
        font.lfHeight = -16;
        font.lfWeight = 400;
        std::strcpy(font.lfFaceName, "Arial");
        frame.AppendObject(std::make_unique<CTextObject>(text, at, font, RGB(1, 2, 3), RGB(4, 5, 6)));
    }

    CLinkObject& AddLink(CConsoleFrame& frame, RECT rect, std::int32_t command)
    {
        ObjectProps p;
        p.type = kLinkObject;
        p.rect = rect;
        p.command = command;
        auto link = std::make_unique<CLinkObject>(p);
        CLinkObject& raw = *link;
        frame.AppendObject(std::move(link));
        return raw;
    }

    // Writes the project file; its path.
    std::string Write(const std::string& name = "project.omd")
    {
        const std::string path = m_dir.File(name);
        CDocumentFormat::Write(path, m_console.m_settings, m_console.Frames());
        return path;
    }

private:
    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};
