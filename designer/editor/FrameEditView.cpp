#include "designer/editor/FrameEditView.h"

#include "ConsoleFrame.h"
#include "Dib.h"
#include "FramePainter.h"
#include "QtDrawingContext.h"
#include "RectTracker.h"
#include "ScreenObject.h"
#include "StringTables.h"
#include "TextObject.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

namespace designer {

CFrameEditView::CFrameEditView(CDesignerFrame& frame) : m_pFrame(&frame)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    for (CScreenObject* o = Frame().GetFirstObject(); o; o = Frame().GetNextObject())
        m_nSelected += o->IsHighlighted() ? 1 : 0;
}

CFrameEditView::~CFrameEditView()
{
    if (m_pFrame)
        m_pFrame->ViewClosed();
}

CConsoleFrame& CFrameEditView::Frame() const
{
    return m_pFrame->Frame();
}

CDesignerApp& CFrameEditView::App() const
{
    return m_pFrame->Workspace().App();
}

QSize CFrameEditView::sizeHint() const
{
    return m_pFrame ? QSize(Frame().m_nWidth, Frame().m_nHeight) : QSize();
}

void CFrameEditView::SelectAll(bool select)
{
    if (!m_pFrame)
        return;
    m_nSelected = 0;
    for (CScreenObject* o = Frame().GetFirstObject(); o; o = Frame().GetNextObject()) {
        o->SetHighlighted(select);
        m_nSelected += select ? 1 : 0;
    }
    update();
}

void CFrameEditView::RunProperties()
{
    if (!m_pFrame || m_pCurrent)
        return;
    // Frame properties are not recorded for undo: OK counts one change.
    if (!App().PropertyEditors().RunFrameSheet(Frame(), DesignerStrings().Text(61316), this, 0))
        return;
    App().UpdateChangeCount(true);
    update();
}

void CFrameEditView::ApplyFontStyle(std::int32_t weight, bool italic, bool underline)
{
    if (!m_pFrame)
        return;
    for (CScreenObject* o = Frame().GetFirstObject(); o; o = Frame().GetNextObject()) {
        if (o->GetType() != kTextObject || !o->IsHighlighted())
            continue;
        auto* text = static_cast<CTextObject*>(o);
        LOGFONT font = text->GetFont() ? text->GetFont()->GetLogFont() : App().Settings().m_defaultFont;
        font.lfWeight = weight;
        font.lfItalic = italic ? 1 : 0;
        font.lfUnderline = underline ? 1 : 0;
        text->SetFont(font);
    }
    update();
}

void CFrameEditView::ApplyTextColor(int which, COLORREF color)
{
    if (!m_pFrame)
        return;
    for (CScreenObject* o = Frame().GetFirstObject(); o; o = Frame().GetNextObject()) {
        if (o->GetType() != kTextObject || !o->IsHighlighted())
            continue;
        auto* text = static_cast<CTextObject*>(o);
        if (which == 1)
            text->SetColors(text->GetTextColor(), color);
        else
            text->SetColors(color, text->GetHiliteColor());
    }
    // The hilite colour does not show while editing.
    if (which == 0)
        update();
}

void CFrameEditView::ApplyDefaultFont()
{
    if (!m_pFrame)
        return;
    for (CScreenObject* o = Frame().GetFirstObject(); o; o = Frame().GetNextObject())
        if (o->GetType() == kTextObject && o->IsHighlighted())
            static_cast<CTextObject*>(o)->SetFont(App().Settings().m_defaultFont);
    update();
}

bool CFrameEditView::event(QEvent* event)
{
    // Only the designer's own events are CDesignerEvents.
    const auto designerEvent = [event] { return static_cast<const CDesignerEvent*>(event); };
    switch (int(event->type())) {
    case kCommandEvent:
        if (designerEvent()->First() == cmd::kProperties)
            RunProperties();
        return true;
    case kSetFontStyleEvent: {
        const std::int64_t style = designerEvent()->Second();
        ApplyFontStyle(std::int32_t(designerEvent()->First()), (style & 0xFF) != 0, ((style >> 16) & 0xFF) != 0);
        return true;
    }
    case kSetTextColorEvent:
        ApplyTextColor(int(designerEvent()->First()), COLORREF(designerEvent()->Second()));
        return true;
    default:
        return QWidget::event(event);
    }
}

namespace {

std::function<void(CFrameEditView&)>& PaintObserver()
{
    static std::function<void(CFrameEditView&)> observer;
    return observer;
}

}  // namespace

void CFrameEditView::SetPaintObserver(std::function<void(CFrameEditView&)> observer)
{
    PaintObserver() = std::move(observer);
}

void CFrameEditView::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        if (m_pFrame)
            Paint(painter);
    }
    if (PaintObserver())
        PaintObserver()(*this);
}

QImage CFrameEditView::Render()
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (m_pFrame)
        Paint(painter);
    return image;
}

// The frame as the player paints it, texts and images with their selection
// marks in the same bottom-to-top walk; then the links top to bottom.
void CFrameEditView::Paint(QPainter& painter)
{
    CQtDrawingContext dc(painter);
    CDesignerApp& app = App();
    CConsoleFrame& frame = Frame();
    CFramePainter::Paint(dc, frame, app.Settings(), width(), height(), {false, app.m_bShowHighlighted},
                         [&](CScreenObject& o) {
                             if (o.IsHighlighted())
                                 DrawSelectionMark(dc, o);
                         });
    CDib none;
    for (CScreenObject* o = frame.GetFirstObject(); o; o = frame.GetNextObject()) {
        if (o->GetType() != kLinkObject)
            continue;
        o->Draw(dc, none, {false, app.m_bShadeLinks});
        if (o->IsHighlighted())
            DrawSelectionMark(dc, *o);
    }
}

void CFrameEditView::DrawSelectionMark(CDrawingContext& dc, const CScreenObject& object) const
{
    const RECT& r = *object.GetRect();
    unsigned style = CRectTracker::dottedLine;
    if (&object == m_pCurrent)
        style = object.GetType() == kLinkObject ? CRectTracker::hatchedBorder | CRectTracker::resizeInside
                                                : CRectTracker::hatchedBorder;
    CRectTracker({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, style).Draw(dc);
}

void CFrameEditView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CFrameEditWindow* window = m_pFrame ? m_pFrame->Window() : nullptr;
    if (!window || window->isMinimized() || window->isShaded())
        return;
    m_rectClient = {0, 0, width(), height()};
    CConsoleFrame& frame = Frame();
    const bool changed = frame.m_nWidth != width() || frame.m_nHeight != height();
    frame.SetSize(width(), height());
    RECT& r = m_pFrame->m_rectWnd;
    r.right = r.left + window->width();
    r.bottom = r.top + window->height();
    // Only a resize the user sees is a change of the project (not the
    // window being laid out before it shows).
    if (changed && isVisible())
        App().UpdateChangeCount(true);
}

void CFrameEditView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_pFrame)
        return;
    QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                new CDesignerEvent(kActivateFrameEvent, std::int64_t(m_pFrame->Serial())));
    update();
}

void CFrameEditView::mouseMoveEvent(QMouseEvent* event)
{
    // The tool's cursor over the frame.
    setCursor(App().GetToolCursor());
    QWidget::mouseMoveEvent(event);
}

}  // namespace designer
