#pragma once

#include "model/FrameExtension.h"
#include "platform/core/Geometry.h"
#include "designer/undo/ObjectFitter.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class CConsoleFrame;

namespace designer {

class CFrameEditView;
class CFrameEditWindow;
class CFrameWorkspace;
class CUndoStack;

// The designer's part of a frame: its editor window in the workspace,
// where that window was placed, its history of edits, and a serial number
// that posted events carry instead of the frame's address. The frame owns
// it.
class CDesignerFrame : public CFrameExtension, public CObjectFitter {
public:
    CDesignerFrame(CConsoleFrame& frame, CFrameWorkspace& workspace);
    ~CDesignerFrame() override;

    // The designer's part of frame (every frame of a project has one).
    static CDesignerFrame& Of(CConsoleFrame& frame);

    CConsoleFrame& Frame() const { return m_frame; }
    CFrameWorkspace& Workspace() const { return m_workspace; }
    std::uint64_t Serial() const { return m_nSerial; }

    // Opens the editor window (made, sized to the frame and centred the
    // first time), shows it, brings it to the top and gives it the focus;
    // with takeFocus false the focus stays where it is (a frame picked in
    // the frames tree leaves the keyboard to the tree).
    void Show(bool takeFocus = true);
    // The editor window's caption: name, ":" and title; the frames tree
    // item follows.
    void UpdateTitle();

    // The frame's editor, while its window is open.
    CFrameEditView* View() const { return m_pView; }
    CFrameEditWindow* Window() const;
    // Called by the view as its window goes.
    void ViewClosed();
    // Closes the editor at once, as the frame leaves the project.
    void CloseEditor();

    // The frame's own history of edits.
    CUndoStack& History() const { return *m_pUndo; }
    // Through the frame's editor; with no editor open the object stays.
    bool FitObject(CScreenObject& object) override;

    RECT m_rectWnd{};        // where the editor window was placed
    bool m_bClosing = false;  // the frame is being destroyed

private:
    CConsoleFrame& m_frame;
    CFrameWorkspace& m_workspace;
    std::uint64_t m_nSerial;
    QPointer<CFrameEditWindow> m_pWindow;
    CFrameEditView* m_pView = nullptr;
    std::unique_ptr<CUndoStack> m_pUndo;
};

}  // namespace designer
