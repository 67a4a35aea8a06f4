#include "designer/editor/FrameWorkspace.h"

#include "ConsoleFrame.h"
#include "StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/FramesTree.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

namespace designer {

CFrameWorkspace::CFrameWorkspace(CDesignerApp& app, QWidget* parent) : QMdiArea(parent), m_app(app)
{
    setFocusPolicy(Qt::ClickFocus);
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

CFrameEditView* CFrameWorkspace::View() const
{
    return m_pActive ? CDesignerFrame::Of(*m_pActive).View() : nullptr;
}

CConsoleFrame* CFrameWorkspace::NewFrame(bool count)
{
    const auto [name, number] = m_pTree->NextFrameName();
    const ConsoleSettings& settings = m_app.Settings();
    auto frame = std::make_unique<CConsoleFrame>(m_app.Resolver(), settings.m_crDefaultBg);
    frame->m_strName = name;
    frame->m_nNumber = number;
    frame->SetTitle(settings.m_strDefaultTitle.c_str());
    frame->SetSize(settings.m_nDefaultWidth, settings.m_nDefaultHeight);
    frame->SetExtension(std::make_unique<CDesignerFrame>(*frame, *this));
    CConsoleFrame* made = frame.get();
    CDesignerFrame::Of(*made).Show();
    m_pTree->AddFrame(std::move(frame), true);
    if (count)
        m_app.UpdateChangeCount(true);
    return made;
}

void CFrameWorkspace::RepaintAllFrames()
{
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

std::optional<CommandState> CFrameWorkspace::QueryCommand(int id)
{
    CFrameEditView* view = View();
    switch (id) {
    case cmd::kShowHighlighted: return CommandState{true, m_app.m_bShowHighlighted};
    case cmd::kShadeLinks: return CommandState{true, m_app.m_bShadeLinks};
    case cmd::kProperties:
    case cmd::kSelectAll: return CommandState{view != nullptr};
    case cmd::kNewFrame:
    case cmd::kProjectSettings: return CommandState{true};
    case cmd::kRemoveFrame: return CommandState{m_pTree && m_pTree->SelectedFrame() != nullptr};
    // The frame's history, the clipboard and the layout commands work on
    // a selection that only the editing tools make; none runs here.
    case cmd::kUndo: case cmd::kRedo:
    case cmd::kCut: case cmd::kCopy: case cmd::kPaste:
    case cmd::kBringToFront: case cmd::kSendToBack:
    case cmd::kAlignLeft: case cmd::kAlignRight: case cmd::kAlignTop: case cmd::kAlignBottom:
    case cmd::kAlignHorzCenter: case cmd::kAlignVertCenter:
    case cmd::kCenterVertical: case cmd::kCenterHorizontal:
    case cmd::kSpaceAcross: case cmd::kSpaceDown: return CommandState{false};
    default: return std::nullopt;
    }
}

void CFrameWorkspace::RunCommand(int id)
{
    switch (id) {
    case cmd::kShowHighlighted:
        m_app.m_bShowHighlighted = !m_app.m_bShowHighlighted;
        RepaintAllFrames();
        break;
    case cmd::kShadeLinks:
        m_app.m_bShadeLinks = !m_app.m_bShadeLinks;
        RepaintAllFrames();
        break;
    case cmd::kProperties:
        if (CFrameEditView* view = View())
            QCoreApplication::postEvent(view, new CDesignerEvent(kCommandEvent, id));
        break;
    case cmd::kSelectAll:
        if (CFrameEditView* view = View())
            view->SelectAll(true);
        break;
    case cmd::kNewFrame: NewFrame(true); break;
    case cmd::kProjectSettings: RunProjectSettings(); break;
    case cmd::kRemoveFrame: QCoreApplication::postEvent(m_pTree, new CDesignerEvent(kCommandEvent, id)); break;
    default: break;
    }
}

void CFrameWorkspace::RunProjectSettings()
{
    if (!m_app.PropertyEditors().RunProjectSettings(m_app.Settings(), DesignerStrings().Text(61312), this, 0))
        return;
    m_app.UpdateChangeCount(true);
    if (QWidget* main = window())
        main->update();
    RepaintAllFrames();
}

bool CFrameWorkspace::event(QEvent* event)
{
    switch (int(event->type())) {
    case kActivateFrameEvent:
        // A frame removed since the event was posted is no longer found.
        m_pActive = m_pTree ? m_pTree->FindFrame(std::uint64_t(static_cast<CDesignerEvent*>(event)->First())) : nullptr;
        return true;
    case kFrameClosingEvent:
        if (m_pActive && CDesignerFrame::Of(*m_pActive).Serial() == std::uint64_t(static_cast<CDesignerEvent*>(event)->Second()))
            m_pActive = nullptr;
        return true;
    case kSetFontStyleEvent:
    case kSetTextColorEvent:
        // On to the active frame's editor, unchanged.
        if (CFrameEditView* view = View()) {
            const auto* e = static_cast<CDesignerEvent*>(event);
            QCoreApplication::postEvent(view, new CDesignerEvent(DesignerEvent(e->type()), e->First(), e->Second()));
        }
        return true;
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
    menu.exec(event->globalPos());
}

}  // namespace designer
