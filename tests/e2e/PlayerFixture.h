#pragma once

// The real player on a real X server: each test starts its own Xvfb (and,
// when it asks, the openbox window manager on it), runs Ombrix in a console
// folder of its own and drives it with xdotool, reading the screen and the
// windows back through Xlib. Every wait has a deadline.

#include "tests/runtime/ConsoleFolder.h"
#include "tests/e2e/PlayerWindowProbe.h"
#include "platform/desktop/Process.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class PlayerTest : public ::testing::Test {
protected:
    using Window = CPlayerWindowProbe::Window;
    using Rect = CPlayerWindowProbe::Rect;

    void SetUp() override;
    void TearDown() override;

    // Builds the folder and starts the player in it with args; returns once
    // its window titled title is on screen and shows the first frame: the
    // view's first pixels have the frame's background colour.
    void Start(const std::string& title, const std::vector<std::string>& args = {},
               std::uint32_t background = 0xFFFFFF);
    // Starts openbox on the test's X server and waits until it manages windows.
    void StartWindowManager();

    // Sets an environment variable for the rest of the test (the player and
    // the programs it starts inherit it); TearDown puts the old value back.
    void SetEnv(const std::string& name, const std::string& value);

    // The player's window: where its client area is, and the view's top-left
    // corner on the screen.
    Rect Client() const { return m_probe->Geometry(m_window); }
    int Inset();
    std::uint32_t ScreenPixel(int x, int y) const { return m_screen->Pixel(x, y); }
    // Moves the pointer to (x, y) of the view, and clicks there.
    void Pointer(int x, int y);
    void Click(int x, int y, int count = 1);

    bool WaitForExit(std::chrono::milliseconds timeout) { return m_player->WaitFor(timeout); }
    // Waits until the view's pixel (x, y) has colour rgb.
    bool WaitForViewPixel(int x, int y, std::uint32_t rgb, std::chrono::milliseconds timeout = std::chrono::seconds(3));
    // Waits for a mapped window titled title; nullopt after timeout.
    std::optional<Window> WaitForWindow(const std::string& title,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool Visible(const std::string& title) const { return !m_probe->WithTitle(title).empty(); }
    bool WaitVisible(const std::string& title, bool want, std::chrono::milliseconds timeout);

    // What the player has written: everything in its temporary folder, and
    // what has come into the console folder besides SDL's audio file.
    // Nothing, ever: its sounds play straight from the archive.
    std::vector<std::string> WrittenByThePlayer() const;
    // Ends every connection of the test to the X server, which may then go.
    void CloseConnections();

    CXvfbServer m_xvfb;
    CTempDir m_tmp;
    CConsoleFolder m_folder;
    std::unique_ptr<CScreenReader> m_screen;
    std::unique_ptr<CPlayerWindowProbe> m_probe;
    std::optional<CProcess> m_player;
    std::optional<CProcess> m_windowManager;
    Window m_window = 0;
    std::vector<std::string> m_consoleFiles;  // the console folder as built

private:
    std::map<std::string, std::optional<std::string>> m_savedEnv;
};

// The output of a command run through the shell (the tests' own fixed
// commands only), without its trailing newline.
std::string Output(const std::string& command);
