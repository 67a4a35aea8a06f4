#pragma once

#include "model/ConsoleSettings.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"
#include "designer/build/BuildEnvironment.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/shell/CommandTarget.h"
#include "designer/shell/RecentFiles.h"

#include <QCursor>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CFileDialogs;
class CMessageBox;
class CSoundOutput;

namespace designer {

class CPropertyEditors;

// The designer's application: what all its windows share. It owns the
// open project's settings (with the default text font), the project's
// path and change count, the resource catalog, the tool cursors, the
// recent-files list and the view options, and handles the commands that
// belong to the program as a whole. It is the environment the property
// dialogs and the build and recovery dialogs are handed.
class CDesignerApp : public CCommandTarget, public CPropertyEnvironment, public CBuildEnvironment {
public:
    // boxes and dialogs: where the designer's windows show their messages
    // and common dialogs; sounds: where its sounds play (a sheet's play
    // button) and which waves a build takes. All must outlive the
    // application. fileOnCommandLine: the project named on the command
    // line, or empty.
    CDesignerApp(CMessageBox& boxes, CFileDialogs& dialogs, CSoundOutput& sounds, std::string fileOnCommandLine = {});
    ~CDesignerApp() override;
    CDesignerApp(const CDesignerApp&) = delete;
    CDesignerApp& operator=(const CDesignerApp&) = delete;

    bool HasFileOnCommandLine() const { return !m_strCommandLineFile.empty(); }
    const std::string& CommandLineFile() const { return m_strCommandLineFile; }

    ConsoleSettings& Settings() override { return m_settings; }
    CResourceCatalog& Catalog() override { return m_catalog; }
    CResourceResolver& Resolver() override { return m_resolver; }
    CRecentFiles& RecentFiles() { return m_recentFiles; }
    CMessageBox& Boxes() const override { return m_boxes; }
    CFileDialogs& Dialogs() const override { return m_dialogs; }
    CSoundOutput& Sounds() const override { return m_sounds; }

    // Counts a change (up), takes one back (not up), or starts again at 0
    // (reset); the title follows only where the "*" comes or goes.
    void UpdateChangeCount(bool up, bool reset = false) override;
    // Moves the count by delta: a frame's history tells how far a step
    // took the frame from where it was saved.
    void AddChanges(int delta);
    std::int32_t ChangeCount() const { return m_nChangeCount; }
    // Told after every move of the count, a reset too (the autosave).
    void SetChangeObserver(std::function<void()> observer) { m_changeObserver = std::move(observer); }
    const std::string& ProjectPath() const override { return m_strProjectPath; }
    // The path of the project; the title shows it, or "Untitled".
    void SetProjectPath(const std::string& path);
    // The main window's caption: "Ombrix Developer - " + name.
    void SetWindowTitle(const std::string& name);
    // Where captions go (the main window).
    void SetTitleSink(std::function<void(const std::string&)> sink) { m_titleSink = std::move(sink); }
    // A passing message for the status bar (where the main window shows it).
    void ShowStatus(const std::string& message) const override
    {
        if (m_statusSink)
            m_statusSink(message);
    }
    void SetStatusSink(std::function<void(const std::string&)> sink) { m_statusSink = std::move(sink); }

    // The settings of a new project (the first frame shown kept).
    void ResetSettings();
    // The default text font: 12-point Arial at the screen's resolution.
    void CreateDefaultFont();
    void SetDefaultFont(const LOGFONT& font);
    // Made once the main window exists: ResetSettings makes the default
    // font only from then on.
    void SetMainWindowReady() { m_bMainWindowReady = true; }

    void SetToolCursor(int toolMode);
    const QCursor& GetToolCursor() const { return m_hToolCursor; }

    // The designer's view options, toggled by the workspace.
    bool m_bShowHighlighted = false;
    bool m_bShadeLinks = false;

    // Starts the help or the tutorial program beside the designer with a
    // topic number; tells the user where it should be when it cannot start.
    void LaunchHelp(int topic);
    void LaunchTutorial(int topic) override;

    // The archive a recovery starts from: while a project is read, the
    // one it names (the open project is still the old one); otherwise the
    // open project's.
    std::string RecoveryArchive() const override
    {
        return m_resolver.NotedArchive().value_or(m_settings.m_strArchivePath);
    }
    // What the resolver offers when a bitmap does not load (empty: nothing).
    void SetRecovery(CLoadingResolver::Recovery recovery) { m_resolver.SetRecovery(std::move(recovery)); }

    CPropertyEditors& PropertyEditors() override { return *m_pPropertyEditors; }
    void SetPropertyEditors(std::unique_ptr<CPropertyEditors> editors);

    // About and Exit; Exit goes to what closes the main window.
    std::optional<CommandState> QueryCommand(int id) override;
    void RunCommand(int id) override;
    void SetExitHandler(std::function<void()> exit) { m_exit = std::move(exit); }
    void SetAboutHandler(std::function<void()> about) { m_about = std::move(about); }

private:
    // The caption: the project's path or "Untitled", "*" while changed.
    void Retitle();
    void Launch(int programString, int messageString, int topic);

    CMessageBox& m_boxes;
    CFileDialogs& m_dialogs;
    CSoundOutput& m_sounds;
    std::string m_strCommandLineFile;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    ConsoleSettings m_settings;
    std::string m_strProjectPath;
    // Changes not recorded in any history since the save, plus how many
    // steps each frame's history stands from its saved step: 0 exactly
    // when the project is as saved.
    std::int32_t m_nChangeCount = 0;
    CRecentFiles m_recentFiles;
    QCursor m_hLinkCursor, m_hTextCursor, m_hImageCursor;
    QCursor m_hToolCursor{Qt::ArrowCursor};
    bool m_bMainWindowReady = false;
    std::function<void(const std::string&)> m_titleSink;
    std::function<void()> m_changeObserver;
    std::function<void(const std::string&)> m_statusSink;
    std::function<void()> m_exit;
    std::function<void()> m_about;
    std::unique_ptr<CPropertyEditors> m_pPropertyEditors;
};

}  // namespace designer
