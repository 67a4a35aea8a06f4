// Build Console (F5) on a real X server, driven from the keyboard as a
// user does: "Data File Location" builds into a new folder of the
// project's build folder, the console built there plays on its own, and a
// second build into the same folder asks before it writes over the first.

#include "DesignerSession.h"
#include "ObjectCodes.h"
#include "PlayerWindowProbe.h"
#include "ProcessLauncher.h"
#include "ScreenShot.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

const std::string kBuildDialog = "Data File Location";
const std::string kNewFolder = "Disc1";
// What a build writes; the program under the name the dialog proposes.
const char* const kBuiltFiles[] = {"Ombrix.dat", "Ombrix.omr", "Ombrix", "autorun.inf"};

// The frame's Quit link, clear of the point where its colour is read.
constexpr RECT kLinkRect = {200, 100, 260, 140};
constexpr POINT kBackgroundPoint = {50, 50};

// A build writes the runtime and its libraries: slower than a keystroke.
constexpr std::chrono::seconds kBuildTimeout{30};

class DesignerBuildTest : public DesignerSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesignerSession::SetUp());
        // The player needs no sound card; it inherits the display from here.
        SetEnv("SDL_AUDIODRIVER", "dummy");
        m_project.AddLink(*m_pFrame, kLinkRect, kQuit);
        // The dialog proposes the project's build folder as the base of the
        // new folder: one of the test's own rather than the designer's.
        m_project.Settings().m_strBuildFolder = m_builds.Path().string() + "/";
        ASSERT_NO_FATAL_FAILURE(StartOnProject());
    }

    void TearDown() override
    {
        if (m_player && m_player->IsRunning()) {
            ::kill(m_player->Pid(), SIGKILL);
            m_player->Wait();
        }
        DesignerSession::TearDown();
    }

    fs::path Built() const { return m_builds.Path() / kNewFolder; }
    std::string BuiltFolder() const { return Built().string() + "/"; }

    CXWindows::Window OpenBuildDialog()
    {
        Press(m_main, "F5");
        const std::optional<CXWindows::Window> dialog = WaitForWindow(kBuildDialog);
        EXPECT_TRUE(dialog) << "F5 opened no \"" << kBuildDialog << "\" within " << kTimeout.count() << " s";
        return dialog.value_or(0);
    }

    // F5, the new folder's name typed into "New Folder:" (where the dialog
    // opens with the focus), Build by Return.
    void BuildIntoNewFolder(const std::string& name)
    {
        const CXWindows::Window dialog = OpenBuildDialog();
        ASSERT_NE(dialog, 0u);
        ASSERT_NO_FATAL_FAILURE(Type(dialog, name));
        ASSERT_NO_FATAL_FAILURE(Press(dialog, "Return"));
    }

    // The files' modification times; missing files are left out.
    std::map<std::string, fs::file_time_type> Stamps() const
    {
        std::map<std::string, fs::file_time_type> stamps;
        for (const char* name : kBuiltFiles) {
            std::error_code error;
            const fs::file_time_type time = fs::last_write_time(Built() / name, error);
            if (!error)
                stamps[name] = time;
        }
        return stamps;
    }

    // Waits until every file of the console is in the built folder and
    // written after since, then for the build to have returned: a save
    // typed after it holds the new folder (a failure's message would keep
    // the save from happening).
    void ExpectBuilt(const std::map<std::string, fs::file_time_type>& since = {})
    {
        const bool written = WaitFor(
            [&] {
                const auto stamps = Stamps();
                if (stamps.size() != std::size(kBuiltFiles))
                    return false;
                for (const auto& [name, time] : since)
                    if (!(stamps.at(name) > time))
                        return false;
                return true;
            },
            kBuildTimeout);
        ASSERT_TRUE(written) << "the build did not write all of its files into " << Built() << " within "
                             << kBuildTimeout.count() << " s (" << Stamps().size() << " there)";
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
        ASSERT_TRUE(WaitForSaved([&](const QJsonObject& d) {
            return d["settings"]["buildFolder"].toString().toStdString() == BuiltFolder() &&
                   d["settings"]["dataFilePath"].toString().toStdString() == BuiltFolder() + "Ombrix.dat";
        })) << "the project was not saved with the build's folder; a message is up: "
            << !m_x->WithTitle(kCaption).empty();
    }

    CTempDir m_builds;
    std::optional<CProcess> m_player;
};

// The console built into "Disc1" runs from there as the end user starts
// it: its frame in the project's colour, its Quit link ending it.
TEST_F(DesignerBuildTest, BuildsIntoANewFolderAConsoleThatPlaysAndQuits)
{
    ASSERT_FALSE(fs::exists(Built()));
    ASSERT_NO_FATAL_FAILURE(BuildIntoNewFolder(kNewFolder));
    // The folder was new: nothing to ask.
    ASSERT_TRUE(WaitForNoWindow(kBuildDialog)) << "the dialog stays";
    EXPECT_TRUE(m_x->WithTitle(kCaption).empty()) << "a message came up";
    ASSERT_NO_FATAL_FAILURE(ExpectBuilt());
    EXPECT_TRUE(fs::exists(Built() / "autorun.sh"));

    // The designer shows the frame too: the player's colour counts only
    // where the screen had another before.
    const CScreenShot before(m_xvfb.DisplayName());
    m_player = CProcessLauncher::StartIn(BuiltFolder(), {BuiltFolder() + "Ombrix"});
    ASSERT_TRUE(m_player) << "the built program does not start";
    const CPlayerWindowProbe probe(m_xvfb.DisplayName());
    ASSERT_TRUE(probe.IsOpen());
    // The frame's top left corner on the screen, inside the window's edge.
    std::optional<POINT> origin;
    const bool painted = WaitFor(
        [&] {
            const auto windows = probe.OfProcess(m_player->Pid());
            if (windows.empty())
                return false;
            const CPlayerWindowProbe::Rect r = probe.Geometry(windows.front());
            origin = POINT{r.x + (r.width - kFrameWidth) / 2, r.y + (r.height - kFrameHeight) / 2};
            return CScreenShot(m_xvfb.DisplayName())
                       .Pixel(origin->x + kBackgroundPoint.x, origin->y + kBackgroundPoint.y) == kFrameColour;
        },
        kStartTimeout);
    ASSERT_TRUE(painted) << "no window of the player showing the frame's colour; running: " << m_player->IsRunning();
    ASSERT_NE(before.Pixel(origin->x + kBackgroundPoint.x, origin->y + kBackgroundPoint.y), kFrameColour)
        << "the designer's frame lies under the point looked at";

    ASSERT_NO_FATAL_FAILURE(Click(origin->x + (kLinkRect.left + kLinkRect.right) / 2,
                                  origin->y + (kLinkRect.top + kLinkRect.bottom) / 2));
    ASSERT_TRUE(m_player->WaitFor(kTimeout)) << "Quit did not end the player";
    EXPECT_EQ(m_player->ExitCode(), 0);
}

// The second build proposes the folder of the first; Return there asks
// whether to write over it, and Yes writes every file again.
TEST_F(DesignerBuildTest, BuildingAgainIntoTheSameFolderAsksAndYesWritesOverIt)
{
    ASSERT_NO_FATAL_FAILURE(BuildIntoNewFolder(kNewFolder));
    ASSERT_NO_FATAL_FAILURE(ExpectBuilt());
    const auto first = Stamps();

    const CXWindows::Window dialog = OpenBuildDialog();
    ASSERT_NE(dialog, 0u);
    ASSERT_NO_FATAL_FAILURE(Press(dialog, "Return"));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "no overwrite question for the existing " << Built();
    EXPECT_EQ(Stamps(), first) << "written before the answer";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Return"));
    ASSERT_TRUE(WaitForNoBox());
    ASSERT_TRUE(WaitForNoWindow(kBuildDialog)) << "Yes left the dialog open";
    ASSERT_NO_FATAL_FAILURE(ExpectBuilt(first));
}

}  // namespace
