// Writes the seed corpora of the fuzz targets from the tests' fixtures:
//   make_fuzz_seeds bitmap FOLDER    bitmap files, valid and bent
//   make_fuzz_seeds document FOLDER  console documents
//   make_fuzz_seeds archive FOLDER   resource archives

#include "tests/support/BmpFixture.h"
#include "tests/support/WaveFixture.h"
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceResolver.h"
#include "model/TextObject.h"
#include "platform/audio/WavePlayer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Save(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps the bytes as built, without line-end translation on platforms that do it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The starting picture for the variants. Its 15 pixels take the values 0 to 14, each once: (0, 0)
// gives 0 and (4, 2) gives 4 * 3 + 2 = 14. A row of 5 one-byte pixels is no multiple of 4, so the
// BMP format pads it.
BmpFixture Base()
{
    return BmpFixture::Indexed8(5, 3, GreyPalette(), [](int x, int y) { return std::uint8_t(x * 3 + y); });
}

void Bitmaps(const fs::path& folder)
{
    // Each entry pairs a file name with the change made to the starting picture. Most set header
    // fields without converting the pixels, so a header may disagree with the data behind it:
    // "rle8" only sets the compression field. "oversizepal" gives 300 colours where 8-bit pixels
    // can address 256, and "topdown" uses the negative height by which BMP marks rows stored from
    // the top.
    const std::vector<std::pair<std::string, std::function<void(BmpFixture&)>>> variants = {
        {"info40", [](BmpFixture&) {}},
        {"core12", [](BmpFixture& f) { f.headerSize = 12; }},
        {"colors100", [](BmpFixture& f) { f.colorsUsed = 100; f.palette.resize(100); }},
        {"topdown", [](BmpFixture& f) { f.height = -3; }},
        {"rle8", [](BmpFixture& f) { f.compression = 1; }},
        {"fourbit", [](BmpFixture& f) { f.bitCount = 4; f.palette.resize(16); }},
        {"header124", [](BmpFixture& f) { f.headerSize = 124; }},
        {"gap", [](BmpFixture& f) { f.gapBeforeBits = 17; }},
        {"oversizepal", [](BmpFixture& f) { f.colorsUsed = 300; f.palette.resize(300); }},
        {"wide", [](BmpFixture& f) { f = BmpFixture::Indexed8(61, 2, GreyPalette(), [](int x, int) { return std::uint8_t(x); }); }},
    };
    for (const auto& [name, bend] : variants) {
        // Built anew for each variant, so that one variant's change does not carry over into the
        // next file.
        BmpFixture f = Base();
        bend(f);
        Save(folder / (name + ".bmp"), f.Build());
    }
}

LOGFONT Arial()
{
    LOGFONT f;
    // Negative as in a Windows LOGFONT: 16 is the height of the characters, not of the whole cell.
    f.lfHeight = -16;
    f.lfWeight = 400;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

// A console of one or more frames with every kind of object; its image
// names are those the fuzz target's catalog holds.
void AddFrame(CConsole& console, CResourceResolver& resolver, int n)
{
    auto frame = std::make_unique<CConsoleFrame>(resolver);
    frame->m_strName = "Frame " + std::to_string(n);
    // One more than the number in the name: "Frame 1" has number 2 and "Frame 2" has number 3.
    frame->m_nNumber = n + 1;
    frame->m_strTitle = "Title";
    frame->SetSize(320, 200);
    frame->m_bHasSound = true;
    frame->m_strSound = "frame.wav";
    frame->Background().SetImage("b.bmp");
    frame->AppendObject(std::make_unique<CTextObject>("Hello\r\nworld", POINT{4, 5}, Arial(), RGB(1, 2, 3), RGB(4, 5, 6)));
    ObjectProps image;
    image.type = kImageObject;
    image.imageFile = "a.bmp";
    image.hasHiliteImage = true;
    image.hiliteImageFile = "b.bmp";
    frame->AppendObject(std::make_unique<CImageObject>(resolver, image));
    ObjectProps link;
    link.type = kLinkObject;
    link.command = kLaunchApplication;
    link.target = "setup/setup.exe";
    link.hasClickSound = true;
    link.clickSound = "click.wav";
    link.rect = {1, 2, 30, 40};
    frame->AppendObject(std::make_unique<CLinkObject>(link));
    console.m_frames.push_back(std::move(frame));
}

// Writes frames0.omd, frames1.omd and frames2.omd, which hold no frame, one and two. The pictures
// are made in memory, so no image file is needed on disk.
void Documents(const fs::path& folder)
{
    CResourceCatalog catalog;
    // These must cover the image names used in AddFrame and for the default background below,
    // since the resolver is given this catalog. A new image name there needs an entry here too.
    for (const char* name : {"a.bmp", "b.bmp"}) {
        auto dib = std::make_unique<CDib>();
        dib->CreateBlank(3, 2);
        catalog.Add(name, std::move(dib));
    }
    CArchiveResolver resolver(catalog);
    for (int frames = 0; frames <= 2; ++frames) {
        CConsole console(resolver);
        console.m_settings = ConsoleSettings::NewProject();
        // On only in the file with one frame. The sound's name is set in all three, so the other
        // two hold a name with the flag off.
        console.m_settings.m_bStartupSound = frames == 1;
        console.m_settings.m_strStartupSound = "start.wav";
        console.m_settings.SetDefaultBackground(resolver, "a.bmp");
        for (int n = 1; n <= frames; ++n)
            AddFrame(console, resolver, n);
        Save(folder / ("frames" + std::to_string(frames) + ".omd"),
             CDocumentFormat::Serialize(console.m_settings, console.Frames()));
    }
}

// Writes one archive with a picture and a startup sound, and one from an empty catalog and default
// settings. The sources are first saved as real files, because the picture is loaded by path and
// the sound is named by path.
void Archives(const fs::path& folder)
{
    const fs::path work = folder / "sources";
    fs::create_directories(work);
    Save(work / "a.bmp", Base().Build());
    Save(work / "click.wav", WaveOfSize(64));
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    catalog.FindOrLoad((work / "a.bmp").string());
    CConsole console(resolver);
    console.m_settings.m_bStartupSound = true;
    console.m_settings.m_strStartupSound = (work / "click.wav").string();
    CResourceArchive::WriteArchive((folder / "one-of-each.omr").string(), catalog, console.m_settings, {},
                                   CWavePlayer::Instance());
    CResourceCatalog empty;
    CResourceArchive::WriteArchive((folder / "empty.omr").string(), empty, ConsoleSettings{}, {},
                                   CWavePlayer::Instance());
    // Comes after both archives are written, since the settings name click.wav by its path in this
    // folder. Removing it leaves only the archives from this run in the corpus folder.
    fs::remove_all(work);
}

}  // namespace

int main(int argc, char** argv)
{
    // Any other argument count leaves kind empty, which matches none of the three names and ends
    // in the usage text. So argv[2] is read below only when it was given.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "bitmap" && kind != "document" && kind != "archive") {
        std::cerr << "usage: make_fuzz_seeds bitmap|document|archive FOLDER\n";
        return 2;
    }
    const fs::path folder = argv[2];
    // A folder that exists already is no error; files of the same names in it are overwritten.
    fs::create_directories(folder);
    if (kind == "bitmap")
        Bitmaps(folder);
    else if (kind == "document")
        Documents(folder);
    else
        Archives(folder);
    return 0;
}
