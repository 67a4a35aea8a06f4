/*
 * Plays the user of a designer running as its own process on the test's X server: keys and pointer
 * moves go in through xdotool, and results come back from window titles, screen pixels and the
 * saved project file. SetUp prepares the environment and a one-frame project in memory, which a
 * test may add to until StartOnProject writes it. Start launches the program and sets m_main, the
 * window most later input is aimed at. Since the program runs on its own time, the waiting methods
 * poll until a condition holds or a time limit passes.
 */
#include "tests/e2e/DesignerSession.h"

#include "tests/tools/OmtoolRun.h"
#include "platform/desktop/ProcessLauncher.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/support/WaitFor.h"

#include <csignal>
#include <filesystem>

void DesignerSession::SetUp()
{
    SetEnv("DISPLAY", m_xvfb.DisplayName());
    SetEnv("QT_QPA_PLATFORM", "xcb");
    SetEnv("XDG_CONFIG_HOME", ConfigHome());
    SetEnv("XDG_CACHE_HOME", m_home.File("cache"));
    SetEnv("XDG_DATA_HOME", DataHome());
    const std::string runtime = m_home.File("runtime");
    std::filesystem::create_directory(runtime);
    // The XDG rules want the runtime folder open to its owner alone; create_directory leaves the
    // mode to the umask.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    SetEnv("XDG_RUNTIME_DIR", runtime);
    m_x = std::make_unique<CXWindows>(m_xvfb.DisplayName());
    ASSERT_TRUE(m_x->IsOpen());

    m_pFrame = &m_project.AddFrame("Frame 1", 2, "Opened", kFrameWidth, kFrameHeight);
    m_pFrame->Background().SetColor(RGB(0x66, 0xCC, 0x99));
    m_pFrame->Background().m_bUseDefault = false;
    m_project.Settings().m_strDefaultTitle = "Fresh";
}

void DesignerSession::TearDown()
{
    // SIGKILL gives the designer no chance to ask about unsaved changes, and the wait sees it gone
    // before the fixture's members are destroyed.
    if (m_designer && m_designer->IsRunning()) {
        ::kill(m_designer->Pid(), SIGKILL);
        m_designer->Wait();
    }
}

void DesignerSession::Start(const std::string& file, const std::string& titleName)
{
    std::vector<std::string> command{OMDEV_PATH};
    if (!file.empty())
        command.push_back(file);
    m_designer = CProcessLauncher::StartIn(m_project.Dir().Path().string(), command);
    ASSERT_TRUE(m_designer.has_value());
    const std::string title = MainTitle(titleName);
    // An early exit ends the wait too, so a failed start is reported at once with its exit status
    // by the next check instead of using up kStartTimeout.
    ASSERT_TRUE(WaitFor([&] { return !m_x->WithTitle(title).empty() || !m_designer->IsRunning(); }, kStartTimeout))
        << "no window titled " << title;
    ASSERT_TRUE(m_designer->IsRunning()) << "ended with status " << m_designer->ExitCode();
    m_main = m_x->WithTitle(title).front();
}

void DesignerSession::StartOnProject()
{
    m_file = m_project.Write();
    Start(m_file, m_file);
}

void DesignerSession::Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start("xdotool", args);
    ASSERT_TRUE(xdotool.waitForFinished(int(std::chrono::milliseconds(kTimeout).count()))) << "xdotool hangs";
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

void DesignerSession::Press(CXWindows::Window window, const std::string& keys)
{
    // The key goes to whichever window has the focus, and X grants focus some time after the
    // request, so sending must wait until it has arrived.
    m_x->Focus(window);
    ASSERT_TRUE(WaitFor([&] { return m_x->Focused() == window; }, kTimeout)) << "cannot focus " << window;
    // Skipping empty parts allows doubled spaces: "Down  Return" gives the two keys Down and
    // Return.
    Xdotool(QStringList{"key"} + QString::fromStdString(keys).split(' ', Qt::SkipEmptyParts));
}

void DesignerSession::Type(CXWindows::Window window, const std::string& words)
{
    m_x->Focus(window);
    ASSERT_TRUE(WaitFor([&] { return m_x->Focused() == window; }, kTimeout)) << "cannot focus " << window;
    Xdotool({"type", QString::fromStdString(words)});
}

void DesignerSession::Click(int x, int y)
{
    Xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

void DesignerSession::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    QStringList args = {"mousemove", QString::number(fromX), QString::number(fromY), "mousedown", "1"};
    // Multiplying before dividing spreads the rounding and makes the last step land exactly on the
    // target: 20 to 120 in 4 steps gives 45, 70, 95, 120.
    for (int i = 1; i <= steps; ++i)
        args << "mousemove" << QString::number(fromX + (toX - fromX) * i / steps)
             << QString::number(fromY + (toY - fromY) * i / steps);
    args << "mouseup" << "1";
    Xdotool(args);
}

void DesignerSession::PressButton(int x, int y)
{
    Xdotool({"mousemove", QString::number(x), QString::number(y), "mousedown", "1"});
}

void DesignerSession::MovePointer(int x, int y)
{
    Xdotool({"mousemove", QString::number(x), QString::number(y)});
}

void DesignerSession::ReleaseButton()
{
    Xdotool({"mouseup", "1"});
}

bool DesignerSession::DragAndDrop(int fromX, int fromY, int toX, int toY, int steps,
                                  const std::function<bool()>& ready)
{
    QStringList args = {"mousemove", QString::number(fromX), QString::number(fromY), "mousedown", "1"};
    for (int i = 1; i <= steps; ++i)
        args << "mousemove" << QString::number(fromX + (toX - fromX) * i / steps)
             << QString::number(fromY + (toY - fromY) * i / steps);
    // The button stays down after this run, so that ready can look at the screen in the middle of
    // the drag.
    Xdotool(args);
    // Qt takes up a drag at a move and follows it at the moves after; a
    // program that read the moves as one may be waiting for another.
    int nudge = 0;
    const bool underWay = WaitFor(
        [&] {
            if (ready())
                return true;
            // A move to the pointer's present place would bring no motion event, so the nudges
            // alternate between toY + 1 and toY.
            Xdotool({"mousemove", QString::number(toX), QString::number(toY + (++nudge % 2))});
            return false;
        },
        kTimeout);
    // Runs after a timeout as well, so the button is not left pressed; the drop is at the exact
    // target whichever nudge came last.
    Xdotool({"mousemove", QString::number(toX), QString::number(toY), "mouseup", "1"});
    return underWay;
}

bool DesignerSession::WaitForTitle(const std::string& title) const
{
    return WaitFor([&] { return Title() == title; }, kTimeout);
}

std::optional<CXWindows::Window> DesignerSession::WaitForWindow(const std::string& title) const
{
    std::vector<CXWindows::Window> windows;
    // The lambda keeps the list of its last poll, so front() comes from the same list that ended
    // the wait.
    if (!WaitFor([&] { return !(windows = m_x->WithTitle(title)).empty(); }, kTimeout))
        return std::nullopt;
    return windows.front();
}

bool DesignerSession::WaitForNoWindow(const std::string& title) const
{
    return WaitFor([&] { return m_x->WithTitle(title).empty(); }, kTimeout);
}

std::optional<CXWindows::Rect> DesignerSession::FindBlock(std::uint32_t rgb, int width, int height) const
{
    const CScreenShot shot(m_xvfb.DisplayName());
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            if (shot.Pixel(x, y) != rgb)
                continue;
            const int run = 1 + shot.Run(x, y, 1, 0, rgb);
            // The block's top row: nothing of its colour above it, its left
            // column height pixels down. Objects inside may break the other
            // rows and columns.
            if (run == width && shot.Run(x, y, 0, -1, rgb) == 0 && shot.Run(x, y, 0, 1, rgb) + 1 == height)
                return CXWindows::Rect{x, y, width, height};
            // Skips the rest of the run; the tail of a longer run could otherwise pass for a
            // block. With 200 sought and a run of 300, the pixel 100 further on would start a run
            // of just 200.
            x += run - 1;
        }
    }
    return std::nullopt;
}

std::optional<CXWindows::Rect> DesignerSession::WaitForBlock(std::uint32_t rgb, int width, int height) const
{
    std::optional<CXWindows::Rect> found;
    // The result can be ignored: after a timeout found holds the last failed search, which is
    // empty.
    WaitFor([&] { return (found = FindBlock(rgb, width, height)).has_value(); }, kTimeout);
    return found;
}

QJsonObject DesignerSession::SavedDocument() const
{
    // Reads m_file, whatever path the designer was started with; a test that opens the project
    // through a link sets m_file to the real file.
    const ToolRun run = Omtool({"dump-doc", QString::fromStdString(m_file)});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return run.json;
}

bool DesignerSession::WaitForSaved(const std::function<bool(const QJsonObject&)>& condition) const
{
    // Each poll runs omtool afresh, and a poll that cannot read the file fails the test even if a
    // later one succeeds.
    return WaitFor([&] { return condition(SavedDocument()); }, kTimeout);
}
