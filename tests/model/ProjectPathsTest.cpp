/*
 * Checks how the file names in a project are made relative to its folder when it is written and
 * found again when it is read. Two tests drive CProjectPaths alone with tables of paths over a
 * small folder tree. The others build a console whose pictures and sounds lie in and beside the
 * project folder, send it through CDocumentFormat with a CProjectPaths, and compare the names that
 * come back. In between, the folder or the project file is moved, copied or saved elsewhere, so a
 * right name can come only from how it was stored and resolved.
 */
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/ProjectPaths.h"
#include "model/ResourceCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A project folder "proj" inside a temporary folder, with a picture and a
// sound in it and another picture beside it.
class ProjectPathsTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so a test may rename or delete parts of this
    // tree without upsetting the next.
    ProjectPathsTest()
    {
        fs::create_directories(m_dir.Path() / "proj" / "pictures");
        fs::create_directories(m_dir.Path() / "proj" / "sounds");
        fs::create_directories(m_dir.Path() / "other");
        WriteBitmap(m_dir, "proj/pictures/a.bmp", 8, 6);
        WriteBitmap(m_dir, "other/b.bmp", 5, 5);
        // Four bytes will do, as the tests compare the sound's name and not its contents.
        m_dir.Write("proj/sounds/s.wav", {'R', 'I', 'F', 'F'});
    }

    std::string Root() const { return m_dir.Path().string(); }
    // The fixture does not create p.omd: the path tests use just its name, and the moved-project
    // tests write it where they need it.
    std::string Project() const { return Root() + "/proj/p.omd"; }

    // Being in the base class, it is constructed before the catalog and resolver of
    // MovedProjectTest and destroyed after them.
    CTempDir m_dir;
};

TEST_F(ProjectPathsTest, StoresPathsWithinTheFolderRelativeAndOthersAbsolute)
{
    // "proj2" begins with the letters of "proj", so comparing the paths as plain text would
    // wrongly count proj2/a.bmp as within the project folder.
    fs::create_directories(m_dir.Path() / "proj2");
    fs::create_directory_symlink(m_dir.Path() / "proj", m_dir.Path() / "link");
    const CProjectPaths paths = CProjectPaths::ForProject(Project());
    struct Case {
        const char* name;
        std::string path, stored;
    };
    // DotsLeaving starts with the folder's name yet steps out of it, so the dots have to be
    // resolved before the folder is compared. Neither proj/x.bmp nor proj2/a.bmp is created:
    // storing a path does not depend on a file being there.
    const Case cases[] = {
        {"Within", Root() + "/proj/pictures/a.bmp", "pictures/a.bmp"},
        {"Beside", Root() + "/proj/x.bmp", "x.bmp"},
        {"DotsWithin", Root() + "/proj/sounds/../pictures/./a.bmp", "pictures/a.bmp"},
        {"DotsLeaving", Root() + "/proj/../other/b.bmp", Root() + "/other/b.bmp"},
        {"Outside", Root() + "/other/b.bmp", Root() + "/other/b.bmp"},
        {"FolderOfALongerName", Root() + "/proj2/a.bmp", Root() + "/proj2/a.bmp"},
        {"ThroughALinkToTheFolder", Root() + "/link/pictures/a.bmp", "pictures/a.bmp"},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paths.Store(c.path), c.stored);
    }
    EXPECT_EQ(CProjectPaths().Store(Root() + "/proj/pictures/a.bmp"), Root() + "/proj/pictures/a.bmp")
        << "an untitled project has no folder";
}

TEST_F(ProjectPathsTest, ResolvesStoredTextsToExistingFiles)
{
    const CProjectPaths paths = CProjectPaths::ForProject(Project());
    const std::string a = Root() + "/proj/pictures/a.bmp";
    struct Case {
        const char* name;
        std::string stored;
        std::optional<std::string> file;
    };
    // A path from elsewhere is matched by its tail: /home/someone/work/proj/pictures/a.bmp fits
    // once the folders up to proj are dropped, leaving pictures/a.bmp under the project folder.
    // /home/someone/a.bmp leaves just a.bmp, which is not directly in proj at this point, and the
    // picture of that name in the pictures folder does not count. A folder is no match either, as
    // "pictures" shows.
    const Case cases[] = {
        {"Relative", "pictures/a.bmp", a},
        {"RelativeMissing", "pictures/none.bmp", std::nullopt},
        {"RelativeFolder", "pictures", std::nullopt},
        {"Absolute", Root() + "/other/b.bmp", Root() + "/other/b.bmp"},
        {"AbsoluteFromAnotherMachine", "/home/someone/work/proj/pictures/a.bmp", a},
        {"AbsoluteOnlyTheNameLeft", "/home/someone/a.bmp", std::nullopt},
        {"DriveFromAnotherSystem", "C:\\Consoles\\proj\\pictures\\a.bmp", a},
        {"ShareFromAnotherSystem", "\\\\server\\proj\\pictures\\a.bmp", a},
        {"DriveNowhere", "D:\\pictures\\none.bmp", std::nullopt},
        {"AbsoluteNowhere", "/home/someone/work/proj/pictures/none.bmp", std::nullopt},
        {"Empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paths.Resolve(c.stored), c.file);
    }
    // Has to come after the loop: with this file in place the AbsoluteOnlyTheNameLeft case above
    // would find it and fail.
    WriteBitmap(m_dir, "proj/a.bmp", 2, 2);
    EXPECT_EQ(paths.Resolve("/home/someone/a.bmp"), Root() + "/proj/a.bmp") << "every leading folder dropped";
    // Expand gives a name even where Resolve gives nullopt: a relative text is joined to the
    // project folder, and an absolute one that is found nowhere comes back unchanged.
    EXPECT_EQ(paths.Expand("pictures/none.bmp"), Root() + "/proj/pictures/none.bmp") << "missing: where it would be";
    EXPECT_EQ(paths.Expand("/gone/none.bmp"), "/gone/none.bmp");
    EXPECT_EQ(paths.Expand("D:\\pictures\\none.bmp"), "D:\\pictures\\none.bmp") << "as the archive of its build names it";
    // The drive path has no leading slash, yet it must not be taken for a name relative to the
    // project folder.
    EXPECT_EQ(paths.Store("D:\\pictures\\none.bmp"), "D:\\pictures\\none.bmp");
}

// A console naming the folder's picture and sound and the picture beside
// it, and a link target, read and written as a project.
class MovedProjectTest : public ProjectPathsTest {
protected:
    // Takes the project folder as an argument so that the same console can be built for the old
    // place and the new one, the second serving as the expected result. The pictures must exist
    // under that folder when it is called, since a background is kept only when it loads.
    std::unique_ptr<CConsole> MakeConsole(const std::string& folder)
    {
        auto console = std::make_unique<CConsole>(m_resolver);
        console->m_settings = ConsoleSettings::NewProject();
        console->m_settings.m_bStartupSound = true;
        console->m_settings.m_strStartupSound = folder + "/sounds/s.wav";
        console->m_settings.SetDefaultBackground(m_resolver, folder + "/pictures/a.bmp");
        CConsoleFrame& frame = build::AppendFrame(*console, m_resolver, "One", 1, "One", 64, 48);
        frame.m_bHasSound = true;
        frame.m_strSound = folder + "/sounds/s.wav";
        frame.Background().SetImage(folder + "/pictures/a.bmp");
        // The image is appended before the link; NamesOf relies on these positions.
        build::Append(frame, std::make_unique<CImageObject>(
                                 m_resolver, build::ImageProps(folder + "/pictures/a.bmp", {1, 2}, Root() + "/other/b.bmp")));
        ObjectProps link = build::LinkProps({0, 0, 10, 10}, kLaunchApplication);
        link.target = "setup/setup.exe";
        link.hasOverSound = true;
        link.overSound = folder + "/sounds/s.wav";
        link.hasClickSound = true;
        // No test creates c.wav, so it shows that the name of a sound that is not there also
        // survives writing and reading.
        link.clickSound = Root() + "/other/c.wav";
        build::Append(frame, std::make_unique<CLinkObject>(link));
        return console;
    }

    // Gathers the names so that one EXPECT_EQ compares them together; GoogleTest finds PrintTo by
    // argument lookup and lists them all when they differ.
    struct Names {
        std::string startup, defaultBg, frameSound, frameBg, image, hilite, target, over, click;
        bool operator==(const Names&) const = default;
        friend void PrintTo(const Names& n, std::ostream* os)
        {
            *os << n.startup << ", " << n.defaultBg << ", " << n.frameSound << ", " << n.frameBg << ", " << n.image
                << ", " << n.hilite << ", " << n.target << ", " << n.over << ", " << n.click;
        }
    };
    // The casts are unchecked: object 0 must be a CImageObject and object 1 a CLinkObject, as
    // MakeConsole appends them.
    static Names NamesOf(const CConsole& console)
    {
        const CConsoleFrame& frame = *console.m_frames[0];
        const auto& image = static_cast<const CImageObject&>(*frame.Objects()[0]);
        const auto& link = static_cast<const CLinkObject&>(*frame.Objects()[1]);
        return {console.m_settings.m_strStartupSound,
                console.m_settings.m_defaultBg.Name(),
                frame.m_strSound,
                frame.Background().GetImageName(),
                image.GetImageName(),
                image.GetHiliteName(),
                link.m_strTarget,
                link.m_strOverSound,
                link.m_strClickSound};
    }
    // Finds the text anywhere in the raw bytes, also inside a longer path. "pictures/a.bmp" would
    // therefore be found in an absolute name too, which is why a test that wants relative names
    // also checks that the folder itself does not occur.
    static bool Holds(const std::vector<std::uint8_t>& bytes, const std::string& text)
    {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }

    // Declared before the resolver, which is initialised from it.
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
};

TEST_F(MovedProjectTest, AProjectMovedWithItsFolderFindsItsFiles)
{
    const std::string folder = Root() + "/proj";
    {
        const auto console = MakeConsole(folder);
        const CProjectPaths paths = CProjectPaths::ForProject(Project());
        CDocumentFormat::Write(Project(), console->m_settings, console->Frames(), CSafeFileWriter::Backup::None,
                               CSafeFileWriter::ReadOnly::Replace, &paths);
    }
    const auto bytes = CTempDir::Read(Project());
    EXPECT_FALSE(Holds(bytes, folder)) << "nothing within the folder is stored absolute";
    EXPECT_TRUE(Holds(bytes, "pictures/a.bmp"));
    EXPECT_TRUE(Holds(bytes, Root() + "/other/b.bmp"));

    // Only proj is renamed. The folder "other" stays, so the absolute name of b.bmp still leads to
    // its file.
    fs::rename(folder, Root() + "/moved");
    const std::string moved = Root() + "/moved";
    const CProjectPaths paths = CProjectPaths::ForProject(moved + "/p.omd");
    const auto read = CDocumentFormat::Read(moved + "/p.omd", m_resolver, &paths);
    // The expected console is built after the rename, because its pictures are loaded from the new
    // folder.
    EXPECT_EQ(NamesOf(*read), NamesOf(*MakeConsole(moved)));
    EXPECT_TRUE(m_resolver.FailedNames().empty());
    EXPECT_FALSE(read->m_bDefaultBackgroundMissing);
    EXPECT_EQ(static_cast<const CLinkObject&>(*read->m_frames[0]->Objects()[1]).m_strTarget, "setup/setup.exe")
        << "link targets are stored as given";

    // Written again there it holds the same bytes.
    EXPECT_EQ(CDocumentFormat::Serialize(read->m_settings, read->Frames(), &paths), bytes);
}

TEST_F(MovedProjectTest, AProjectMovedWithoutItsFolderMissesItsFiles)
{
    const std::string folder = Root() + "/proj";
    {
        const auto console = MakeConsole(folder);
        const CProjectPaths paths = CProjectPaths::ForProject(Project());
        CDocumentFormat::Write(Project(), console->m_settings, console->Frames(), CSafeFileWriter::Backup::None,
                               CSafeFileWriter::ReadOnly::Replace, &paths);
    }
    const std::string alone = Root() + "/other/p.omd";
    // The folder "other" has neither a pictures nor a sounds folder, so the stored
    // "pictures/a.bmp" now points at other/pictures/a.bmp, where nothing is.
    fs::rename(Project(), alone);
    std::vector<std::string> offered;
    // The callback notes the name, leaves its second argument alone and returns false, so the
    // picture stays unfound and the default background is marked missing.
    m_resolver.SetRecovery([&](const std::string& name, std::string&) {
        offered.push_back(name);
        return false;
    });
    const CProjectPaths paths = CProjectPaths::ForProject(alone);
    const auto read = CDocumentFormat::Read(alone, m_resolver, &paths);
    EXPECT_TRUE(read->m_bDefaultBackgroundMissing);
    // Without this the loop below would pass with nothing checked if no name had been offered.
    ASSERT_FALSE(offered.empty());
    for (const std::string& name : offered)
        EXPECT_EQ(name, Root() + "/other/pictures/a.bmp") << "offered under the full name where the project looks for it";
    EXPECT_EQ(NamesOf(*read).frameSound, Root() + "/other/sounds/s.wav");
    EXPECT_EQ(NamesOf(*read).hilite, Root() + "/other/b.bmp");
}

TEST_F(MovedProjectTest, AnOlderProjectsAbsolutePathsAreFoundInTheFolderItWasCopiedWith)
{
    // Written by a designer that stored every path absolute, where the
    // project lay elsewhere (a background is stored only when it loads);
    // that place is gone.
    const std::string elsewhere = Root() + "/machine/consoles/proj";
    fs::create_directories(Root() + "/machine/consoles");
    // fs::copy makes the last folder itself but not the ones above it, hence the
    // create_directories before it.
    fs::copy(Root() + "/proj", elsewhere, fs::copy_options::recursive);
    std::vector<std::uint8_t> bytes;
    {
        const auto old = MakeConsole(elsewhere);
        // Serialized without a CProjectPaths, so the names go into the bytes absolute, as the
        // console holds them.
        bytes = CDocumentFormat::Serialize(old->m_settings, old->Frames());
    }
    m_catalog.RemoveAll();
    fs::remove_all(Root() + "/machine");
    // This catalog and resolver have loaded nothing from the old place, so the names can be found
    // only through the project folder.
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    const std::string project = m_dir.Write("proj/old.omd", bytes);
    const CProjectPaths paths = CProjectPaths::ForProject(project);
    const auto read = CDocumentFormat::Read(project, resolver, &paths);
    // For example, the stored machine/consoles/proj/pictures/a.bmp under the root is gone, and its
    // tail pictures/a.bmp is found in the proj folder beside old.omd.
    EXPECT_EQ(NamesOf(*read), NamesOf(*MakeConsole(Root() + "/proj")));
    EXPECT_TRUE(resolver.FailedNames().empty());
    // Saved now, they are stored relative.
    EXPECT_FALSE(Holds(CDocumentFormat::Serialize(read->m_settings, read->Frames(), &paths), elsewhere));
}

TEST_F(MovedProjectTest, SavingIntoAnotherFolderStoresPathsThatNameTheSameFiles)
{
    const auto console = MakeConsole(Root() + "/proj");
    // With "other" as the project folder the roles swap: the pictures and sounds in proj are now
    // outside and stay absolute, while b.bmp is within and becomes relative.
    const CProjectPaths there = CProjectPaths::ForProject(Root() + "/other/p.omd");
    const std::string saved = Root() + "/other/p.omd";
    CDocumentFormat::Write(saved, console->m_settings, console->Frames(), CSafeFileWriter::Backup::None,
                           CSafeFileWriter::ReadOnly::Replace, &there);
    const auto bytes = CTempDir::Read(saved);
    EXPECT_TRUE(Holds(bytes, Root() + "/proj/pictures/a.bmp")) << "left the folder: absolute";
    EXPECT_FALSE(Holds(bytes, Root() + "/other/b.bmp")) << "now within it";
    const auto read = CDocumentFormat::Read(saved, m_resolver, &there);
    EXPECT_EQ(NamesOf(*read), NamesOf(*console));

    // Without a project's paths (an untitled project's copy, the runtime's
    // data file) names are stored as they are held.
    EXPECT_TRUE(Holds(CDocumentFormat::Serialize(console->m_settings, console->Frames()), Root() + "/other/b.bmp"));
}

TEST_F(MovedProjectTest, ADocumentMadeInPiecesStoresEveryPieceRelative)
{
    auto console = MakeConsole(Root() + "/proj");
    CConsoleFrame& frame = *console->m_frames[0];
    // Every added image names the same picture in the project folder, so a single piece written
    // without the paths would put the absolute folder into the file and fail the last check.
    for (int i = 0; i < 3000; ++i)
        build::Append(frame, std::make_unique<CImageObject>(m_resolver, build::ImageProps(Root() + "/proj/pictures/a.bmp", {i, 0})));
    const CProjectPaths paths = CProjectPaths::ForProject(Project());
    CDocumentFormat::Write(Project(), console->m_settings, console->Frames(), CSafeFileWriter::Backup::None,
                           CSafeFileWriter::ReadOnly::Replace, &paths);
    const auto bytes = CTempDir::Read(Project());
    // Writing to the file and serializing in memory must give the same bytes, however the document
    // is divided on the way.
    EXPECT_EQ(bytes, CDocumentFormat::Serialize(console->m_settings, console->Frames(), &paths));
    EXPECT_FALSE(Holds(bytes, Root() + "/proj"));
}

}  // namespace
