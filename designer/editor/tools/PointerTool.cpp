/*
 * Runs the pointer's gestures as a small state machine: Press picks moving, resizing or banding,
 * Move feeds the one under way, and Release or EndTracking finishes it. Moves and resizes change
 * the objects live, and history is written at the end from the state saved at the press. During a
 * drag the view's picture is rendered once and kept as a backdrop, over which PaintOverlay draws
 * outlines and guides. The arrow keys go through the same save, move and record sequence in a
 * single call.
 */
#include "designer/editor/tools/PointerTool.h"

#include "model/ConsoleFrame.h"
#include "model/LinkObject.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/core/RectTracker.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/undo/ResizeLinkCmd.h"
#include "designer/undo/UndoStack.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace designer {

namespace {

// Shared edges count as inside, so an object exactly as large as the band is taken.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Puts the corners in order, so a band can be dragged in any direction from its start.
RECT Normalised(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The sizing cursor of a link's handle (0 to 7).
Qt::CursorShape SizingCursor(int handle)
{
    // Corners are 0 to 3 clockwise from the top left, sides 4 to 7 clockwise from the top. Resize
    // relies on the same numbering.
    switch (handle) {
    case 0: case 2: return Qt::SizeFDiagCursor;
    case 1: case 3: return Qt::SizeBDiagCursor;
    case 4: case 6: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
    }
}

}  // namespace

int CPointerTool::HandleAt(const CScreenObject* link, QPoint screen) const
{
    // The handles where the link's selection mark draws them, which keep
    // their screen size at every zoom.
    if (!link || link->GetType() != kLinkObject)
        return CRectTracker::hitNothing;
    const int hit = CRectTracker(m_view.MarkRect(*link->GetRect()), CRectTracker::hatchedBorder | CRectTracker::resizeInside)
                        .HitTest({screen.x(), screen.y()});
    // A hit outside the handle range, such as one in the middle of the mark, becomes hitNothing,
    // so callers can test for a handle alone.
    return hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft ? hit : CRectTracker::hitNothing;
}

void CPointerTool::Press(const ToolEvent& event)
{
    const POINT point = event.point;
    m_ptDown = point;
    m_ptDownScreen = event.screen;
    // A handle of the selected current link is pressed also where it
    // reaches out of the link or over another object.
    CScreenObject* current = m_view.Current();
    const bool onHandle = current && current->IsHighlighted() && HandleAt(current, event.screen) >= 0;
    if (!onHandle)
        current = m_view.SetCurrent(m_view.ObjectAt(point));
    m_view.ReportPosition();
    const bool adding = event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    // Pressing an object that is already selected keeps the whole selection, so that a group can
    // be dragged by any of its members.
    if (!adding && (!current || !current->IsHighlighted()))
        m_view.SelectAll(false);
    if (current && !current->IsHighlighted()) {
        current->SetHighlighted(true);
        m_view.Recount();
    }
    m_view.update();
    m_view.grabMouse();
    // A press on empty space starts a band. Its rectangle stays empty until the first Move, so a
    // plain click selects nothing in FinishBand.
    if (!current) {
        m_bBanding = true;
        m_ptBandStart = point;
        m_rectBand = {};
        return;
    }
    m_bMoving = true;
    m_bMoved = false;
    // Must come before the first MoveSelection, while the objects are still where the gesture
    // found them.
    m_view.SaveOrigins();
    const RECT& r = *current->GetRect();
    // Where inside the current object it was grabbed; Drag keeps this point under the pointer,
    // apart from snapping.
    m_ptGrab = {point.x - r.left, point.y - r.top};
    if (current->GetType() == kLinkObject) {
        m_rectLinkBefore = r;
        // A press on a handle turns the move into a resize. The two flags are never left set
        // together, since Move and Release handle one gesture at a time.
        if (const int handle = HandleAt(current, event.screen); handle != CRectTracker::hitNothing) {
            m_nHandle = handle;
            m_bMoving = false;
            m_bResizing = true;
            m_rectTracked = r;
        }
    }
}

void CPointerTool::Move(const ToolEvent& event)
{
    if (m_bMoving) {
        Drag(event);
    } else if (m_bResizing) {
        if (event.point.x != m_rectTracked.left || event.point.y != m_rectTracked.top)
            Resize(event.point, event.modifiers);
    } else if (m_bBanding) {
        m_rectBand = Normalised(m_ptBandStart, event.point);
        m_view.update();
    }
}

void CPointerTool::Drag(const ToolEvent& event)
{
    // Measured in screen pixels, so zoom does not matter: a distance of 5 on both axes is still a
    // click, 6 on either one drags.
    if (std::abs(event.screen.x() - m_ptDownScreen.x()) <= kDragThreshold &&
        std::abs(event.screen.y() - m_ptDownScreen.y()) <= kDragThreshold)
        return;
    m_view.ShowCursor(QCursor(Qt::SizeAllCursor));
    // Rendered before the first MoveSelection, so the backdrop shows the objects at their starting
    // places. A non-null image also tells PaintOverlay and Backdrop that a drag is being shown.
    if (m_dragBase.isNull())
        m_dragBase = m_view.Render();
    const RECT& r = *m_view.Current()->GetRect();
    // Relative to where the object is now, not where it started. Grabbed 10 pixels in, with its
    // left at 100 and the pointer at 130, it gets 20; if snapping then leaves it at 118, a pointer
    // at 131 gives 3. Snapping errors therefore do not add up.
    POINT delta = {event.point.x - m_ptGrab.x - r.left, event.point.y - m_ptGrab.y - r.top};
    // The selection's bounds come to rest on a guide or the grid.
    const std::vector<CScreenObject*> selection = m_view.GetSelection();
    RECT bounds = r;
    for (const CScreenObject* o : selection) {
        const RECT& b = *o->GetRect();
        bounds = {std::min(bounds.left, b.left), std::min(bounds.top, b.top), std::max(bounds.right, b.right),
                  std::max(bounds.bottom, b.bottom)};
    }
    // Unselected objects are the ones to align with; the moving ones would otherwise meet their
    // own edges.
    std::vector<RECT> others;
    for (const CScreenObject* o : m_view.Frame().Objects())
        if (!o->IsHighlighted())
            others.push_back(*o->GetRect());
    const CSnapper::Move snapped =
        CSnapper::SnapMove(bounds, delta, others, m_view.ClientRect(), Snapping(event.modifiers));
    delta = snapped.delta;
    m_view.MoveSelection(delta);
    // Only where an outline or guide was or is now needs painting again.
    QRegion dirty;
    for (const Guide& g : m_guides)
        dirty += GuideRect(g);
    // Guides are shown only if delta still equals the snapped move after MoveSelection; for any
    // other move they would mark an alignment that was not reached.
    m_guides = delta == snapped.delta ? snapped.guides : std::vector<Guide>();
    for (const Guide& g : m_guides)
        dirty += GuideRect(g);
    const auto outline = [this](const RECT& o) { return m_view.Zoom().ToScreen(o).adjusted(-2, -2, 2, 2); };
    for (CScreenObject* o : selection) {
        const auto last = m_dragOutlines.find(o);
        if (last != m_dragOutlines.end())
            dirty += outline(last->second);
        m_dragOutlines[o] = *o->GetRect();
        dirty += outline(*o->GetRect());
        // Tells Release and EndTracking that the press became a drag and has a move to record.
        m_bMoved = true;
    }
    m_view.update(dirty.boundingRect());
    m_view.ReportPosition();
}

CSnapper::Options CPointerTool::Snapping(Qt::KeyboardModifiers modifiers) const
{
    return m_view.DesignerFrame().Workspace().SnapOptions(modifiers, m_view.Zoom());
}

// A line one screen pixel thick at any zoom, running the full height or width of the client. Drag
// uses the same rectangle for repainting as PaintOverlay does for drawing.
QRect CPointerTool::GuideRect(const Guide& guide) const
{
    const CZoom& zoom = m_view.Zoom();
    const RECT client = m_view.ClientRect();
    return guide.upright ? QRect(zoom.ToScreen(guide.at), 0, 1, zoom.ToScreen(client.bottom))
                         : QRect(0, zoom.ToScreen(guide.at), zoom.ToScreen(client.right), 1);
}

void CPointerTool::Resize(POINT point, Qt::KeyboardModifiers modifiers)
{
    // Snapped first and clamped second, so a grid line beyond the frame cannot pull the edge
    // outside.
    const POINT p = m_view.ClampToClient(CSnapper::ToGrid(point, Snapping(modifiers).grid));
    m_view.SetSizingCursor(SizingCursor(m_nHandle));
    RECT& r = m_rectTracked;
    const int h = m_nHandle;
    // A left or top edge dragged past its opposite stops 5 short of it: with right at 100 and the
    // pointer at 120, left becomes 95.
    if (h == 0 || h == 3 || h == 7)
        r.left = p.x > r.right ? r.right - 5 : p.x;
    if (h == 0 || h == 1 || h == 4)
        r.top = p.y > r.bottom ? r.bottom - 5 : p.y;
    if (h == 1 || h == 2 || h == 5)
        r.right = p.x;
    if (h == 2 || h == 3 || h == 6)
        r.bottom = p.y;
    // Also catches a right or bottom edge dragged past its opposite: with left at 40 and the
    // pointer at 10, the width is -30 and right becomes 45.
    if (r.Width() < 5)
        r.right = r.left + 5;
    if (r.Height() < 5)
        r.bottom = r.top + 5;
    // The link itself changes with each move; no command exists until RecordResize compares it
    // with m_rectLinkBefore.
    m_view.Current()->SetRect(r);
    m_view.update();
}

void CPointerTool::Release(const ToolEvent&)
{
    if (m_bMoving) {
        m_view.releaseMouse();
        StopDrag();
        // The exchange reads and clears the flag in one step. A click that never passed the
        // threshold records nothing.
        if (std::exchange(m_bMoved, false))
            m_view.RecordMove();
    } else if (m_bResizing) {
        m_view.releaseMouse();
        m_bResizing = false;
        RecordResize();
        m_rectTracked = {};
        m_view.ReportPosition();
        m_view.update();
    } else if (m_bBanding) {
        m_view.releaseMouse();
        FinishBand();
    }
}

// Adds to the selection without clearing it, as Press has already done that unless Shift or Ctrl
// was held. Of several objects inside the band, the last in the frame's order ends up current. The
// band is emptied last because the loop reads it.
void CPointerTool::FinishBand()
{
    m_bBanding = false;
    for (CScreenObject* o : m_view.Frame().Objects()) {
        if (!m_rectBand.IsEmpty() && Inside(*o->GetRect(), m_rectBand)) {
            o->SetHighlighted(true);
            m_view.SetCurrent(o);
        }
    }
    m_view.Recount();
    m_view.update();
    m_view.ReportPosition();
    m_rectBand = {};
}

// Leaves m_bMoved alone, because the callers read it afterwards to decide whether to record.
void CPointerTool::StopDrag()
{
    m_bMoving = false;
    m_dragBase = QImage();
    m_dragOutlines.clear();
    m_guides.clear();
    m_view.update();
}

void CPointerTool::Hover(const ToolEvent& event)
{
    CScreenObject* current = m_view.Current();
    // Handles come before objects, in the same order as in Press, so the cursor announces what a
    // press would do.
    if (const int handle = current && current->IsHighlighted() ? HandleAt(current, event.screen) : -1;
        handle != CRectTracker::hitNothing)
        m_view.SetSizingCursor(SizingCursor(handle));
    else if (CScreenObject* under = m_view.ObjectAt(event.point))
        m_view.ShowCursor(QCursor(under->IsHighlighted() ? Qt::SizeAllCursor : Qt::CrossCursor));
    else
        m_view.ShowCursor(std::nullopt);
}

bool CPointerTool::Key(QKeyEvent& event)
{
    const int key = event.key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    // Every key is the pointer's; only the arrows (without Alt) move.
    if (!arrow || (event.modifiers() & Qt::AltModifier))
        return true;
    POINT delta = {key == Qt::Key_Left ? -kArrowStep : key == Qt::Key_Right ? kArrowStep : 0,
                   key == Qt::Key_Up ? -kArrowStep : key == Qt::Key_Down ? kArrowStep : 0};
    // Snapping to the grid, the current object goes to the next grid line.
    const int grid = Snapping(Qt::NoModifier).grid;
    if (const CScreenObject* current = m_view.Current(); grid > 0 && current) {
        const RECT& r = *current->GetRect();
        // Works whichever neighbouring line ToGrid returns. With a grid of 10 and v at 13, a line
        // of 10 or of 20 gives 20 going up and 10 going down; from 20 itself the steps lead to 30
        // and 10. Only the sign of step counts here, not kArrowStep's size.
        const auto next = [grid](int v, int step) {
            if (step == 0)
                return v;
            const int line = CSnapper::ToGrid(v, grid);
            return step > 0 ? (line > v ? line : line + grid) : (line < v ? line : line - grid);
        };
        // The whole selection gets the current object's delta, so other objects keep their
        // distance to it and may lie off the grid.
        delta = {next(r.left, delta.x) - r.left, next(r.top, delta.y) - r.top};
    }
    // Each key press saves, moves and records for itself, so it does not merge with a neighbouring
    // press here.
    m_view.SaveOrigins();
    m_view.MoveSelection(delta);
    m_view.RecordMove();
    m_view.ReportPosition();
    m_view.update();
    return true;
}

// Keeps what the gesture has done so far: a move or resize is recorded as on release, while an
// unfinished band is dropped without selecting.
void CPointerTool::EndTracking()
{
    m_view.releaseMouse();
    if (m_bMoving) {
        StopDrag();
        if (std::exchange(m_bMoved, false))
            m_view.RecordMove();
    }
    if (m_bResizing) {
        m_bResizing = false;
        RecordResize();
    }
    m_bBanding = false;
    m_rectBand = {};
    m_rectTracked = {};
    m_view.update();
}

void CPointerTool::RecordResize()
{
    // A handle pressed and let go where it was changed nothing.
    CScreenObject* current = m_view.Current();
    if (current && current->GetType() == kLinkObject && *current->GetRect() != m_rectLinkBefore)
        m_view.DesignerFrame().History().Push(
            std::make_unique<CResizeLinkCmd>(*static_cast<CLinkObject*>(current), m_rectLinkBefore));
}

// Forgets the gesture without recording it or calling the view. The outlines must go too, as their
// keys are pointers to the frame's objects.
void CPointerTool::Reset()
{
    m_ptDown = {};
    m_ptDownScreen = {};
    m_bMoving = m_bMoved = m_bBanding = m_bResizing = false;
    m_ptGrab = m_ptBandStart = {};
    m_rectBand = m_rectTracked = m_rectLinkBefore = {};
    m_nHandle = -1;
    m_dragBase = QImage();
    m_dragOutlines.clear();
    m_guides.clear();
}

void CPointerTool::PaintOverlay(QPainter& painter)
{
    const CZoom& zoom = m_view.Zoom();
    if (!m_dragBase.isNull()) {
        // Outlines 2 pixels wide, inverting what lies below them: four
        // filled bands each, which need no stroking.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (const auto& [object, frameRect] : m_dragOutlines) {
            const QRect r = zoom.ToScreen(frameRect);
            const int w = r.width(), h = r.height();
            // At 4 pixels or less the bands would meet or overlap, and inverting a pixel twice
            // restores it, so the whole rectangle is filled once.
            if (w <= 4 || h <= 4) {
                painter.fillRect(r, Qt::white);
                continue;
            }
            painter.fillRect(QRect(r.left(), r.top(), w, 2), Qt::white);
            painter.fillRect(QRect(r.left(), r.top() + h - 2, w, 2), Qt::white);
            // The side bands leave out the corners already inverted above. A 20 x 10 outline gets
            // two bands of 20 x 2 and two of 2 x 6.
            painter.fillRect(QRect(r.left(), r.top() + 2, 2, h - 4), Qt::white);
            painter.fillRect(QRect(r.left() + w - 2, r.top() + 2, 2, h - 4), Qt::white);
        }
        // Back to normal painting, or the guides would be inverted into the picture instead of
        // showing their own colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const Guide& g : m_guides)
            painter.fillRect(GuideRect(g), QColor(255, 0, 255));
        return;
    }
    CQtDrawingContext dc(painter);
    const auto screen = [&zoom](const RECT& r) {
        const QRect s = zoom.ToScreen(r);
        return RECT{s.left(), s.top(), s.left() + s.width(), s.top() + s.height()};
    };
    if (m_bResizing && !m_rectTracked.IsEmpty())
        CRectTracker(screen(m_rectTracked), CRectTracker::solidLine | CRectTracker::resizeInside).Draw(dc);
    if (m_bBanding && !m_rectBand.IsEmpty())
        CRectTracker(screen(m_rectBand), CRectTracker::dottedLine).Draw(dc);
}

}  // namespace designer
