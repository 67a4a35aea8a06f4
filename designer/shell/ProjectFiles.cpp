#include "designer/shell/ProjectFiles.h"

#include "model/Console.h"
#include "model/DocumentCheck.h"
#include "model/DocumentFormat.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "model/ProjectPaths.h"
#include "platform/core/SafeFileWriter.h"
#include "resources/StringTables.h"
#include "designer/builder/FailureMessage.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/undo/UndoStack.h"

#include <QGuiApplication>

#include <new>

namespace designer {

namespace {

const std::string& Caption()
{
    return DesignerStrings().Text(strings::designer::kDesignerName);
}

void Say(CMessageBox& boxes, const std::string& text)
{
    ShowMessage(boxes, text, Caption());
}

// The wait cursor while a file is read or written.
class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace

CProjectFiles::CProjectFiles(CDesignerApp& app, CFramesTree& tree, CFrameWorkspace& workspace)
    : m_app(app), m_tree(tree), m_workspace(workspace), m_guard(app.Boxes()), m_collector(app, tree, workspace)
{
}

bool CProjectFiles::AskToSave()
{
    if (m_app.ChangeCount() == 0)
        return true;
    const std::string name =
        m_app.ProjectPath().empty() ? DesignerStrings().Text(strings::designer::kUntitledProject) : m_app.ProjectPath();
    switch (ShowMessage(m_app.Boxes(), DesignerStrings().Format(strings::designer::kSaveChangesQuestion, {name}),
                        Caption(), MessageButtons::YesNoCancel)) {
    case MessageAnswer::Cancel: return false;
    // A save that fails or is cancelled keeps the project: nothing typed
    // since the last save is thrown away.
    case MessageAnswer::Yes: return DoSave();
    default: return true;
    }
}

bool CProjectFiles::CloseProject()
{
    if (!AskToSave())
        return false;
    ClearProject();
    return true;
}

void CProjectFiles::ClearProject()
{
    m_guard.Closed();
    m_workspace.SetActiveFrame(nullptr);
    m_tree.DeleteAllFrames();
    m_app.ResetSettings();
    m_tree.InsertRoot();
}

void CProjectFiles::New()
{
    if (!AskToSave())
        return;
    const CFrameWorkspace::CReplacingFrames replacing(m_workspace);
    ClearProject();
    m_workspace.NewFrame(false);
    m_app.SetProjectPath(std::string());
    m_app.Settings().m_nFirstFrame = 0;
    m_app.UpdateChangeCount(false, true);
    if (m_refreshTextAttributes)
        m_refreshTextAttributes();
}

void CProjectFiles::Open()
{
    FileDialogRequest request;
    request.title = DesignerStrings().Text(strings::designer::kOpenProjectTitle);
    request.filter = DesignerStrings().Text(strings::designer::kProjectFilesFilter);
    request.defaultExtension = "omd";
    const std::optional<std::string> path = m_app.Dialogs().OpenFile(request);
    if (path)
        OpenDocumentFile(*path);
}

bool CProjectFiles::OpenDocumentFile(const std::string& path)
{
    // Declined or cancelled: the user kept the open project, which is no
    // failure of the file.
    return OpenProject(path) != OpenResult::Failed;
}

CProjectFiles::OpenResult CProjectFiles::OpenProject(const std::string& path)
{
    if (!m_guard.PrepareOpen(path))
        return OpenResult::Declined;
    if (!AskToSave()) {
        m_guard.OpenAbandoned();
        return OpenResult::Declined;
    }
    if (ReadDocument(path, path) == ReadResult::Failed) {
        m_guard.OpenAbandoned();
        return OpenResult::Failed;
    }
    m_guard.Opened(path);
    if (m_refreshTextAttributes)
        m_refreshTextAttributes();
    return OpenResult::Opened;
}

CProjectFiles::RecoverResult CProjectFiles::RecoverDocument(const std::string& copyPath, const std::string& projectPath)
{
    // The recovered project is its file's: it takes that file's lock (or
    // asks, as an open does) and watches it for changes.
    const bool titled = !projectPath.empty();
    if (titled && !m_guard.PrepareOpen(projectPath))
        return RecoverResult::KeptOpenProject;
    if (!AskToSave()) {
        m_guard.OpenAbandoned();
        return RecoverResult::KeptOpenProject;
    }
    if (ReadDocument(copyPath, projectPath) == ReadResult::Failed) {
        m_guard.OpenAbandoned();
        return RecoverResult::Unreadable;
    }
    if (titled)
        m_guard.Opened(projectPath);
    // The copy holds changes its project's file does not.
    m_app.UpdateChangeCount(true);
    if (m_refreshTextAttributes)
        m_refreshTextAttributes();
    return RecoverResult::Recovered;
}

bool CProjectFiles::WriteStarter(CStarterConsole::Kind kind, const std::filesystem::path& folder)
{
    const CWaitCursor wait;
    try {
        const CStarterConsole starter(kind, folder, CStarterConsole::Names::Absolute);
        starter.WriteDocument(folder / CStarterConsole::ProjectFileName(kind));
        return true;
    } catch (const CFailureError& e) {
        Say(m_app.Boxes(), MessageFor(e.GetFailure()).Text());
    }
    return false;
}

bool CProjectFiles::OpenSample(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path folder = dataFolder / "Sample";
    const std::filesystem::path project = folder / CStarterConsole::ProjectFileName(CStarterConsole::Kind::Sample);
    std::error_code error;
    if (!std::filesystem::exists(project, error) && !WriteStarter(CStarterConsole::Kind::Sample, folder))
        return false;
    return OpenProject(project.string()) == OpenResult::Opened;
}

bool CProjectFiles::NewFromTemplate(std::optional<CStarterConsole::Kind> kind, const std::filesystem::path& dataFolder)
{
    if (!kind) {
        New();
        return true;
    }
    if (!AskToSave())
        return false;
    const std::filesystem::path folder = dataFolder / "Templates" / std::filesystem::path(CStarterConsole::ProjectFileName(*kind)).stem();
    if (!WriteStarter(*kind, folder))
        return false;
    if (ReadDocument((folder / CStarterConsole::ProjectFileName(*kind)).string(), std::string()) == ReadResult::Failed)
        return false;
    if (m_refreshTextAttributes)
        m_refreshTextAttributes();
    return true;
}

CProjectFiles::ReadResult CProjectFiles::ReadDocument(const std::string& path, const std::string& projectPath)
{
    // The file is read and checked whole while the open project stays, so
    // that a file that cannot be read leaves it as it was; then it goes
    // before the new project's objects are made, and the two are never
    // held together.
    std::vector<std::uint8_t> bytes;
    {
        const CWaitCursor wait;
        try {
            bytes = CDocumentFormat::ReadBytes(path);
            CDocumentCheck::Check(bytes);
        } catch (CFormatError& e) {
            e.SetFile(path);
            Say(m_app.Boxes(), MessageFor(e.GetFailure()).Text());
            return ReadResult::Failed;
        } catch (const CFailureError& e) {
            Say(m_app.Boxes(), MessageFor(e.GetFailure()).Text());
            return ReadResult::Failed;
        } catch (const std::bad_alloc&) {
            Say(m_app.Boxes(), DesignerStrings().Format(strings::designer::kProjectDamaged,
                                                        {std::string("larger than memory allows")}));
            return ReadResult::Failed;
        }
    }
    std::string failure;
    bool defaultBackgroundMissing = false;
    {
        const CFrameWorkspace::CReplacingFrames replacing(m_workspace);
        m_tree.ReleaseFrames();
        m_app.ResetSettings();
        std::unique_ptr<CConsole> console;
        try {
            const CWaitCursor wait;
            // Its files are named relative to where it was read from; a
            // recovery copy names them absolute, and those missing are
            // looked for in its project's folder.
            const CProjectPaths paths = CProjectPaths::ForProject(projectPath.empty() ? path : projectPath);
            console = CDocumentFormat::Parse(std::move(bytes), m_app.Resolver(), &paths);
        } catch (CFormatError& e) {
            e.SetFile(path);
            failure = MessageFor(e.GetFailure()).Text();
        } catch (const std::bad_alloc&) {
            failure = DesignerStrings().Format(strings::designer::kProjectDamaged,
                                               {std::string("larger than memory allows")});
        }
        if (!console) {
            // Only memory can run out once the file is checked, and the
            // open project is gone by then: an untitled one takes its place.
            ClearProject();
            m_workspace.NewFrame(false);
            m_app.SetProjectPath(std::string());
            m_app.UpdateChangeCount(false, true);
        } else {
            defaultBackgroundMissing = console->m_bDefaultBackgroundMissing;
            for (std::unique_ptr<CConsoleFrame>& frame : console->m_frames)
                frame->SetExtension(std::make_unique<CDesignerFrame>(*frame, m_workspace));
            m_tree.ReplaceFrames(std::move(console->m_frames));
            m_app.UpdateChangeCount(false, true);
            m_app.Settings() = std::move(console->m_settings);
            console.reset();
            if (!projectPath.empty())
                m_app.RecentFiles().Add(projectPath);
            else
                m_guard.Closed();  // a new project, in no file: the old file's lock goes
            m_app.SetProjectPath(projectPath);
            m_tree.SelectFirstFrame();
        }
    }
    // Said over the project it is about.
    if (!failure.empty()) {
        Say(m_app.Boxes(), failure);
        return ReadResult::Failed;
    }
    if (defaultBackgroundMissing)
        Say(m_app.Boxes(), "Failed to load def bg image.");
    return ReadResult::Read;
}

bool CProjectFiles::DoSave()
{
    std::string path = m_app.ProjectPath();
    if (path.empty() || m_guard.IsReadOnly()) {
        const std::optional<std::string> chosen = PromptForFileName(path);
        if (!chosen)
            return false;
        path = *chosen;
    }
    if (CSafeFileWriter::IsReadOnly(path))
        return SaveReadOnlyElsewhere(path);
    if (!m_guard.PrepareSave(path))
        return false;
    m_app.SetProjectPath(path);
    m_app.RecentFiles().Add(path);
    if (!WriteDocument(path)) {
        m_guard.SaveFailed();
        return false;
    }
    m_guard.Saved(path);
    Saved();
    return true;
}

bool CProjectFiles::SaveAs()
{
    const std::optional<std::string> path = PromptForFileName(m_app.ProjectPath());
    if (!path)
        return false;
    if (CSafeFileWriter::IsReadOnly(*path))
        return SaveReadOnlyElsewhere(*path);
    if (!m_guard.PrepareSave(*path))
        return false;
    const std::string folder = CProjectPaths::ForProject(*path).Folder();
    const bool otherFolder =
        m_app.ProjectPath().empty() || CProjectPaths::ForProject(m_app.ProjectPath()).Folder() != folder;
    m_app.SetProjectPath(*path);
    // Saved elsewhere, the files of the old folder are named absolute: the
    // project would lose them when moved with its new folder.
    if (otherFolder && m_collector.UsesFilesOutside(folder) &&
        ShowMessage(m_app.Boxes(), DesignerStrings().Text(strings::designer::kCollectResourcesQuestion), Caption(),
                    MessageButtons::YesNo) == MessageAnswer::Yes)
        m_collector.Collect();
    if (!WriteDocument(*path)) {
        m_guard.SaveFailed();
        return false;
    }
    m_guard.Saved(*path);
    m_app.RecentFiles().Add(*path);
    Saved();
    return true;
}

bool CProjectFiles::SaveReadOnlyElsewhere(const std::string& path)
{
    if (ShowMessage(m_app.Boxes(), DesignerStrings().Format(strings::designer::kReadOnlySaveAsQuestion, {path}),
                    Caption(), MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    return SaveAs();
}

void CProjectFiles::Saved()
{
    // Only a file in place: every history keeps its steps and remembers
    // this one as the project's saved state.
    for (CConsoleFrame* frame : m_tree.Frames())
        CDesignerFrame::Of(*frame).History().MarkSaved();
    m_app.UpdateChangeCount(false, true);
}

void CProjectFiles::CheckChangedOnDisk()
{
    const std::string path = m_app.ProjectPath();
    if (m_app.ChangeCount() != 0 || !m_guard.AsksToReload(path))
        return;
    m_guard.PrepareReload(path);
    if (ReadDocument(path, path) == ReadResult::Failed) {
        m_guard.OpenAbandoned();
        return;
    }
    m_guard.Opened(path);
    if (m_refreshTextAttributes)
        m_refreshTextAttributes();
}

std::optional<std::string> CProjectFiles::PromptForFileName(const std::string& initial) const
{
    FileDialogRequest request;
    request.filter = DesignerStrings().Text(strings::designer::kProjectFilesFilter);
    request.defaultExtension = "omd";
    request.initialPath = initial;
    return m_app.Dialogs().SaveFile(request);
}

bool CProjectFiles::WriteDocument(const std::string& path)
{
    const CWaitCursor wait;
    try {
        // A read-only file was asked about before; one that became read-only
        // since is refused, not replaced.
        // The files within path's folder are stored relative to it: a first
        // save or a save into another folder stores them anew.
        const CProjectPaths paths = CProjectPaths::ForProject(path);
        CDocumentFormat::Write(path, m_app.Settings(), m_tree.Frames(),
                               KeepBackupOnSave() ? CSafeFileWriter::Backup::Keep : CSafeFileWriter::Backup::None,
                               CSafeFileWriter::ReadOnly::Refuse, &paths);
        return true;
    } catch (const CFailureError& e) {
        // A field too long is refused before anything is written: the file
        // on disk stays.
        Say(m_app.Boxes(), MessageFor(e.GetFailure()).Text());
    } catch (const std::bad_alloc&) {
        Say(m_app.Boxes(), DesignerStrings().Format(strings::designer::kCannotSaveFile, {path}));
    }
    return false;
}

}  // namespace designer
