/*
 * Hosts the windows of the frame editors and carries the shell's commands to the frame being
 * edited. QueryCommand tells whether a command can run now, and RunCommand runs it, either
 * directly or by an event posted to the view or the frames tree. Both start from the active frame,
 * which events naming a frame by its serial change. The clipboard and the grid, snapping and tab
 * choices belong to the workspace, so they are shared by its frames. Paste and Duplicate meet in
 * PutCopies, which makes the copies one undo step.
 */
#include "designer/editor/FrameWorkspace.h"

#include "model/ConsoleFrame.h"
#include "resources/StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/undo/CopyCommands.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/UndoStack.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/TextObject.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace designer {

CFrameWorkspace::CFrameWorkspace(CDesignerApp& app, QWidget* parent)
    : QMdiArea(parent), m_app(app), m_frameIcon(DesignerIcon())
{
    setFocusPolicy(Qt::ClickFocus);
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setDocumentMode(true);
    // With nothing stored the value reads as false, and the windows stay free.
    SetTabbed(DesignerSettings().value(QStringLiteral("TabbedFrames")).toBool());
}

QPoint CFrameWorkspace::PlaceWindow(const CFrameEditWindow& window)
{
    // The step between windows is the height of a caption, and at least 1 where the style reports
    // none.
    const int step = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return m_cascade.Place(window.size(), viewport()->size(), std::max(step, 1));
}

int CFrameWorkspace::GridSpacing()
{
    // The namespace is needed: the bare name would find this method and call itself without end.
    return designer::GridSpacing();
}

CSnapper::Options CFrameWorkspace::SnapOptions(Qt::KeyboardModifiers modifiers, const CZoom& zoom) const
{
    const bool off = modifiers & Qt::AltModifier;
    // Alt switches off the grid and the other snapping together, while the grid setting governs
    // the grid alone. The last value is 4 screen pixels turned into frame pixels: a factor of 2
    // gives 2, a factor of 0.5 gives 8, and a factor of 8 would give 0, so it is held at 1.
    return {off || !m_bSnapToGrid ? 0 : GridSpacing(), !off, std::max(1, int(4 / zoom.Factor()))};
}

void CFrameWorkspace::SetTabbed(bool tabbed)
{
    // Leaves before the setting is written, so the constructor's call with the default choice
    // stores nothing.
    if (tabbed == IsTabbed())
        return;
    setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    DesignerSettings().setValue(QStringLiteral("TabbedFrames"), tabbed);
}

CFrameEditView* CFrameWorkspace::View() const
{
    // Null with no active frame, and also when the active frame has no editor, so callers test the
    // view itself. A view that is not null implies that m_pActive is set.
    return m_pActive ? CDesignerFrame::Of(*m_pActive).View() : nullptr;
}

// Needs the frames tree, which names and numbers the frame and then owns it. With count false the
// project does not become changed: that is how its first, automatic frame is made.
CConsoleFrame* CFrameWorkspace::NewFrame(bool count)
{
    const auto [name, number] = m_pTree->NextFrameName();
    const ConsoleSettings& settings = m_app.Settings();
    auto frame = std::make_unique<CConsoleFrame>(m_app.Resolver(), settings.m_crDefaultBg);
    frame->m_strName = name;
    frame->m_nNumber = number;
    frame->SetTitle(settings.m_strDefaultTitle.c_str());
    frame->SetSize(settings.m_nDefaultWidth, settings.m_nDefaultHeight);
    // The designer part has to be in place before CDesignerFrame::Of can be used on the frame two
    // lines down.
    frame->SetExtension(std::make_unique<CDesignerFrame>(*frame, *this));
    // Kept because the owning pointer is moved into the tree before the frame is returned.
    CConsoleFrame* made = frame.get();
    CDesignerFrame::Of(*made).Show();
    m_pTree->AddFrame(std::move(frame), true);
    if (count)
        m_app.UpdateChangeCount(true);
    return made;
}

void CFrameWorkspace::RepaintAllFrames()
{
    // Can be asked for before the tree is set; frames without an open editor are passed over
    // below.
    if (!m_pTree)
        return;
    for (CConsoleFrame* frame : m_pTree->Frames())
        if (CFrameEditView* view = CDesignerFrame::Of(*frame).View())
            view->update();
}

void CFrameWorkspace::FrameTitleChanged(CConsoleFrame& frame)
{
    if (m_pTree)
        m_pTree->UpdateItem(frame);
}

CFrameEditWindow* CFrameWorkspace::TakeEditWindow(CDesignerFrame& frame)
{
    if (CFrameEditWindow* spare = m_pSpareWindow.data()) {
        // Cleared at once, so the timer set by ReleaseEditWindow finds no window and does not
        // delete one that is in use again.
        m_pSpareWindow = nullptr;
        spare->Attach(frame);
        return spare;
    }
    auto* window = new CFrameEditWindow(frame);
    addSubWindow(window);
    return window;
}

void CFrameWorkspace::ReleaseEditWindow(CFrameEditWindow* window)
{
    // One spare is enough: a second window released while it waits is deleted on the spot.
    if (m_pSpareWindow) {
        delete window;
        return;
    }
    // Making a window costs far more than showing another frame in one;
    // but a window kept is still one of the workspace's, so it does not
    // outlive what is being done now.
    window->Detach();
    // While a project's frames are being replaced the window stays on the screen for the next
    // frame to take. If none does, the guard's destructor hides it.
    if (!m_bReplacingFrames)
        window->hide();
    m_pSpareWindow = window;
    // Fires once control is back in the event loop and deletes whichever window is spare by then;
    // if it was taken, the pointer is null and the delete does nothing. Tied to the workspace, the
    // timer does not fire after it is gone.
    QTimer::singleShot(0, this, [this] { delete m_pSpareWindow.data(); });
}

CFrameWorkspace::CReplacingFrames::CReplacingFrames(CFrameWorkspace& workspace) : m_workspace(workspace)
{
    // Holds for the guard's life, so the windows released within it stay visible.
    m_workspace.m_bReplacingFrames = true;
    // The new project's first window opens in the middle.
    m_workspace.m_cascade.Restart();
}

CFrameWorkspace::CReplacingFrames::~CReplacingFrames()
{
    m_workspace.m_bReplacingFrames = false;
    // No frame took the window: it shows nothing and goes.
    if (CFrameEditWindow* spare = m_workspace.m_pSpareWindow.data())
        spare->hide();
}

int CFrameWorkspace::ToolMode() const
{
    // With no source for the mode set, the editors work with the pointer tool.
    return m_toolMode ? m_toolMode() : kToolPointer;
}

// An empty result means the command is not one the workspace knows, which is different from a
// known command that is disabled now.
std::optional<CommandState> CFrameWorkspace::QueryCommand(int id)
{
    CFrameEditView* view = View();
    // While the mouse drags, draws or resizes, nothing may change what it
    // holds; the view's own commands wait.
    const bool free = view && !view->IsTracking();
    const int selected = view ? view->SelectedCount() : 0;
    const bool current = view && view->Current();
    // Null without a view. Undo and Redo below test free first, which implies a view, so they do
    // not reach a null history.
    CUndoStack* history = m_pActive && view ? &CDesignerFrame::Of(*m_pActive).History() : nullptr;
    switch (id) {
    case cmd::kShowHighlighted: return CommandState{true, m_app.m_bShowHighlighted};
    case cmd::kShadeLinks: return CommandState{true, m_app.m_bShadeLinks};
    case cmd::kUndo: return CommandState{free && history->CanUndo()};
    case cmd::kRedo: return CommandState{free && history->CanRedo()};
    case cmd::kProperties:
    case cmd::kSelectAll: return CommandState{free};
    case cmd::kCut:
    case cmd::kCopy:
    case cmd::kDuplicate: return CommandState{free && selected >= 1};
    case cmd::kPaste: return CommandState{free && CanPaste()};
    case cmd::kBringToFront:
    case cmd::kSendToBack: return CommandState{free && current};
    // Aligning needs a current object and at least one more beside it.
    case cmd::kAlignLeft: case cmd::kAlignRight: case cmd::kAlignTop: case cmd::kAlignBottom:
    case cmd::kAlignRightEdges: case cmd::kAlignBottomEdges:
    case cmd::kAlignHorzCenter: case cmd::kAlignVertCenter: return CommandState{free && current && selected >= 2};
    case cmd::kCenterVertical: case cmd::kCenterHorizontal: return CommandState{free && selected >= 1};
    // Spacing needs three objects: with two there is no object between them to place.
    case cmd::kSpaceAcross: case cmd::kSpaceDown: return CommandState{free && selected >= 3};
    // These also work with no editor open; they are held back just while an open one tracks the
    // mouse.
    case cmd::kNewFrame:
    case cmd::kProjectSettings: return CommandState{!view || free};
    case cmd::kRemoveFrame: return CommandState{(!view || free) && m_pTree && m_pTree->SelectedFrame() != nullptr};
    // At the end of the range the next step is the same zoom, and the command is disabled.
    case cmd::kZoomIn: return CommandState{free && view->Zoom() != view->Zoom().In()};
    case cmd::kZoomOut: return CommandState{free && view->Zoom() != view->Zoom().Out()};
    case cmd::kActualSize:
    case cmd::kZoom200:
    case cmd::kFitFrame: return CommandState{free};
    case cmd::kTabbedFrames: return CommandState{true, IsTabbed()};
    case cmd::kShowGrid: return CommandState{true, m_bShowGrid};
    case cmd::kSnapToGrid: return CommandState{true, m_bSnapToGrid};
    default: return std::nullopt;
    }
}

// Does not ask QueryCommand again. The cases that use the view test it for null themselves, so a
// command that arrives after the last editor closed does nothing.
void CFrameWorkspace::RunCommand(int id)
{
    CFrameEditView* view = View();
    switch (id) {
    case cmd::kShowHighlighted:
        m_app.m_bShowHighlighted = !m_app.m_bShowHighlighted;
        RepaintAllFrames();
        break;
    case cmd::kShadeLinks:
        m_app.m_bShadeLinks = !m_app.m_bShadeLinks;
        RepaintAllFrames();
        break;
    case cmd::kUndo:
    case cmd::kRedo:
        if (view)
            view->UndoStep(id == cmd::kRedo);
        break;
    case cmd::kSelectAll:
        if (view) {
            view->SelectAll(true);
            view->ReportPosition();  // what shows the selection follows
        }
        break;
    case cmd::kCut: Cut(); break;
    case cmd::kCopy: Copy(); break;
    case cmd::kPaste: Paste(); break;
    case cmd::kDuplicate: Duplicate(); break;
    case cmd::kProperties:
    case cmd::kBringToFront:
    case cmd::kSendToBack:
        // Posted, so the view runs it from the event loop, after this call has returned to whoever
        // chose the command.
        if (view)
            QCoreApplication::postEvent(view, new CDesignerEvent(kCommandEvent, id));
        break;
    case cmd::kAlignLeft: case cmd::kAlignRight: case cmd::kAlignTop: case cmd::kAlignBottom:
    case cmd::kAlignRightEdges: case cmd::kAlignBottomEdges:
    case cmd::kAlignHorzCenter: case cmd::kAlignVertCenter:
    case cmd::kCenterVertical: case cmd::kCenterHorizontal:
    case cmd::kSpaceAcross: case cmd::kSpaceDown:
        if (view) {
            // The choice may have come from a menu or toolbar; with the focus back in the editor,
            // the next keys go to the objects just laid out.
            view->setFocus(Qt::OtherFocusReason);
            QCoreApplication::postEvent(view, new CDesignerEvent(kCommandEvent, id));
        }
        break;
    case cmd::kNewFrame: NewFrame(true); break;
    case cmd::kProjectSettings: RunProjectSettings(); break;
    case cmd::kRemoveFrame: QCoreApplication::postEvent(m_pTree, new CDesignerEvent(kCommandEvent, id)); break;
    case cmd::kTabbedFrames: SetTabbed(!IsTabbed()); break;
    case cmd::kShowGrid:
        m_bShowGrid = !m_bShowGrid;
        RepaintAllFrames();
        break;
    case cmd::kSnapToGrid: m_bSnapToGrid = !m_bSnapToGrid; break;
    case cmd::kZoomIn: case cmd::kZoomOut: case cmd::kActualSize: case cmd::kZoom200: case cmd::kFitFrame:
        if (view)
            view->SetZoom(ZoomFor(id, *view));
        break;
    default: break;
    }
}

CZoom CFrameWorkspace::ZoomFor(int id, const CFrameEditView& view) const
{
    switch (id) {
    case cmd::kZoomIn: return view.Zoom().In();
    case cmd::kZoomOut: return view.Zoom().Out();
    case cmd::kZoom200: return CZoom::Percent(200);
    case cmd::kFitFrame: {
        // The whole frame in the workspace at once, the window's caption
        // and edges around it.
        const CFrameEditWindow* window = CDesignerFrame::Of(view.Frame()).Window();
        // What the window needs besides the visible part of the frame. A window of 820 by 640
        // around a viewport of 800 by 600 leaves 20 by 40, so a workspace of 1000 by 700 has 980
        // by 660 for the frame.
        const QSize decoration = window ? window->size() - window->ScrollArea().viewport()->size() : QSize();
        const RECT frame = view.ClientRect();
        return CZoom::Fit(QSize(frame.Width(), frame.Height()), viewport()->size() - decoration);
    }
    // Actual Size comes here: a zoom made without arguments is the actual size.
    default: return CZoom();
    }
}

void CFrameWorkspace::Copy()
{
    CFrameEditView* view = View();
    if (!view)
        return;
    // Emptied before the selection is read, so copying with nothing selected leaves an empty
    // clipboard. The offset starts over as well, as the next paste is the first of new contents.
    m_clipboard.clear();
    m_pasteOffset.Reset();
    for (CScreenObject* o : view->GetSelection())
        m_clipboard.push_back(o->Clone());
}

void CFrameWorkspace::Cut()
{
    CFrameEditView* view = View();
    if (!view)
        return;
    // Has to come before the delete, which takes away the objects it reads.
    Copy();
    view->setFocus(Qt::OtherFocusReason);
    view->DeleteSelection();
    view->update();
}

void CFrameWorkspace::Paste()
{
    CFrameEditView* view = View();
    if (!view || m_clipboard.empty())
        return;
    // Plain pointers, for reading: the clipboard keeps its objects and can be pasted again.
    std::vector<const CScreenObject*> clips;
    for (const auto& o : m_clipboard)
        clips.push_back(o.get());
    PutCopies(*view, clips, m_pasteOffset.Next(*m_pActive));
}

void CFrameWorkspace::Duplicate()
{
    CFrameEditView* view = View();
    if (!view)
        return;
    // Bottom to top, each copy on top: the copies keep the originals' order.
    std::vector<CScreenObject*> selection = view->GetSelection();
    // The selection comes top to bottom, so it is turned round here. With A above B the list is B,
    // A, and the copy of A lands last, above the copy of B.
    const std::vector<const CScreenObject*> objects(selection.rbegin(), selection.rend());
    // The same shift each time, and the clipboard is left as it was.
    PutCopies(*view, objects, {CCopyCommands::kStep, CCopyCommands::kStep});
}

// Needs an active frame, which both callers have, since their view came from it.
void CFrameWorkspace::PutCopies(CFrameEditView& view, const std::vector<const CScreenObject*>& objects, POINT offset)
{
    CDesignerFrame& part = CDesignerFrame::Of(*m_pActive);
    std::unique_ptr<CUndoCommand> step =
        CCopyCommands::PasteCopies(*m_pActive, part, m_app.Resolver(), objects, offset);
    // No step was made, so the selection and the history stay as they are.
    if (!step)
        return;
    // The originals are deselected before the step runs; afterwards they would stay selected among
    // the copies, or the copies would be deselected too.
    view.SelectAll(false);
    // One step for all the copies, also where one did not fit.
    step->Execute();
    part.History().Push(std::move(step));
    view.GetSelection();  // exactly the new copies are selected
    view.ReportPosition();
    view.update();
}

void CFrameWorkspace::RunProjectSettings()
{
    // A dialog that is cancelled ends here, before the project counts as changed.
    if (!m_app.PropertyEditors().RunProjectSettings(
            m_app.Settings(), DesignerStrings().Text(strings::designer::kProjectSettingsTitle), this, 0))
        return;
    m_app.UpdateChangeCount(true);
    if (QWidget* main = window())
        main->update();
    RepaintAllFrames();
}

bool CFrameWorkspace::event(QEvent* event)
{
    // The designer's event types are not among the values QEvent names, so the switch works on
    // plain numbers.
    switch (int(event->type())) {
    // An active frame after this step was found through the tree, so the tree can be used below
    // without another test.
    case kActivateFrameEvent:
        // A frame removed since the event was posted is no longer found.
        SetActiveFrame(m_pTree ? m_pTree->FindFrame(std::uint64_t(static_cast<CDesignerEvent*>(event)->First()))
                               : nullptr);
        // The frames tree always shows the frame that commands go to, also
        // one whose editor the user clicked.
        if (m_pActive)
            m_pTree->MarkActiveFrame(*m_pActive);
        return true;
    case kFrameClosingEvent:
        // Closing another frame's window leaves the active frame alone; the serials are compared
        // because that frame may already be gone.
        if (m_pActive &&
            CDesignerFrame::Of(*m_pActive).Serial() == std::uint64_t(static_cast<CDesignerEvent*>(event)->Second()))
            SetActiveFrame(nullptr);
        return true;
    case kSetFontStyleEvent:
    case kSetTextColorEvent:
        // On to the active frame's editor, unchanged.
        if (CFrameEditView* view = View()) {
            // The event in hand is deleted by its sender's side once handled, so a fresh one with
            // the same type and values is posted on.
            const auto* e = static_cast<CDesignerEvent*>(event);
            QCoreApplication::postEvent(view, new CDesignerEvent(DesignerEvent(e->type()), e->First(), e->Second()));
        }
        return true;
    // A project's first frame is made for the user, not by him, so it does not count as a change.
    case kNewFirstFrameEvent:
        NewFrame(false);
        return true;
    default:
        return QMdiArea::event(event);
    }
}

void CFrameWorkspace::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QMdiArea::mousePressEvent(event);
}

void CFrameWorkspace::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands go the way of every command, through the main window.
    const auto post = [this](int id) {
        QCoreApplication::postEvent(window(), new CDesignerEvent(kCommandEvent, id));
    };
    QMenu menu(this);
    menu.addAction(QStringLiteral("New Frame"), this, [post] { post(cmd::kNewFrame); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Project Settings"), this, [post] { post(cmd::kProjectSettings); });
    // Returns when the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

}  // namespace designer
