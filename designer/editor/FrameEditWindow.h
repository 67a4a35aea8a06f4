#pragma once

#include <QMdiSubWindow>

namespace designer {

class CDesignerFrame;
class CFrameEditView;

// The captioned window of a frame's editor in the workspace: system menu
// and minimise, no maximise. It keeps the frame's placement as it moves,
// tells the workspace when it is closed, and goes when closed.
class CFrameEditWindow : public QMdiSubWindow {
public:
    CFrameEditWindow(CDesignerFrame& frame, CFrameEditView* view);

protected:
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CDesignerFrame& m_frame;
};

}  // namespace designer
