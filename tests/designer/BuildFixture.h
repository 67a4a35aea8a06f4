#pragma once

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "designer/build/BuildCommands.h"
#include "designer/build/BuildDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The designer with its build commands, a designer folder of its own
// (where omdev.bin lives and a first build is proposed) and a project of
// images and sounds to build.
class BuildTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the designer with the project (a frame with an image and a
    // link with sounds, a startup sound).
    void StartWithProject();
    // A runtime stand-in as omdev.bin: a script that writes its folder and
    // arguments to "started.txt" in its current folder.
    void InstallRuntime();

    // Runs Build Console; act is done to the dialog once it shows and must
    // close it (a dialog still open after a while is cancelled and fails
    // the test).
    void Build(const std::function<void(designer::CBuildDlg&)>& act);
    // As Build, for a command that opens the build dialog (command).
    void WithBuildDialog(const std::function<void()>& command, const std::function<void(designer::CBuildDlg&)>& act);
    // Build Console into base + newFolder, answering the folder question
    // with Yes when it comes.
    void BuildInto(const std::string& base, const std::string& newFolder, const std::string& program = {});

    std::string DesignerFolder() const { return m_designer.Path().string() + "/"; }
    std::string BuildsFolder() const { return m_builds.Path().string() + "/"; }
    std::string ProgramFile() const;

    static QLineEdit* Box(designer::CBuildDlg& dialog, int id);
    static QPushButton* Button(designer::CBuildDlg& dialog, const char* name);
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const;

    CTempDir m_designer;
    CTempDir m_builds;
    CProjectFixture m_project;
    std::string m_strImage, m_strHilite, m_strClick, m_strOver, m_strStartup;
    std::unique_ptr<designer::CBuildCommands> m_commands;
};

// The whole file at path as text.
std::string ReadText(const std::string& path);
