#pragma once

#include <QMdiSubWindow>

namespace designer {

class CDesignerFrame;
class CFrameEditView;

// The captioned window of a frame's editor in the workspace: system menu
// and minimise, no maximise. It keeps the frame's placement as it moves,
// tells the workspace when it is closed, and goes when closed. A window
// whose frame left the project can be given to another frame (the
// workspace keeps one hidden for that, as making one costs much).
class CFrameEditWindow : public QMdiSubWindow {
public:
    CFrameEditWindow(CDesignerFrame& frame, CFrameEditView* view);

    // Shows frame through view from now on.
    void Attach(CDesignerFrame& frame, CFrameEditView* view);
    // Hides the window and deletes its view: it shows no frame any more.
    void Detach();

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CDesignerFrame* m_pFrame;
};

}  // namespace designer
