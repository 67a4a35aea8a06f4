#pragma once

#include <QMdiSubWindow>

namespace designer {

class CDesignerFrame;
class CEditorScrollArea;
class CFrameEditView;

// The captioned window of a frame's editor in the workspace: system menu
// and minimise, no maximise. Its editor scrolls in it where the frame at
// its zoom is larger than the workspace. It keeps the frame's placement as it moves,
// tells the workspace when it is closed, and goes when closed. A window
// whose frame left the project can be given to another frame, its editor
// with it (the workspace keeps one for that, as making one costs much).
class CFrameEditWindow : public QMdiSubWindow {
public:
    explicit CFrameEditWindow(CDesignerFrame& frame);

    // The window's editor, for its life.
    CFrameEditView* View() const { return m_pView; }
    // Shows frame from now on.
    void Attach(CDesignerFrame& frame);
    // The frame leaves: the window and its editor show no frame any more.
    void Detach();
    // Sized to show the whole frame at the editor's zoom, or as much of it
    // as the workspace has room for (scrolling the rest); the frame keeps
    // its size.
    void FitToFrame();
    CEditorScrollArea& ScrollArea() const { return *m_pScroll; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CDesignerFrame* m_pFrame;
    CFrameEditView* m_pView;
    CEditorScrollArea* m_pScroll;
};

}  // namespace designer
