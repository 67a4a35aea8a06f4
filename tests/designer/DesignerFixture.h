#pragma once

#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/MainFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The designer as it starts: its application and main window, shown, with
// scripted message boxes and file dialogs and settings of its own.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the designer as its main does, with file on the command line
    // (none when empty), and lets the posted start-up work run.
    void Start(const std::string& file = {});
    // Closes the window as the user would; false when it stayed open.
    bool Close();
    // Runs what has been posted.
    static void Settle();

    designer::CDesignerApp& App() { return *m_app; }
    designer::CMainFrame& Window() { return *m_window; }
    std::string Title() const;
    // The frames tree's item texts, root first.
    std::vector<std::string> TreeTexts() const;

    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    std::unique_ptr<designer::CDesignerApp> m_app;
    std::unique_ptr<designer::CMainFrame> m_window;
};
