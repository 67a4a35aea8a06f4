/*
 * Builds a console in memory and writes it out as a real project file that a test can open. A test
 * adds frames, puts objects into the frame reference it gets back, and calls Write last, since the
 * file holds what the console has at that moment. Bitmaps and project files share one temporary
 * folder, owned by the fixture, so a test keeps the fixture while it uses their paths.
 */
#pragma once

#include "tests/support/BmpFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "tests/support/ObjectBuilder.h"
#include "model/ResourceCatalog.h"
#include "tests/support/TempDir.h"
#include "model/TextObject.h"

#include <string>

// A project file written from a console described in code, with its
// bitmaps and sounds on disk beside it.
class CProjectFixture {
public:
    std::string Bitmap(const std::string& name, int width, int height, std::uint8_t index)
    {
        // The pixel at (0, 0) gets 255 and the others the given index: with 8 x 8 and index 3, 63
        // pixels hold 3.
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
        return build::AppendFrame(m_console, m_resolver, name, number, title, width, height);
    }

    void AddImage(CConsoleFrame& frame, POINT at, const std::string& bitmap, const std::string& hilite = {})
    {
        frame.AppendObject(std::make_unique<CImageObject>(m_resolver, build::ImageProps(bitmap, at, hilite)));
    }

    void AddText(CConsoleFrame& frame, POINT at, const std::string& text)
    {
        frame.AppendObject(std::make_unique<CTextObject>(text, at, build::Font(-16, 400), RGB(1, 2, 3), RGB(4, 5, 6)));
    }

    CLinkObject& AddLink(CConsoleFrame& frame, RECT rect, std::int32_t command)
    {
        // The link is returned after it was appended, so a caller can still set fields such as its
        // target before Write.
        return build::Append(frame, std::make_unique<CLinkObject>(build::LinkProps(rect, command)));
    }

    // Writes the project file; its path.
    std::string Write(const std::string& name = "project.omd")
    {
        const std::string path = m_dir.File(name);
        CDocumentFormat::Write(path, m_console.m_settings, m_console.Frames());
        return path;
    }

private:
    // The order matters: the resolver is built from the catalog and the console from the resolver,
    // and destruction runs the other way round.
    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};
