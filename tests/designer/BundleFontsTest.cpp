// The fonts a console carries: the faces its texts use, the files this
// machine's fontconfig gives for them, and what a build writes of them.

#include "tests/designer/ProjectFixture.h"
#include "tests/support/TempDir.h"

#include "designer/builder/BundleCache.h"
#include "designer/builder/ConsoleFonts.h"
#include "designer/builder/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace designer;

namespace {

namespace fs = std::filesystem;

LOGFONT Font(const char* face, std::int32_t weight = 400, bool italic = false)
{
    // All fields start at zero, and the copy of the face below leaves out the last byte, so even a
    // face that is too long stays terminated.
    LOGFONT font{};
    font.lfHeight = -16;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

// The file and family fc-match gives for a pattern: the machine's own
// answer, asked apart from the code under test.
std::pair<std::string, std::string> FcMatch(const std::string& pattern)
{
    // The backslash is doubled so that fc-match itself receives \n and turns it into a line break.
    // family[0] asks for the first name alone of a font that has several.
    const std::string out = ProgramRun::Of({"fc-match", "-f", "%{file}\\n%{family[0]}", pattern}).out;
    // Split at the first line break. With no output find gives npos, npos + 1 wraps to 0, and both
    // parts are empty.
    return {out.substr(0, out.find('\n')), out.substr(out.find('\n') + 1)};
}

TEST(ConsoleFontsUsedTest, AreTheTextsFontsOrTheDefaultFontEachOnce)
{
    CProjectFixture project;
    // The default font has a face that no text below names, so its appearance in the result can
    // only come from a text falling back on it.
    project.Settings().m_defaultFont = Font("DejaVu Serif");
    CConsoleFrame& one = project.AddFrame("Frame 1", 1, "One");
    CConsoleFrame& two = project.AddFrame("Frame 2", 2, "Two");
    const std::vector<CConsoleFrame*> frames{&one, &two};
    // The default font counts only once a text uses it, so frames alone ask for nothing.
    EXPECT_EQ(CConsoleFonts::Used(project.Settings(), frames), std::vector<FontRequest>{})
        << "a console without texts needs no fonts";

    const auto text = [](CConsoleFrame& frame, const LOGFONT& font) {
        frame.AppendObject(std::make_unique<CTextObject>("text", POINT{0, 0}, font, 0, 0));
    };
    text(one, Font("Arial"));
    text(two, Font("Arial"));
    text(two, Font("Arial", 700));
    text(two, Font("DejaVu Sans", 0, true));  // 0: no weight asked for
    text(two, Font(""));                      // the machine's default font
    two.AppendObject(std::make_unique<CTextObject>());  // no font: the default one
    // Six texts come down to four requests: the two plain Arial ones are one, the weight 0 is
    // taken as 400, and the empty face and the text without a font both become the default font.
    // The vectors are compared in order, so the order of the requests is checked as well.
    const std::vector<FontRequest> expected{
        {"Arial", 400, false}, {"Arial", 700, false}, {"DejaVu Sans", 400, true}, {"DejaVu Serif", 400, false}};
    EXPECT_EQ(CConsoleFonts::Used(project.Settings(), frames), expected);
}

TEST(ConsoleFontsTest, CarriesTheFilesFontconfigMatchesHereEachOnce)
{
    // The third request repeats the first, so two fonts are expected from three requests.
    const CConsoleFonts fonts = CConsoleFonts::For({{"Arial", 400, false}, {"Arial", 700, false}, {"Arial", 400, false}});
    const auto regular = FcMatch("Arial:weight=80");  // fontconfig's weight scale: 80 is normal
    const auto bold = FcMatch("Arial:weight=200");
    // If both weights led to the same file, the count of two and the check for different sources
    // below could not hold, so the test stops with the cause.
    ASSERT_NE(regular.first, bold.first) << "this machine has no bold Arial or stand-in";
    ASSERT_EQ(fonts.Fonts().size(), 2u);
    for (const BundledFont& font : fonts.Fonts()) {
        EXPECT_EQ(font.face, "Arial");
        EXPECT_TRUE(font.source == regular.first || font.source == bold.first) << font.source;
        EXPECT_EQ(font.family, regular.second);
        // The file keeps its own name, without the folder it came from.
        EXPECT_EQ(font.target, fs::path(font.source).filename().string());
        EXPECT_FALSE(font.package.empty()) << font.source;
        EXPECT_FALSE(font.version.empty()) << font.source;
    }
    EXPECT_NE(fonts.Fonts()[0].source, fonts.Fonts()[1].source);
}

TEST(ConsoleFontsTest, KnownPackagesAreTakenFromTheCacheOnlyWhileTheFileIsUnchanged)
{
    CTempDir cache;
    const std::string file = FcMatch("Arial").first;
    // A line is the file's identity, the package and the version, parted by tabs. The package name
    // is made up, so finding it in the result shows it was read from here. The stream is a
    // temporary that closes at the end of the statement, before For reads the file.
    std::ofstream(cache.File("font-packages.tsv")) << CBundleCache::FileIdentity(file) << "\tkept-package\t9\n";
    const CConsoleFonts kept = CConsoleFonts::For({{"Arial", 400, false}}, cache.Path().string());
    ASSERT_EQ(kept.Fonts().size(), 1u);
    EXPECT_EQ(kept.Fonts()[0].package, "kept-package");

    // The same path as it was at another time: dpkg is asked, and the
    // answer kept.
    std::ofstream(cache.File("font-packages.tsv")) << file << "\t1\t1\tkept-package\t9\n";
    // The cache now holds the right path, but with 1 and 1 in the fields after it, so the path
    // alone must not be enough for a match.
    const CConsoleFonts asked = CConsoleFonts::For({{"Arial", 400, false}}, cache.Path().string());
    ASSERT_EQ(asked.Fonts().size(), 1u);
    EXPECT_NE(asked.Fonts()[0].package, "kept-package");
    EXPECT_FALSE(asked.Fonts()[0].package.empty());
    // The new line has to carry the file's present identity, or the next build would ask again.
    // The tab after the package keeps a longer name from matching.
    EXPECT_NE(CTempDir::ReadText(cache.File("font-packages.tsv"))
                  .find(CBundleCache::FileIdentity(file) + '\t' + asked.Fonts()[0].package + '\t'),
              std::string::npos);
}

// omtool build of a project with texts, with the real runtime.
class BuiltFontsTest : public ::testing::Test {
protected:
    ProgramRun Build()
    {
        // The folder stays the same for a whole test, so a second call is a rebuild over the first
        // console.
        return ProgramRun::Of({OMTOOL_PATH, "build", m_project.Write(), "--into", Folder(), "--program", "Start",
                               "--runtime", OMDEV_RUNTIME_PATH});
    }
    std::string Folder() const { return m_out.File("Disc1"); }
    fs::path Lib() const { return fs::path(Folder()) / "lib"; }

    CProjectFixture m_project;
    CTempDir m_out;
};

TEST_F(BuiltFontsTest, AConsoleWithTextsCarriesAndListsTheirFontWithItsLicence)
{
    CConsoleFrame& frame = m_project.AddFrame("Frame 1", 1, "Welcome");
    m_project.AddText(frame, {10, 10}, "Hello");
    ASSERT_EQ(Build().status, 0);
    // Weight 80 and slant 0 ask for the normal upright face, the one expected for the text added
    // above.
    const auto [source, family] = FcMatch("Arial:weight=80:slant=0");
    const std::string name = fs::path(source).filename().string();
    EXPECT_EQ(CTempDir::Read((Lib() / "fonts" / name).string()), CTempDir::Read(source));
    EXPECT_EQ(CTempDir::ReadText(Lib() / "fonts/FONTS.txt"), "# face\tfamily\tfile\nArial\t" + family + '\t' + name + '\n');
    const std::string list = CTempDir::ReadText(Lib() / "LIBRARIES.txt");
    const std::string package = ProgramRun::Of({"dpkg-query", "-S", source}).out;
    // dpkg-query puts the package before the first colon, with or without an architecture after
    // it, so cutting there gives the bare name.
    const std::string owner = package.substr(0, package.find(':'));
    // An empty owner would let the search in the list succeed on the file name alone, so a font
    // that belongs to no package stops the test.
    ASSERT_FALSE(owner.empty());
    EXPECT_NE(list.find("fonts/" + name + '\t' + owner), std::string::npos) << list;
    EXPECT_NE(list.find("libQt6Core.so.6\t"), std::string::npos) << "the libraries are still listed";
    // The licence file is named after the package, not after the font.
    EXPECT_TRUE(fs::is_regular_file(Lib() / "licences" / (owner + ".copyright")));
}

TEST_F(BuiltFontsTest, ARebuildWithoutTextsLeavesNoFontBehind)
{
    CConsoleFrame& frame = m_project.AddFrame("Frame 1", 1, "Welcome");
    m_project.AddText(frame, {10, 10}, "Hello");
    ASSERT_EQ(Build().status, 0);
    // The first build must have made the folder, or its absence at the end would say nothing about
    // the rebuild.
    ASSERT_TRUE(fs::exists(Lib() / "fonts"));
    // The text is the frame's one object. The frame stays, so the second build is of a valid
    // console that needs no font.
    frame.RemoveObject(frame.GetFirstObject());
    ASSERT_EQ(Build().status, 0);
    EXPECT_FALSE(fs::exists(Lib() / "fonts"));
    // The list is written anew as well, so no line for the removed font may remain.
    EXPECT_EQ(CTempDir::ReadText(Lib() / "LIBRARIES.txt").find("fonts/"), std::string::npos);
}

}  // namespace
