#pragma once

#include "platform/core/Geometry.h"
#include "designer/editor/Snapper.h"
#include "designer/editor/WindowCascade.h"
#include "designer/editor/Zoom.h"
#include "designer/shell/CommandTarget.h"
#include "designer/undo/CopyCommands.h"

#include <QIcon>
#include <QMdiArea>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CConsoleFrame;
class CScreenObject;

namespace designer {

class CDesignerApp;
class CDesignerFrame;
class CFrameEditView;
class CFrameEditWindow;
class CFramesTree;

// The main window's client area, holding the editor window of every frame
// that has been shown. It knows the active frame (whose editor last took
// the focus or which was picked in the frames tree), decides which editing
// commands are enabled, passes them to the active frame's editor, and
// makes new frames.
class CFrameWorkspace : public QMdiArea, public CCommandTarget {
public:
    CFrameWorkspace(CDesignerApp& app, QWidget* parent = nullptr);

    CDesignerApp& App() const { return m_app; }
    // The icon of the editor windows (the main window's), made once.
    const QIcon& FrameIcon() const { return m_frameIcon; }
    void SetFramesTree(CFramesTree* tree) { m_pTree = tree; }
    // The main window's tool mode, as the editors read it.
    void SetToolModeSource(std::function<int()> source) { m_toolMode = std::move(source); }
    int ToolMode() const;

    // The private clipboard: copies of objects, top to bottom.
    const std::vector<std::unique_ptr<CScreenObject>>& Clipboard() const { return m_clipboard; }
    bool CanPaste() const { return m_pActive && !m_clipboard.empty(); }
    void Copy();
    void Cut();
    // Each paste again into the same frame goes a little further right and
    // down (CPasteOffset).
    void Paste();
    // Copies of the selection beside it, one step; the clipboard stays.
    void Duplicate();

    CConsoleFrame* ActiveFrame() const { return m_pActive; }
    void SetActiveFrame(CConsoleFrame* frame)
    {
        m_pActive = frame;
        if (m_activeObserver)
            m_activeObserver();
    }
    // Told each time the active frame is set (the panels show it).
    void SetActiveFrameObserver(std::function<void()> observer) { m_activeObserver = std::move(observer); }
    // The active frame's editor; null when there is no active frame or its
    // window is closed.
    CFrameEditView* View() const;

    // A new frame named after the first free "Frame %d", with the
    // settings' defaults, shown and selected in the tree; counted as a
    // change when count is set.
    CConsoleFrame* NewFrame(bool count);
    // Repaints the editor of every frame that has one.
    void RepaintAllFrames();
    // A frame's caption changed: its tree item follows.
    void FrameTitleChanged(CConsoleFrame& frame);

    // Where window (sized already) opens: the next place of the cascade.
    QPoint PlaceWindow(const CFrameEditWindow& window);
    // The editors as tabs, or as windows (the choice is kept with the
    // bars' layout).
    bool IsTabbed() const { return viewMode() == QMdiArea::TabbedView; }
    void SetTabbed(bool tabbed);
    // The grid the editors show and snap to (View > Show Grid, Snap to
    // Grid), its spacing the preferences' (8 pixels unless set).
    bool ShowGrid() const { return m_bShowGrid; }
    bool SnapToGrid() const { return m_bSnapToGrid; }
    static int GridSpacing();
    // How a move, drawing or resize made with modifiers held comes to rest
    // at zoom: Alt turns snapping off; guides reach 4 screen pixels.
    CSnapper::Options SnapOptions(Qt::KeyboardModifiers modifiers, const CZoom& zoom) const;

    // An editor window showing frame, added to the workspace: the one kept
    // from a frame that left (its editor now frame's), else a new one.
    CFrameEditWindow* TakeEditWindow(CDesignerFrame& frame);
    // window's frame leaves the project: the window is kept for a frame
    // shown before the event loop runs again (as when a project replaces
    // another), else deleted. It is hidden, unless frames are being
    // replaced: then it stays as it is for the next frame and is hidden
    // only if none took it.
    void ReleaseEditWindow(CFrameEditWindow* window);

    // While one lives, the project's frames are being replaced by others
    // (a project opened, or a new one made): the window of the frame that
    // goes stays on screen for the frame shown next, which spares hiding
    // and showing it again.
    class CReplacingFrames {
    public:
        explicit CReplacingFrames(CFrameWorkspace& workspace);
        ~CReplacingFrames();
        CReplacingFrames(const CReplacingFrames&) = delete;
        CReplacingFrames& operator=(const CReplacingFrames&) = delete;

    private:
        CFrameWorkspace& m_workspace;
    };

    std::optional<CommandState> QueryCommand(int id) override;
    void RunCommand(int id) override;

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void RunProjectSettings();
    // Copies of objects into the active frame by offset, as one step,
    // selected instead of what was.
    void PutCopies(CFrameEditView& view, const std::vector<const CScreenObject*>& objects, POINT offset);
    // The zoom a View command gives the editor view.
    CZoom ZoomFor(int id, const CFrameEditView& view) const;

    CDesignerApp& m_app;
    CFramesTree* m_pTree = nullptr;
    CConsoleFrame* m_pActive = nullptr;
    std::function<int()> m_toolMode;
    std::function<void()> m_activeObserver;
    QIcon m_frameIcon;
    QPointer<CFrameEditWindow> m_pSpareWindow;
    bool m_bReplacingFrames = false;
    CWindowCascade m_cascade;
    bool m_bShowGrid = false;
    bool m_bSnapToGrid = false;
    std::vector<std::unique_ptr<CScreenObject>> m_clipboard;
    CPasteOffset m_pasteOffset;
};

}  // namespace designer
