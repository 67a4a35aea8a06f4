// A project names the files within its folder relative to itself: moved
// with its folder it finds them, moved alone it asks for them.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/ObjectProps.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"

#include <algorithm>
#include <filesystem>

using namespace designer;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary root holding proj/pictures/a.bmp and a started designer. Files
// the designer asks for end up in m_offered, so an empty list after an open means that nothing had
// to be asked for.
class MovedProjectTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        fs::create_directories(m_root.Path() / "proj" / "pictures");
        m_picture = Picture("proj/pictures/a.bmp");
        Start();
        // Answering false gives no replacement, so a missing picture stays unloaded and the open
        // goes on without it.
        App().SetRecovery([this](const std::string& name, std::string&) {
            m_offered.push_back(name);
            return false;
        });
    }

    std::string Picture(const std::string& name) const
    {
        const BmpFixture f = BmpFixture::Indexed8(8, 6, ConsolePaletteEntries(), [](int, int) { return 249; });
        return m_root.Write(name, f.Build());
    }
    const CImageObject& Image() const
    {
        // The cast is unchecked: it holds only while the first object of the first frame is an
        // image, as in the projects these tests build.
        return static_cast<const CImageObject&>(*m_window->Tree().Frames().at(0)->GetFirstObject());
    }
    static bool Holds(const std::string& file, const std::string& text)
    {
        // Searches the raw bytes, so a match may lie anywhere, even inside a longer path:
        // "pictures/a.bmp" is also found within an absolute ".../proj/pictures/a.bmp". To show
        // that a name was stored relative, a test must also check that the absolute one is absent.
        const auto bytes = CTempDir::Read(file);
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }

    // An untitled project with an image of the picture, saved into the
    // project's folder for the first time.
    std::string SaveNew()
    {
        Window().Files().New();
        ObjectProps props;
        props.type = kImageObject;
        props.rect = {4, 4, 0, 0};
        props.imageFile = m_picture;
        Window().Tree().Frames().at(0)->AppendObject(std::make_unique<CImageObject>(App().Resolver(), props));
        const std::string project = m_root.File("proj/p.omd");
        // The answer has to be waiting before DoSave, because an untitled project has no path yet
        // and the save asks for one.
        m_dialogs.AnswerSaveFile(project);
        EXPECT_TRUE(Window().Files().DoSave());
        return project;
    }

    CTempDir m_root;
    std::string m_picture;
    std::vector<std::string> m_offered;
};

TEST_F(MovedProjectTest, AFirstSaveStoresTheFilesWithinTheNewFolderRelative)
{
    const std::string project = SaveNew();
    EXPECT_TRUE(Holds(project, "pictures/a.bmp"));
    EXPECT_FALSE(Holds(project, m_picture));
}

TEST_F(MovedProjectTest, MovedWithItsFolderItFindsItsFiles)
{
    SaveNew();
    // Leaves the saved project before its folder is renamed, so what is checked below comes from
    // reading the moved file.
    Window().Files().New();
    fs::rename(m_root.Path() / "proj", m_root.Path() / "moved");
    ASSERT_TRUE(Window().Files().OpenDocumentFile(m_root.File("moved/p.omd")));
    EXPECT_TRUE(m_offered.empty());
    EXPECT_TRUE(Image().IsImageLoaded());
    EXPECT_EQ(Image().GetImageName(), m_root.File("moved/pictures/a.bmp"));
    // Finding the picture under its new folder does not count as a change to the project.
    EXPECT_EQ(App().ChangeCount(), 0);
}

TEST_F(MovedProjectTest, MovedAloneItAsksForItsFilesWhereItLooksForThem)
{
    SaveNew();
    Window().Files().New();
    // Only the project moves. The picture stays in proj/pictures, so the stored "pictures/a.bmp"
    // now leads to pictures/a.bmp under the root, where there is no file.
    fs::rename(m_root.File("proj/p.omd"), m_root.File("p.omd"));
    ASSERT_TRUE(Window().Files().OpenDocumentFile(m_root.File("p.omd")));
    EXPECT_EQ(m_offered, std::vector<std::string>{m_root.File("pictures/a.bmp")});
    EXPECT_FALSE(Image().IsImageLoaded());
    // Kept as it was stored: saved again, it names the same place, still
    // relative to the project.
    ASSERT_TRUE(Window().Files().DoSave());
    EXPECT_TRUE(Holds(m_root.File("p.omd"), "pictures/a.bmp"));
    EXPECT_FALSE(Holds(m_root.File("p.omd"), m_root.File("pictures/a.bmp")));
}

TEST_F(MovedProjectTest, ARecoveryCopyLooksForItsMissingFilesInItsProjectsFolder)
{
    // A copy autosaved elsewhere names its files absolute; this one names
    // the picture where the project lay before it was moved here.
    const CTempDir copies;
    std::string copy;
    {
        // The copy is built with a catalog, resolver and console of its own, all gone before the
        // designer recovers it; only the file and its path remain.
        CResourceCatalog catalog;
        CLoadingResolver resolver(catalog);
        CConsole console(resolver);
        console.m_settings = ConsoleSettings::NewProject();
        CConsoleFrame& frame = build::AppendFrame(console, resolver, "Frame 1", 1, "A", 100, 80);
        // There is no "before" folder, so the picture cannot load from the name stored here. It
        // has to be found as pictures/a.bmp beside the project.
        frame.AppendObject(std::make_unique<CImageObject>(
            resolver, build::ImageProps(m_root.File("before/proj/pictures/a.bmp"), {4, 4})));
        copy = copies.File("copy.omd");
        CDocumentFormat::Write(copy, console.m_settings, console.Frames());
    }
    // No p.omd is written in this test: the path only tells the recovery which folder the project
    // belongs to.
    const std::string project = m_root.File("proj/p.omd");
    ASSERT_EQ(Window().Files().RecoverDocument(copy, project), CProjectFiles::RecoverResult::Recovered);
    EXPECT_TRUE(m_offered.empty());
    EXPECT_TRUE(Image().IsImageLoaded());
    EXPECT_EQ(Image().GetImageName(), m_picture);
}

}  // namespace
