#pragma once

#include "platform/core/Geometry.h"

#include <QPoint>
#include <Qt>

class QImage;
class QKeyEvent;
class QPainter;

namespace designer {

class CFrameEditView;

// A mouse event as a tool gets it: where in the frame, and where on the
// screen (for distances the user feels, as the drag threshold).
struct ToolEvent {
    POINT point;
    QPoint screen;
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
};

// One of the editor's tools. The view hands it the mouse and the keys
// (already in frame coordinates) while it is the chosen tool, and the
// moves and the release to the one that took a press until it stops
// tracking. A tool changes the frame only through the view's commands.
class CEditorTool {
public:
    explicit CEditorTool(CFrameEditView& view) : m_view(view) {}
    virtual ~CEditorTool() = default;
    CEditorTool(const CEditorTool&) = delete;
    CEditorTool& operator=(const CEditorTool&) = delete;

    // Chosen, and given up for another tool.
    virtual void Activate() {}
    virtual void Deactivate() {}

    virtual void Press(const ToolEvent& event) = 0;
    // A move while the tool tracks (the button held).
    virtual void Move(const ToolEvent&) {}
    virtual void Release(const ToolEvent&) {}
    // A move with no button held: the tool shows its cursor.
    virtual void Hover(const ToolEvent&);
    // Arrow keys and the like; false leaves the key to the view's parent.
    virtual bool Key(QKeyEvent&) { return false; }

    // A press started a drag, band or drawing that has not ended.
    virtual bool IsTracking() const { return false; }
    // The mouse was lost while tracking: what was done is kept and
    // recorded, what was being drawn is dropped.
    virtual void EndTracking() {}
    // The frame goes: everything held of it is forgotten.
    virtual void Reset() {}

    // A picture to show instead of painting the frame (while a drag
    // moves outlines over the frame as it was), or null.
    virtual const QImage* Backdrop() const { return nullptr; }
    // What the tool draws over the frame, in screen pixels.
    virtual void PaintOverlay(QPainter&) {}

protected:
    CFrameEditView& m_view;
};

}  // namespace designer
