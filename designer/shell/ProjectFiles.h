#pragma once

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
    bool DoSave();
    void SaveAs();
    // Opens the project at path (recent files, command line); false when it
    // could not be read (the message shown) or the user kept the open one.
    bool OpenDocumentFile(const std::string& path);

    // The Save As dialog: the chosen path, nothing on Cancel.
    std::optional<std::string> PromptForFileName(const std::string& initial) const;
    // Writes the project to path; false after the message is shown.
    bool WriteDocument(const std::string& path);

private:
    enum class ReadResult { Read, Failed };
    ReadResult ReadDocument(const std::string& path);
    // The project is in its file: the count starts again, the histories
    // stay and remember where it was saved.
    void Saved();

    CDesignerApp& m_app;
    CFramesTree& m_tree;
    CFrameWorkspace& m_workspace;
    std::function<void()> m_refreshTextAttributes;
};

}  // namespace designer
