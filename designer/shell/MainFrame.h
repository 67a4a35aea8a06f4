#pragma once

#include "designer/shell/CommandTarget.h"

#include <QMainWindow>

#include <memory>

class CKeyboardLocks;
class QLabel;
class QMenu;
class QToolBar;

namespace designer {

class CAcceleratorFilter;
class CActiveFrameAccess;
class CAutosave;
class CBuildCommands;
class CResourceRecovery;
class CCommandDispatcher;
class CDesignerApp;
class CFramesBar;
class CFramesTree;
class CObjectsPanel;
class CPropertiesPanel;
class CConsoleCheckBar;
class CFrameWorkspace;
class CProjectFiles;
class CTextAttrBar;

// The designer's main window: menus, the four toolbars, the status bar,
// the frames bar and the frame workspace. Every command goes through its
// dispatcher to the workspace, this window and the application in turn;
// it handles the file, tool, view and text-style commands itself.
class CMainFrame : public QMainWindow, public CCommandTarget {
public:
    explicit CMainFrame(CDesignerApp& app);
    ~CMainFrame() override;

    CDesignerApp& App() const { return m_app; }
    CCommandDispatcher& Dispatcher() const { return *m_pDispatcher; }
    CFrameWorkspace& Workspace() const { return *m_pWorkspace; }
    CFramesTree& Tree() const { return *m_pTree; }
    CFramesBar& FramesBar() const { return *m_pFramesBar; }
    CProjectFiles& Files() const { return *m_pFiles; }
    CBuildCommands& Builds() const { return *m_pBuilds; }
    CAutosave& Autosave() const { return *m_pAutosave; }
    CConsoleCheckBar& CheckBar() const { return *m_pCheckBar; }
    CTextAttrBar& TextAttrBar() const { return *m_pTextAttrBar; }
    CObjectsPanel& ObjectsPanel() const { return *m_pObjects; }
    CPropertiesPanel& PropertiesPanel() const { return *m_pProperties; }
    QToolBar* Bar(int id) const;
    int ToolMode() const { return m_nToolMode; }

    // The four position panes' texts (for the status bar and tests).
    QStringList PositionTexts() const;
    // The lock indicators as shown: "CAP", "NUM", "SCRL" or empty.
    QStringList LockTexts() const;

    std::optional<CommandState> QueryCommand(int id) override;
    void RunCommand(int id) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBar();
    QToolBar* MakeBar(int id, int titleString, std::initializer_list<int> commands);
    QMenu* AddMenu(QMenu* menu, std::initializer_list<std::pair<int, const char*>> items);
    void OpenRecentFile(int index);
    void SetToolMode(int mode);
    void ToggleStyle(int id);
    void ShowPosition(std::int64_t wparam, std::int64_t lparam);
    void UpdateLocks();
    // Shows the frame of that serial in its editor, with its object at
    // index (from the top) the only one selected; -1 selects nothing.
    void ShowObject(std::uint64_t serial, int index);
    // Every bar's pictures at the usual size or the small one.
    void ShowToolbarIcons(bool small);
    void ToggleBar(QWidget* bar);
    // The panels show the active frame, and its selection.
    void ShowActiveFrameInPanels();
    // The text attributes bar chose a face or a size for the default font.
    void SetFontFace(const std::string& face);
    void SetFontSize(int points);

    CDesignerApp& m_app;
    CCommandDispatcher* m_pDispatcher;
    CFrameWorkspace* m_pWorkspace;
    CFramesTree* m_pTree;
    CFramesBar* m_pFramesBar;
    std::unique_ptr<CProjectFiles> m_pFiles;
    std::unique_ptr<CBuildCommands> m_pBuilds;
    std::unique_ptr<CResourceRecovery> m_pRecovery;
    std::unique_ptr<CAutosave> m_pAutosave;
    CAcceleratorFilter* m_pAccelerators;
    std::map<int, QToolBar*> m_bars;
    CTextAttrBar* m_pTextAttrBar = nullptr;
    CConsoleCheckBar* m_pCheckBar = nullptr;
    std::unique_ptr<CActiveFrameAccess> m_pAccess;
    CObjectsPanel* m_pObjects = nullptr;
    CPropertiesPanel* m_pProperties = nullptr;
    QLabel* m_pPositions[4] = {};
    QLabel* m_pLocks[3] = {};
    QLabel* m_pZoom = nullptr;  // the active editor's zoom
    std::unique_ptr<CKeyboardLocks> m_pKeyboardLocks;
    int m_nToolMode;
    bool m_bSmallToolbarIcons = false;
};

}  // namespace designer
