// Build Console (F5) on a real X server, driven from the keyboard as a
// user does: "Data File Location" builds into a new folder of the
// project's build folder, the console built there plays on its own, and a
// second build into the same folder asks before it writes over the first.

#include "tests/e2e/DesignerSession.h"
#include "model/ObjectCodes.h"
#include "tests/e2e/PlayerWindowProbe.h"
#include "platform/desktop/ProcessLauncher.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/support/WaitFor.h"

#include <QImage>
#include <QJsonDocument>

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

// A PNG dragged from another program (XDND) onto the editor becomes an
// image of the frame; saved and built, the console shows it where it was
// dropped, in its own colours.
TEST_F(DesignerBuildTest, APictureDroppedOnTheEditorIsInTheBuiltConsole)
{
    // Left half red, right half blue: console colours, which the import
    // keeps as they are.
    constexpr int kWidth = 40, kHeight = 30;
    constexpr std::uint32_t kLeft = 0xFF0000, kRight = 0x0000FF;
    constexpr POINT kDropAt = {100, 60};
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, 0xFF000000u | (x < kWidth / 2 ? kLeft : kRight));
    const std::string png = m_project.File("logo.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    const fs::path imported = m_project.Dir().Path() / "pictures" / "logo.bmp";

    const std::optional<CXWindows::Rect> editor = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
    ASSERT_TRUE(editor) << "no editor showing the frame";
    const std::string sourceTitle = "Drag Source";
    const fs::path said = m_project.Dir().Path() / "drag";
    std::optional<CProcess> source = CProcessLauncher::StartIn(m_project.Dir().Path().string(),
                                                               {DRAG_SOURCE_PATH, sourceTitle, said.string(), png});
    ASSERT_TRUE(source);
    // Its title is set before it is mapped: a press before then would go
    // to the designer beneath.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto windows = m_x->WithTitle(sourceTitle);
            return !windows.empty() && m_x->IsMapped(windows.front());
        },
        kStartTimeout))
        << "no drag source window; running: " << source->IsRunning();
    const CXWindows::Rect from = m_x->Geometry(m_x->WithTitle(sourceTitle).front());
    ASSERT_NO_FATAL_FAILURE(PressButton(from.x + from.width / 2, from.y + from.height / 2));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(said.string() + ".started"); }, kTimeout)) << "no drag started";
    const int toX = editor->x + kDropAt.x, toY = editor->y + kDropAt.y;
    for (int i = 1; i <= 10; ++i)
        ASSERT_NO_FATAL_FAILURE(MovePointer(from.x + (toX - from.x) * i / 10, from.y + (toY - from.y) * i / 10));
    // Each move makes the source ask the window under the pointer again:
    // a pixel back and forth until it has said yes.
    int wiggle = 0;
    const bool taken = WaitFor(
        [&] {
            if (fs::exists(said.string() + ".accepted"))
                return true;
            MovePointer(toX + (++wiggle % 2), toY);
            return false;
        },
        kTimeout);
    ASSERT_NO_FATAL_FAILURE(MovePointer(toX, toY));
    ASSERT_NO_FATAL_FAILURE(ReleaseButton());
    ASSERT_TRUE(taken) << "the editor did not take the dragged file";
    const bool dropped = WaitFor([&] { return fs::exists(imported); }, kTimeout);
    ::kill(source->Pid(), SIGTERM);
    EXPECT_TRUE(source->WaitFor(kTimeout)) << "the drag source does not end";
    ASSERT_TRUE(dropped) << "nothing imported as " << imported;

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    // A picture beside the project is named relative to it.
    const std::string stored = "pictures/" + imported.filename().string();
    ASSERT_TRUE(WaitForSaved([&](const QJsonObject& d) {
        return QJsonDocument(d).toJson().contains('"' + QByteArray::fromStdString(stored) + '"');
    })) << "the project was not saved with the dropped image as " << stored;
    ASSERT_NO_FATAL_FAILURE(BuildIntoNewFolder(kNewFolder));
    ASSERT_TRUE(WaitForNoWindow(kBuildDialog)) << "the dialog stays";
    ASSERT_NO_FATAL_FAILURE(ExpectBuilt());

    const CScreenShot before(m_xvfb.DisplayName());
    m_player = CProcessLauncher::StartIn(BuiltFolder(), {BuiltFolder() + "Ombrix"});
    ASSERT_TRUE(m_player) << "the built program does not start";
    const CPlayerWindowProbe probe(m_xvfb.DisplayName());
    ASSERT_TRUE(probe.IsOpen());
    // Points inside each half of the picture, on the screen.
    std::optional<POINT> left, right;
    const bool shown = WaitFor(
        [&] {
            const auto windows = probe.OfProcess(m_player->Pid());
            if (windows.empty())
                return false;
            const CPlayerWindowProbe::Rect r = probe.Geometry(windows.front());
            const int x = r.x + (r.width - kFrameWidth) / 2 + kDropAt.x, y = r.y + (r.height - kFrameHeight) / 2 + kDropAt.y;
            left = POINT{x + kWidth / 4, y + kHeight / 2};
            right = POINT{x + kWidth * 3 / 4, y + kHeight / 2};
            const CScreenShot now(m_xvfb.DisplayName());
            return now.Pixel(left->x, left->y) == kLeft && now.Pixel(right->x, right->y) == kRight;
        },
        kStartTimeout);
    ASSERT_TRUE(shown) << "the player does not show the picture where it was dropped; running: " << m_player->IsRunning();
    EXPECT_FALSE(before.Pixel(left->x, left->y) == kLeft && before.Pixel(right->x, right->y) == kRight)
        << "the designer's own image lies under the points looked at";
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
