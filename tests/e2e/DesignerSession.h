#pragma once

#include "tests/designer/ProjectFixture.h"
#include "platform/desktop/Process.h"
#include "tests/support/ScopedEnv.h"
#include "tests/e2e/XWindows.h"
#include "tests/support/XvfbServer.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The real designer on a real X server for one test: its own Xvfb (no
// window manager), OMDev on a project written from code with a settings
// folder of its own, driven with xdotool; what it shows is read back from
// its windows' titles and the screen, what it saves with omtool.
class DesignerSession : public ::testing::Test {
protected:
    // Qt's first start on a busy machine is slow; everything after is quick.
    static constexpr std::chrono::seconds kStartTimeout{20};
    static constexpr std::chrono::seconds kTimeout{10};
    static inline const std::string kCaption = "Ombrix Developer";
    // The project's frame: 300x200 in a console colour, unlike anything
    // else on the designer's screen; new frames are 400x400 white.
    static constexpr std::uint32_t kFrameColour = 0x66CC99;
    static constexpr int kFrameWidth = 300;
    static constexpr int kFrameHeight = 200;

    void SetUp() override;
    void TearDown() override;

    static std::string MainTitle(const std::string& name) { return kCaption + " - " + name; }
    std::string ConfigHome() const { return m_home.File("config"); }
    // Where the designer keeps its recovery copies and the sample project,
    // below its own folder.
    std::string DataHome() const { return m_home.File("data"); }

    // Starts the designer with file on its command line (nothing there when
    // empty) and waits for its main window, titled MainTitle(titleName).
    void Start(const std::string& file, const std::string& titleName);
    // Writes the project and opens it.
    void StartOnProject();
    // Sets an environment variable for the programs the test starts, until
    // the test ends.
    void SetEnv(const std::string& name, const std::string& value)
    {
        m_env.push_back(std::make_unique<CScopedEnv>(name, value));
    }

    // Keys (xdotool's names, one after another: "ctrl+f", "Right Down")
    // and words typed into window as the keyboard does (XTEST), focused
    // first: without a window manager nobody else gives a window the
    // keyboard. (xdotool's --window sends synthetic
    // events instead, which fail on the designer's message boxes.)
    void Press(CXWindows::Window window, const std::string& keys);
    void Type(CXWindows::Window window, const std::string& words);
    // The mouse, at screen points: a left click, and a left-button drag
    // through steps even moves, as a hand does.
    void Click(int x, int y);
    void Drag(int fromX, int fromY, int toX, int toY, int steps);
    // A drag in parts, for one whose source and target answer
    // asynchronously (XDND): the left button pressed at a point, the
    // pointer moved with it held, the button let go where it is.
    void PressButton(int x, int y);
    void MovePointer(int x, int y);
    void ReleaseButton();
    // A drag and drop of Qt's: pressed at from and moved to to in steps,
    // let go once ready() tells the drag is under way there (a drop made
    // before the program took up the drag is lost); false when it never did.
    bool DragAndDrop(int fromX, int fromY, int toX, int toY, int steps, const std::function<bool()>& ready);

    std::string Title() const { return m_x->Title(m_main); }
    bool WaitForTitle(const std::string& title) const;
    // Waits for a top-level window titled title.
    std::optional<CXWindows::Window> WaitForWindow(const std::string& title) const;
    // The designer's message box: the one window captioned with the
    // program's name alone.
    std::optional<CXWindows::Window> WaitForBox() const { return WaitForWindow(kCaption); }
    // Waits until no top-level window is titled title.
    bool WaitForNoWindow(const std::string& title) const;
    bool WaitForNoBox() const { return WaitForNoWindow(kCaption); }

    // A solid width x height rectangle of colour rgb on the screen now (a
    // frame editor's client area), found by its top row and left column:
    // its place, when there is one.
    std::optional<CXWindows::Rect> FindBlock(std::uint32_t rgb, int width, int height) const;
    std::optional<CXWindows::Rect> WaitForBlock(std::uint32_t rgb, int width, int height) const;

    // The project file as omtool prints it.
    QJsonObject SavedDocument() const;
    // Waits for the project file to satisfy condition: the title loses its
    // "*" before the file is written, so it is no sign that a save is done.
    bool WaitForSaved(const std::function<bool(const QJsonObject&)>& condition) const;

    CXvfbServer m_xvfb;
    CTempDir m_home;
    CProjectFixture m_project;
    // The project's only frame, to be filled before StartOnProject.
    CConsoleFrame* m_pFrame = nullptr;
    std::unique_ptr<CXWindows> m_x;
    std::optional<CProcess> m_designer;
    CXWindows::Window m_main = 0;
    std::string m_file;

private:
    void Xdotool(const QStringList& args);

    std::vector<std::unique_ptr<CScopedEnv>> m_env;
};
