/*
 * Turns a press, drag and release into a link object. Press fixes one corner and grabs the mouse,
 * Move updates the rectangle that PaintOverlay draws, and Release computes the final rectangle
 * with LinkRect before asking for the link's properties. Nothing in the frame changes until those
 * are accepted, so EndTracking can drop a drawing without undoing anything.
 */
#include "designer/editor/tools/LinkTool.h"

#include "model/ObjectProps.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/core/RectTracker.h"
#include "resources/StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/Snapper.h"
#include "designer/properties/LinkProperties.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/DesignerApp.h"
#include "designer/undo/InsertLinkCmd.h"

#include <QPainter>

#include <algorithm>

namespace designer {

namespace {

RECT Offset(RECT r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The right and bottom edges count as inside. The client must not be inverted, because std::clamp
// needs its lower bound at or below the upper one.
POINT Clamp(POINT point, const RECT& client)
{
    return {std::clamp(point.x, client.left, client.right), std::clamp(point.y, client.top, client.bottom)};
}

}  // namespace

RECT CLinkTool::LinkRect(POINT down, POINT point, const RECT& client)
{
    // The link is the rectangle shown while drawing: the release point is
    // held to the frame as the pointer was.
    const POINT p = Clamp(point, client);
    RECT r = {down.x, down.y, p.x, p.y};
    if (r.IsEmpty())
        return {};
    // Made at least 5 x 5, still inside the frame: at its right or bottom
    // edge the small link grows back into it.
    if (r.Width() < 5) {
        r.right = r.left + 5;
        // With client.right 100, a link from 98 to 100 is first widened to 103, then shifted by -3
        // to lie at 95 to 100. The max keeps the shift from carrying the left edge past
        // client.left when the client is narrower than 5.
        if (r.right > client.right)
            r = Offset(r, std::max(client.right - r.right, client.left - r.left), 0);
    }
    if (r.Height() < 5) {
        r.bottom = r.top + 5;
        if (r.bottom > client.bottom)
            r = Offset(r, 0, std::max(client.bottom - r.bottom, client.top - r.top));
    }
    return r;
}

void CLinkTool::Press(const ToolEvent& event)
{
    m_view.grabMouse();
    m_ptDown = m_view.ClampToClient(Snapped(event));
    m_bDrawing = true;
    m_rectTracked = {m_ptDown.x, m_ptDown.y, m_ptDown.x, m_ptDown.y};
}

void CLinkTool::Move(const ToolEvent& event)
{
    if (!m_bDrawing || (event.point.x == m_rectTracked.left && event.point.y == m_rectTracked.top))
        return;
    // Shown is what the release makes: drawn up or to the left of the
    // press, that is nothing.
    const POINT p = Clamp(Snapped(event), m_view.ClientRect());
    // Left and top stay at the press point, also when the rectangle collapses to nothing below.
    m_rectTracked = {m_ptDown.x, m_ptDown.y, p.x, p.y};
    if (m_rectTracked.IsEmpty())
        m_rectTracked = {m_ptDown.x, m_ptDown.y, m_ptDown.x, m_ptDown.y};
    m_view.update();
}

void CLinkTool::Release(const ToolEvent& event)
{
    if (!m_bDrawing)
        return;
    m_view.releaseMouse();
    // Tracking ends and the outline goes before the sheet opens, so IsTracking is already false
    // while the sheet runs.
    m_bDrawing = false;
    const RECT r = LinkRect(m_ptDown, Snapped(event), m_view.ClientRect());
    m_rectTracked = {};
    m_view.update();
    if (r.IsEmpty())
        return;
    CDesignerApp& app = m_view.App();
    const std::optional<ObjectProps> props = app.PropertyEditors().RunLinkSheet(
        CLinkProperties::NewLink(r), DesignerStrings().Text(strings::designer::kLinkPropertiesTitle), &m_view, 0);
    if (props)
        m_view.ExecuteAndPush(std::make_unique<CInsertLinkCmd>(m_view.Frame(), m_view.DesignerFrame(), *props));
    m_view.update();
}

// Takes just the grid from the snap options; smart guides play no part in drawing links.
POINT CLinkTool::Snapped(const ToolEvent& event) const
{
    return CSnapper::ToGrid(event.point,
                            m_view.DesignerFrame().Workspace().SnapOptions(event.modifiers, m_view.Zoom()).grid);
}

void CLinkTool::EndTracking()
{
    m_view.releaseMouse();
    Reset();
    m_view.update();
}

// Leaves the mouse grab and the painting alone; EndTracking adds those around it.
void CLinkTool::Reset()
{
    m_ptDown = {};
    m_bDrawing = false;
    m_rectTracked = {};
}

void CLinkTool::PaintOverlay(QPainter& painter)
{
    if (!m_bDrawing || m_rectTracked.IsEmpty())
        return;
    const QRect s = m_view.Zoom().ToScreen(m_rectTracked);
    CQtDrawingContext dc(painter);
    // QRect::right() is left + width - 1, so the exclusive edges that RECT uses are built from
    // width and height.
    CRectTracker({s.left(), s.top(), s.left() + s.width(), s.top() + s.height()},
                 CRectTracker::solidLine | CRectTracker::hatchInside)
        .Draw(dc);
}

}  // namespace designer
