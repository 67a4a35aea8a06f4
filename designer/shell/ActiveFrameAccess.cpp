/*
 * Carries the panels' requests to the view of the workspace's active frame. The view is looked up
 * afresh in each call, as another frame may have become active since the last one. The calls that
 * select or change objects do nothing while the view is tracking, and otherwise end an open text
 * edit before they act.
 */
#include "designer/shell/ActiveFrameAccess.h"

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/undo/UndoCommand.h"

namespace designer {

void CActiveFrameAccess::Select(const std::vector<CScreenObject*>& objects, CScreenObject* current)
{
    CFrameEditView* view = m_workspace.View();
    if (!view || view->IsTracking())
        return;
    view->EndTextEdit();
    // An empty list or a missing current object both clear the selection.
    if (objects.empty() || !current) {
        view->SelectAll(false);
        view->ReportPosition();
        return;
    }
    // The current one through the view, which keeps it and paints its mark;
    // the others beside it.
    view->SelectOnly(*current);
    if (objects.size() == 1)
        return;
    // SelectOnly has just left the current object as the only one selected, so the highlights are
    // added after it; the other order would lose them.
    for (CScreenObject* o : objects)
        o->SetHighlighted(true);
    view->GetSelection();  // counts them
    view->update();
}

void CActiveFrameAccess::OpenProperties(CScreenObject& object)
{
    CFrameEditView* view = m_workspace.View();
    if (!view || view->IsTracking())
        return;
    view->EndTextEdit();
    view->SelectOnly(object);
    view->RunProperties();
}

void CActiveFrameAccess::DeleteSelection()
{
    CFrameEditView* view = m_workspace.View();
    if (!view || view->IsTracking())
        return;
    view->EndTextEdit();
    view->DeleteSelection();
    view->ReportPosition();
    view->update();
}

bool CActiveFrameAccess::Run(std::unique_ptr<CUndoCommand> command)
{
    CFrameEditView* view = m_workspace.View();
    // When refused, the command is destroyed without having run, and the caller learns it from the
    // false.
    if (!view || view->IsTracking())
        return false;
    view->EndTextEdit();
    const bool done = view->ExecuteAndPush(std::move(command));
    view->ReportPosition();
    view->update();
    return done;
}

RECT CActiveFrameAccess::Bounds() const
{
    const CFrameEditView* view = m_workspace.View();
    // With no view the rectangle is all zeros.
    return view ? RECT{0, 0, view->width(), view->height()} : RECT{};
}

CObjectFitter* CActiveFrameAccess::Fitter()
{
    CConsoleFrame* frame = m_workspace.ActiveFrame();
    return frame && m_workspace.View() ? &CDesignerFrame::Of(*frame) : nullptr;
}

}  // namespace designer
