#pragma once

#include "designer/editor/Snapper.h"
#include "designer/editor/tools/EditorTool.h"

#include <QImage>

#include <map>
#include <vector>

class CScreenObject;

namespace designer {

// Selects with clicks (Shift or Ctrl adding) and bands, moves the
// selection with the mouse past a threshold and with the arrow keys, and
// resizes the current link by its handles. A move or resize is one step of
// the history. Moves and resizes snap to the grid when it is on; a drag
// also to smart guides (Alt held: neither).
class CPointerTool : public CEditorTool {
public:
    using CEditorTool::CEditorTool;

    // How far (in screen pixels) the mouse goes before a press drags.
    static constexpr int kDragThreshold = 5;
    // How far an arrow key moves the selection, in frame pixels.
    static constexpr int kArrowStep = 3;

    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    void Hover(const ToolEvent& event) override;
    bool Key(QKeyEvent& event) override;
    bool IsTracking() const override { return m_bMoving || m_bBanding || m_bResizing; }
    void EndTracking() override;
    void Reset() override;
    const QImage* Backdrop() const override { return m_dragBase.isNull() ? nullptr : &m_dragBase; }
    void PaintOverlay(QPainter& painter) override;

    // The resize handle of link's selection mark under a screen point (0
    // to 7), or -1 (also for an object that is no link).
    int HandleAt(const CScreenObject* link, QPoint screen) const;

private:
    void Drag(const ToolEvent& event);
    void Resize(POINT point, Qt::KeyboardModifiers modifiers);
    void FinishBand();
    // Records the current link's resize as one step, if it changed.
    void RecordResize();
    void StopDrag();
    // The screen rectangle a guide is drawn in.
    QRect GuideRect(const Guide& guide) const;
    CSnapper::Options Snapping(Qt::KeyboardModifiers modifiers) const;

    POINT m_ptDown{};
    QPoint m_ptDownScreen;
    bool m_bMoving = false;
    bool m_bMoved = false;
    POINT m_ptGrab{};
    POINT m_ptBandStart{};
    RECT m_rectBand{};
    bool m_bBanding = false;
    bool m_bResizing = false;
    RECT m_rectTracked{};
    RECT m_rectLinkBefore{};
    int m_nHandle = -1;
    // While objects are dragged: the picture when the drag began, and the
    // outline last drawn for each moving object.
    QImage m_dragBase;
    std::map<const CScreenObject*, RECT> m_dragOutlines;
    // The smart guides the dragged selection meets now.
    std::vector<Guide> m_guides;
};

}  // namespace designer
