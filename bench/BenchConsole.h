#pragma once

#include "model/Console.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A console made in code for the designer's benchmarks: frames of 800x600,
// each with texts, images (a few small bitmaps, some transparent or with a
// highlight image) and links in turn, the bitmaps written into a folder.
// It is saved as the designer's project file or built into a console
// folder as a build makes one, from the same frames and bitmaps.
class CBenchConsole {
public:
    // The bitmaps go into bitmapFolder, which must outlive every file written.
    CBenchConsole(const std::filesystem::path& bitmapFolder, int frames, int objectsPerFrame);

    int ObjectCount() const;
    // Writes the project file at path.
    void WriteProject(const std::string& path);
    // Writes "Ombrix.dat" and "Ombrix.omr" into folder.
    void BuildFolder(const std::filesystem::path& folder);

    // A frame of the reading benchmarks, with no bitmap: 100 objects, texts
    // and links in turn, each a little lower and further right.
    static std::unique_ptr<CConsoleFrame> TextsAndLinks(CResourceResolver& resolver, int number, int width,
                                                        int height);

private:
    std::string Bitmap(const std::filesystem::path& folder, const std::string& name, int width, int height,
                       std::uint8_t index);
    void AddFrame(int number, int objects);

    std::vector<std::string> m_bitmaps;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};
