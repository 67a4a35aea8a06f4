// omtool build --iso: the disc image of a built console, read back with
// xorriso's own listing.

#include "tests/support/FailurePrinter.h"
#include "tests/designer/ProjectFixture.h"
#include "tests/support/TempDir.h"

#include "designer/builder/DiscImage.h"
#include "designer/builder/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// Every file and folder of image with its permission string ("-rwxr-xr-x"),
// by its path in the image ("/lib/README.txt").
std::map<std::string, std::string> ImageListing(const std::string& image)
{
    std::map<std::string, std::string> listing;
    // The lsdl action prints one line in the style of ls -dl for each file found: permissions
    // first, the path in single quotes last. The listing reads just those two fields.
    std::istringstream lines(ProgramRun::Of({"xorriso", "-indev", image, "-find", "/", "-exec", "lsdl"}).out);
    for (std::string line; std::getline(lines, line);) {
        // A path begins at the quote before its first slash. The search comes before line.back(),
        // so an empty line is skipped without asking for its last character; other output of
        // xorriso lacks the quoted path and is skipped too.
        const std::size_t open = line.find(" '/");
        if (open == std::string::npos || line.back() != '\'')
            continue;
        // open is the space before the quote, so the path starts at open + 2, and the length
        // leaves out the closing quote. For a line ending in " '/a'" with open = 0 and size = 5,
        // substr(2, 2) gives "/a". The first ten characters are the type and the nine permission
        // letters.
        listing[line.substr(open + 2, line.size() - open - 3)] = line.substr(0, 10);
    }
    return listing;
}

std::string VolumeId(const std::string& image)
{
    std::istringstream lines(ProgramRun::Of({"xorriso", "-indev", image, "-pvd_info"}).out);
    // The label is what follows the first ": " of the line that starts with "Volume Id". Without
    // such a line the result is empty, so a failed run shows up as a wrong label in the
    // comparison.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Volume Id", 0) == 0)
            return line.substr(line.find(": ") + 2);
    return {};
}

class BundleDiscImageTest : public ::testing::Test {
protected:
    // One frame with one picture is enough for a console that builds. The title is set because the
    // image's label is taken from it.
    void SetUp() override
    {
        CConsoleFrame& frame = m_project.AddFrame("Frame 1", 1, "Welcome");
        m_project.AddImage(frame, {10, 20}, m_project.Bitmap("picture.bmp", 16, 8, 40));
        m_project.Settings().m_strDefaultTitle = "Summer Disc 2026";
    }

    ProgramRun Build(const std::string& image)
    {
        // The project is written anew for each build, so settings a test changes between two
        // builds reach the second one.
        return ProgramRun::Of({OMTOOL_PATH, "build", m_project.Write(), "--into", Folder(), "--program", "Start",
                               "--runtime", OMDEV_RUNTIME_PATH, "--iso", image});
    }
    std::string Folder() const { return m_out.File("Disc1"); }

    CProjectFixture m_project;
    CTempDir m_out;
};

TEST_F(BundleDiscImageTest, HoldsEveryFileOfTheConsoleWithItsPermissionsAndTheTitleAsLabel)
{
    const std::string image = m_out.File("console.iso");
    ASSERT_EQ(Build(image).status, 0);
    // The recursive iterator gives what is inside the folder but not the folder itself, so the
    // root is entered by hand.
    std::map<std::string, std::string> expected{{"/", "drwxr-xr-x"}};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder())) {
        const fs::perms p = fs::status(entry.path()).permissions();
        std::string mode = entry.is_directory() ? "d" : "-";
        // The bits stand in the order ls prints them, so appending a letter or a dash for each
        // builds the string from left to right: 0755 on a file gives "-rwxr-xr-x".
        for (const auto& [bit, c] : {std::pair{fs::perms::owner_read, 'r'}, {fs::perms::owner_write, 'w'},
                                     {fs::perms::owner_exec, 'x'}, {fs::perms::group_read, 'r'},
                                     {fs::perms::group_write, 'w'}, {fs::perms::group_exec, 'x'},
                                     {fs::perms::others_read, 'r'}, {fs::perms::others_write, 'w'},
                                     {fs::perms::others_exec, 'x'}})
            mode += (p & bit) != fs::perms::none ? c : '-';
        // The path relative to the folder gets a leading slash to become the path in the image:
        // "lib/README.txt" is looked for as "/lib/README.txt".
        expected["/" + fs::relative(entry.path(), Folder()).string()] = mode;
    }
    const std::map<std::string, std::string> listing = ImageListing(image);
    // Comparing the whole maps finds a missing entry, an extra one and a wrong permission alike.
    EXPECT_EQ(listing, expected);
    // at() below throws for a missing key, so the test stops here first with a plain failure.
    ASSERT_TRUE(listing.count("/Start"));
    EXPECT_EQ(listing.at("/Start"), "-rwxr-xr-x");
    EXPECT_TRUE(listing.count("/lib/plugins/platforms/libqxcb.so"));
    EXPECT_EQ(VolumeId(image), "Summer Disc 2026");
    // No partly written image may stay beside the finished one.
    EXPECT_FALSE(fs::exists(image + ".part"));
}

TEST_F(BundleDiscImageTest, ARebuildReplacesTheImageInsteadOfAddingASessionToIt)
{
    const std::string image = m_out.File("console.iso");
    fs::create_directories(Folder());
    // A file put into the folder before the build goes into the first image along with the
    // console, which gives the second build something to lose.
    std::ofstream(Folder() + "/left-over.txt") << "x";
    ASSERT_EQ(Build(image).status, 0);
    // Without this check the absence tested after the second build would prove nothing.
    ASSERT_TRUE(ImageListing(image).count("/left-over.txt"));
    fs::remove(Folder() + "/left-over.txt");
    m_project.Settings().m_strDefaultTitle = "Second";
    ASSERT_EQ(Build(image).status, 0);
    // An image that was merely added to would still list the file of the first session.
    EXPECT_FALSE(ImageListing(image).count("/left-over.txt"));
    EXPECT_EQ(VolumeId(image), "Second");
}

TEST_F(BundleDiscImageTest, AnImageInsideTheConsoleFolderIsRefused)
{
    // The image would become part of the folder it is made from, so the build has to end with
    // status 1 and leave no file at that path.
    const ProgramRun run = Build(Folder() + "/console.iso");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(Folder() + "/console.iso"));
}

// The shell and omtool are told of an image that is not written with a
// failure naming it, whatever part of the build refused it.
TEST(DiscImageFailureTest, NamesTheImageAndWhatWentWrong)
{
    const CTempDir dir;
    const std::string folder = dir.File("Disc1");
    fs::create_directories(folder);
    std::ofstream(folder + "/readme.txt") << "x";
    struct Case {
        std::string image, reason;
    };
    const std::string inside = folder + "/console.iso";
    // The parent folders are not created, so here it is xorriso that fails, while the other case
    // is refused for where the image lies.
    const std::string nowhere = dir.File("no/such/folder/console.iso");
    const Case cases[] = {
        {inside, "the disc image " + inside + " cannot be inside the folder it is made of"},
        {nowhere, "xorriso could not write the disc image " + nowhere},
    };
    for (const Case& c : cases) {
        try {
            CDiscImage::Write(folder, c.image, "Label");
            // Getting past Write means it did not throw. ADD_FAILURE records that without leaving
            // the test, so the checks below and the next case still run.
            ADD_FAILURE() << "written: " << c.image;
        } catch (const CFailureError& e) {
            // The failure is compared as a whole: its kind, the image's path and the exact reason.
            EXPECT_EQ(e.GetFailure(), (Failure{failure::DiscImageNotWritten{c.image, c.reason}}));
        }
        EXPECT_FALSE(fs::exists(c.image));
        EXPECT_FALSE(fs::exists(c.image + ".part"));
    }
}

TEST(DiscImageLabelTest, IsCutToTheLongestLabelAtACharactersBoundary)
{
    struct Case {
        std::string title, label;
    };
    // A label holds at most 32 bytes. In the third case 31 letters and a two-byte character make
    // 33, so the whole character goes and 31 bytes stay; in the fourth, 30 + 2 = 32 just fits and
    // only the "b" is cut.
    const Case cases[] = {
        {"Summer Disc", "Summer Disc"},
        {std::string(40, 'a'), std::string(32, 'a')},
        // "é" is two bytes, its second would be the 33rd.
        {std::string(31, 'a') + "\xC3\xA9" + "b", std::string(31, 'a')},
        {std::string(30, 'a') + "\xC3\xA9" + "b", std::string(30, 'a') + "\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDiscImage::Label(c.title), c.label) << c.title;
}

}  // namespace
