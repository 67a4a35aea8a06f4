#pragma once

#include "designer/shell/ProjectGuard.h"
#include "designer/shell/ResourceCollector.h"

#include "designer/samples/StarterConsole.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace designer {

class CDesignerApp;
class CFramesTree;
class CFrameWorkspace;

// The project's life: new, open, save, save as, and the question before
// a changed project is closed. A project is read and checked whole before
// anything of the open one goes, so a file that cannot be read leaves it as
// it was; the open one then goes before the new one's objects are made.
class CProjectFiles {
public:
    CProjectFiles(CDesignerApp& app, CFramesTree& tree, CFrameWorkspace& workspace);

    // Brings the text attributes bar up to date after a project changed.
    void SetRefreshTextAttributes(std::function<void()> refresh) { m_refreshTextAttributes = std::move(refresh); }

    // Asks to save a changed project; false when the user cancels or the
    // save fails or is cancelled (the project stays).
    bool AskToSave();
    // AskToSave, then ClearProject; false when the project stays.
    bool CloseProject();
    // No frames, the settings of a new project, a new root item.
    void ClearProject();

    // The File commands.
    void New();
    void Open();
    // A read-only project file is never replaced: both ask for another
    // name instead. False when nothing was saved.
    bool DoSave();
    // Into another folder it first offers to collect the resources there.
    bool SaveAs();
    // File > Collect Resources (see CResourceCollector::Collect).
    int CollectResources() { return m_collector.Collect(); }
    // Opens the project at path (recent files, command line); false when it
    // could not be read (the message shown) or the user kept the open one.
    bool OpenDocumentFile(const std::string& path);
    // Opens the recovery copy at copyPath as the project at projectPath
    // (empty: untitled), with its changes unsaved, so that a save writes
    // projectPath. Unreadable after the reason is shown.
    enum class RecoverResult { Recovered, KeptOpenProject, Unreadable };
    RecoverResult RecoverDocument(const std::string& copyPath, const std::string& projectPath);

    // The designer is in front again: offers to read the project again
    // when another program changed its file and nothing here is unsaved.
    void CheckChangedOnDisk();
    // Opened where another designer has it open: Save asks for a name.
    bool IsReadOnly() const { return m_guard.IsReadOnly(); }

    // Help > Open Sample Project: opens the user's copy of the sample
    // console, dataFolder/Sample/Sample.omd, written there (its assets named
    // relative to it) when it is not there yet; a copy already there
    // is opened as the user left it. False when it could not be written or
    // read (the message shown) or the user kept the open project.
    bool OpenSample(const std::filesystem::path& dataFolder);
    // File > New From Template: a new, untitled project made from a
    // starting point, its assets written into dataFolder/Templates/; none
    // gives the project of New. False as OpenSample.
    bool NewFromTemplate(std::optional<CStarterConsole::Kind> kind, const std::filesystem::path& dataFolder);

    // The Save As dialog: the chosen path, nothing on Cancel.
    std::optional<std::string> PromptForFileName(const std::string& initial) const;
    // Writes the project to path, keeping the old version as a backup when
    // the user wants one; false after the message is shown.
    bool WriteDocument(const std::string& path);

private:
    enum class ReadResult { Read, Failed };
    enum class OpenResult { Opened, Declined, Failed };
    // Opens the project at path: its lock, the save question, the read.
    OpenResult OpenProject(const std::string& path);
    // Reads the file at path as the project at projectPath (none: a new
    // project, in no file and not in the recent files).
    ReadResult ReadDocument(const std::string& path, const std::string& projectPath);
    // Makes the starter project of that kind in folder; false after the
    // message is shown.
    bool WriteStarter(CStarterConsole::Kind kind, const std::filesystem::path& folder);
    // The project is in its file: the count starts again, the histories
    // stay and remember where it was saved.
    void Saved();
    // Asks whether to save a read-only path under another name; the result
    // of that Save As, false on No.
    bool SaveReadOnlyElsewhere(const std::string& path);

    CDesignerApp& m_app;
    CFramesTree& m_tree;
    CFrameWorkspace& m_workspace;
    std::function<void()> m_refreshTextAttributes;
    CProjectGuard m_guard;
    CResourceCollector m_collector;
};

}  // namespace designer
