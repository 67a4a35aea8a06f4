/*
 * Keeps the selection in the objects themselves: the highlighted flag of each says whether it is
 * selected, while the count and the current object held here only follow those flags. Get and
 * Recount walk the frame and bring the count back in line with them. A drag runs SaveOrigins
 * first, then Move as often as needed, then RecordMove, which reads the saved origins. Deletion
 * goes through the frame's history as one step.
 */
#include "designer/editor/EditorSelection.h"

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/undo/DeleteObjectCmd.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/undo/UndoStack.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>

namespace designer {

namespace {

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// For use after objects may have left the frame, as in an undo. The current object is only
// compared by address, never read, so a pointer to an object that is gone does no harm here.
void CEditorSelection::Recount()
{
    m_nSelected = 0;
    bool currentFound = false;
    for (CScreenObject* o : m_view.Frame().Objects()) {
        m_nSelected += o->IsHighlighted() ? 1 : 0;
        currentFound = currentFound || o == m_pCurrent;
    }
    if (!currentFound)
        m_pCurrent = nullptr;  // it left the frame
}

CScreenObject* CEditorSelection::ObjectAt(POINT point) const
{
    for (CScreenObject* o : m_view.Frame().Objects())
        if (o->HitTest(point))
            return o;
    return nullptr;
}

void CEditorSelection::SelectAll(bool select)
{
    m_nSelected = 0;
    for (CScreenObject* o : m_view.Frame().Objects()) {
        o->SetHighlighted(select);
        m_nSelected += select ? 1 : 0;
    }
}

void CEditorSelection::SelectOnly(CScreenObject& object)
{
    SelectAll(false);
    object.SetHighlighted(true);
    m_nSelected = 1;
    m_pCurrent = &object;
}

std::vector<CScreenObject*> CEditorSelection::Get()
{
    std::vector<CScreenObject*> selection;
    for (CScreenObject* o : m_view.Frame().Objects())
        if (o->IsHighlighted())
            selection.push_back(o);
    m_nSelected = int(selection.size());
    return selection;
}

void CEditorSelection::SaveOrigins()
{
    for (CScreenObject* o : Get())
        o->SaveOrigin();
}

// A step that would cross an edge is dropped whole on that axis, not shortened: with client 0 to
// 100 across and an object's right edge at 95, a delta of (10, 3) becomes (0, 3).
void CEditorSelection::Move(POINT& delta, const RECT& client)
{
    const std::vector<CScreenObject*> selection = Get();
    for (CScreenObject* o : selection) {
        const RECT& r = *o->GetRect();
        const RECT moved = {r.left + delta.x, r.top + delta.y, r.right + delta.x, r.bottom + delta.y};
        if (Inside(moved, client))
            continue;
        if (moved.left < client.left || moved.right > client.right)
            delta.x = 0;
        if (moved.top < client.top || moved.bottom > client.bottom)
            delta.y = 0;
    }
    // Offsets wait until every object has been checked, so all move by the same delta and keep
    // their places relative to each other.
    for (CScreenObject* o : selection)
        o->Offset(delta.x, delta.y);
}

void CEditorSelection::RecordMove()
{
    auto multi = std::make_unique<CMultiCmd>();
    const std::vector<CScreenObject*> selection = Get();
    for (CScreenObject* o : selection)
        multi->Add(std::make_unique<CMoveObjectCmd>(*o, *o->GetSavedOrigin()));
    // The objects stand at their new places already: recorded, not run.
    if (!selection.empty())
        m_view.DesignerFrame().History().Push(std::move(multi));
}

void CEditorSelection::Delete()
{
    auto multi = std::make_unique<CMultiCmd>();
    bool any = false;
    for (CScreenObject* o : Get()) {
        if (o == m_pCurrent) {
            m_pCurrent = nullptr;
            m_view.ReportPosition();
        }
        multi->Add(std::make_unique<CDeleteObjectCmd>(m_view.Frame(), *o));
        any = true;
    }
    if (any)
        m_view.ExecuteAndPush(std::move(multi));
    m_nSelected = 0;
}

void CEditorSelection::ReportPosition(QWidget& main) const
{
    std::int64_t wparam = -1, lparam = 0;
    if (m_pCurrent) {
        const RECT& r = *m_pCurrent->GetRect();
        // Two 16-bit halves, x low and y high: left 10 and top 20 give 20 * 65536 + 10 = 1310730.
        // The unsigned casts keep a negative x out of the high half and the result from being
        // negative, so -1 can only mean no current object.
        const auto pack = [](int low, int high) {
            return std::int64_t((std::uint32_t(std::uint16_t(high)) << 16) | std::uint16_t(low));
        };
        wparam = pack(r.left, r.top);
        lparam = pack(r.right, r.bottom);
    }
    QCoreApplication::postEvent(&main, new CDesignerEvent(kShowPositionEvent, wparam, lparam));
}

void CEditorSelection::Clear()
{
    m_pCurrent = nullptr;
    m_nSelected = 0;
}

}  // namespace designer
