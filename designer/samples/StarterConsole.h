#pragma once

#include "model/Console.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"

#include <filesystem>

// A console made by code from assets of our own, written into a folder: the
// sample console (omtool make-sample, Help > Open Sample Project) and the
// starting points File > New From Template offers.
class CStarterConsole {
public:
    enum class Kind {
        Sample,   // several frames, images with hilite images, texts, links of every command, sounds
        CdMenu,   // 640 x 480: a title and four buttons
        UsbMenu,  // 800 x 600: two frames, a welcome and its contents
    };
    // How the console names its files: relative to the folder, for a console
    // folder played there (made with the folder as the current one), or by
    // absolute path, for a project the designer opens from anywhere.
    enum class Names { Relative, Absolute };

    // Writes the console's assets into folder (made when missing, files in
    // it replaced) and makes the console of them; throws CFailureError
    // (StarterNotWritten).
    CStarterConsole(Kind kind, const std::filesystem::path& folder, Names names);
    CStarterConsole(const CStarterConsole&) = delete;
    CStarterConsole& operator=(const CStarterConsole&) = delete;

    const CConsole& Console() const { return m_console; }
    CResourceCatalog& Catalog() { return m_catalog; }
    // Writes the console document (a project file or Ombrix.dat); throws
    // CFailureError as CDocumentFormat::Write does.
    void WriteDocument(const std::filesystem::path& file) const;

    // The file name of a project of that kind in its folder.
    static const char* ProjectFileName(Kind kind);

private:
    std::string Name(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& text) const;
    CConsoleFrame& Frame(int number, const std::string& title, int width, int height);
    void Text(CConsoleFrame& frame, POINT at, const std::string& text, int height, COLORREF color, COLORREF hilite);
    CLinkObject& Button(CConsoleFrame& frame, POINT at, const std::string& label, std::int32_t command);
    void Image(CConsoleFrame& frame, POINT at, const std::string& name, const std::string& hilite = {});
    void WriteButtons() const;
    void MakeSample();
    void MakeCdMenu();
    void MakeUsbMenu();

    std::filesystem::path m_folder;
    Names m_names;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};
