#include "designer/editor/FrameEditView.h"

#include "ConsoleFrame.h"
#include "Dib.h"
#include "FramePainter.h"
#include "ImageObject.h"
#include "LinkObject.h"
#include "MessageBox.h"
#include "ObjectProps.h"
#include "QtDrawingContext.h"
#include "QtFontFactory.h"
#include "QtStoredText.h"
#include "RectTracker.h"
#include "ScreenObject.h"
#include "StringTables.h"
#include "TextObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/LinkProperties.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/undo/DeleteObjectCmd.h"
#include "designer/undo/ImagePropsCmd.h"
#include "designer/undo/InsertImageCmd.h"
#include "designer/undo/InsertLinkCmd.h"
#include "designer/undo/InsertTextCmd.h"
#include "designer/undo/LayoutCommands.h"
#include "designer/undo/LinkPropsCmd.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/ResizeLinkCmd.h"
#include "designer/undo/StackOrderCmd.h"
#include "designer/undo/TextPropsCmd.h"
#include "designer/undo/UndoStack.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace designer {

namespace {

std::function<void(CFrameEditView&)>& PaintObserver()
{
    static std::function<void(CFrameEditView&)> observer;
    return observer;
}

POINT ToPoint(const QPointF& p)
{
    return {int(p.x()), int(p.y())};
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT Offset(RECT r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT Normalised(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A selection mark lies 1 pixel outside its object on every side.
RECT MarkRect(const RECT& r)
{
    return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

// The sizing cursor of a link's handle (0 to 7).
Qt::CursorShape SizingCursor(int handle)
{
    switch (handle) {
    case 0: case 2: return Qt::SizeFDiagCursor;
    case 1: case 3: return Qt::SizeBDiagCursor;
    case 4: case 6: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
    }
}

}  // namespace

CFrameEditView::CFrameEditView(CDesignerFrame& frame) : m_pFrame(&frame)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);  // picture files, from a file manager
    // The frame takes the view's size: a frame with no pixels would be saved
    // as one that no program reads back.
    setMinimumSize(1, 1);
    Recount();
    UpdateCursor();
}

CFrameEditView::~CFrameEditView()
{
    // Words typed into a box whose editor goes are kept, never lost; a
    // frame that is going takes nothing more.
    if (m_pEdit && m_pFrame && !m_pFrame->m_bClosing)
        m_pEdit->Commit();
    if (m_pFrame)
        m_pFrame->ViewClosed();
}

void CFrameEditView::Detach()
{
    Forget();
    m_pFrame = nullptr;
    UpdateCursor();
    update();
}

void CFrameEditView::Bind(CDesignerFrame& frame)
{
    Forget();
    m_pFrame = &frame;
    Recount();
    UpdateCursor();
    update();
}

void CFrameEditView::Forget()
{
    // The frame is going: words still in a box have nowhere to go.
    if (CInPlaceEdit* edit = std::exchange(m_pEdit, nullptr)) {
        edit->SetCommitHandler({});
        edit->hide();
        edit->deleteLater();
    }
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_ptDown = {};
    m_bMoving = m_bMoved = false;
    m_ptGrab = m_ptBandStart = {};
    m_rectBand = m_rectTracked = m_rectLinkBefore = {};
    m_bBanding = m_bCreatingLink = m_bResizingLink = false;
    m_nHandle = -1;
    m_bMinimised = false;
    m_pCurrent = nullptr;
    m_selection.clear();
    m_nSelected = 0;
    m_hCursor.reset();
    m_nLineStep = 0;
    m_dragBase = QImage();
    m_dragOutlines.clear();
}

CConsoleFrame& CFrameEditView::Frame() const
{
    return m_pFrame->Frame();
}

CDesignerApp& CFrameEditView::App() const
{
    return m_pFrame->Workspace().App();
}

int CFrameEditView::ToolMode() const
{
    return m_pFrame->Workspace().ToolMode();
}

QSize CFrameEditView::sizeHint() const
{
    return m_pFrame ? QSize(Frame().m_nWidth, Frame().m_nHeight) : QSize();
}

void CFrameEditView::Recount()
{
    m_nSelected = 0;
    if (!m_pFrame)
        return;
    bool currentFound = false;
    for (CScreenObject* o : Frame().Objects()) {
        m_nSelected += o->IsHighlighted() ? 1 : 0;
        currentFound = currentFound || o == m_pCurrent;
    }
    if (!currentFound)
        m_pCurrent = nullptr;  // it left the frame
}

CScreenObject* CFrameEditView::ObjectAt(POINT point) const
{
    CConsoleFrame& frame = Frame();
    for (CScreenObject* o : frame.Objects())
        if (o->HitTest(point))
            return o;
    return nullptr;
}

void CFrameEditView::SelectAll(bool select)
{
    if (!m_pFrame || m_pEdit)
        return;
    m_nSelected = 0;
    // Only the marks that come or go are painted again, while they are few.
    QRegion marks;
    int changed = 0;
    for (CScreenObject* o : Frame().Objects()) {
        if (o->SetHighlighted(select) != select && ++changed <= kFewMarks)
            marks += MarkArea(*o);
        m_nSelected += select ? 1 : 0;
    }
    if (changed > kFewMarks)
        update();
    else if (!marks.isEmpty())
        update(marks);
}

void CFrameEditView::SelectOnly(CScreenObject& object)
{
    if (!m_pFrame || m_pEdit)
        return;
    if (m_pCurrent)
        update(MarkArea(*m_pCurrent));  // its mark is the current one's no more
    SelectAll(false);
    object.SetHighlighted(true);
    m_nSelected = 1;
    m_pCurrent = &object;
    update(MarkArea(object));
    ReportPosition();
}

QRect CFrameEditView::MarkArea(const CScreenObject& object)
{
    // The mark with a link's handles, which reach out of it.
    const RECT r = MarkRect(*object.GetRect());
    const int m = CRectTracker::kHandleSize + 1;
    return QRect(r.left - m, r.top - m, r.Width() + 2 * m, r.Height() + 2 * m);
}

std::vector<CScreenObject*> CFrameEditView::GetSelection()
{
    m_selection.clear();
    for (CScreenObject* o : Frame().Objects())
        if (o->IsHighlighted())
            m_selection.push_back(o);
    m_nSelected = int(m_selection.size());
    return m_selection;
}

void CFrameEditView::SaveOrigins()
{
    for (CScreenObject* o : GetSelection())
        o->SaveOrigin();
}

void CFrameEditView::MoveSelection(POINT& delta)
{
    const std::vector<CScreenObject*> selection = GetSelection();
    for (CScreenObject* o : selection) {
        const RECT moved = Offset(*o->GetRect(), delta.x, delta.y);
        if (Inside(moved, m_rectClient))
            continue;
        if (moved.left < m_rectClient.left || moved.right > m_rectClient.right)
            delta.x = 0;
        if (moved.top < m_rectClient.top || moved.bottom > m_rectClient.bottom)
            delta.y = 0;
    }
    // Only where an outline was or is now needs painting again.
    QRegion dirty;
    const auto outline = [](const RECT& r) { return QRect(r.left - 2, r.top - 2, r.Width() + 4, r.Height() + 4); };
    for (CScreenObject* o : selection) {
        const auto last = m_dragOutlines.find(o);
        if (last != m_dragOutlines.end())
            dirty += outline(last->second);
        o->Offset(delta.x, delta.y);
        m_dragOutlines[o] = *o->GetRect();
        dirty += outline(*o->GetRect());
        m_bMoved = true;
    }
    if (!m_dragBase.isNull())
        update(dirty.boundingRect());
}

void CFrameEditView::RecordMove()
{
    m_dragOutlines.clear();
    m_dragBase = QImage();
    auto multi = std::make_unique<CMultiCmd>();
    const std::vector<CScreenObject*> selection = GetSelection();
    for (CScreenObject* o : selection)
        multi->Add(std::make_unique<CMoveObjectCmd>(*o, *o->GetSavedOrigin()));
    // The objects stand at their new places already: recorded, not run.
    if (!selection.empty())
        m_pFrame->History().Push(std::move(multi));
}

void CFrameEditView::DeleteSelection()
{
    auto multi = std::make_unique<CMultiCmd>();
    bool any = false;
    for (CScreenObject* o : GetSelection()) {
        if (o == m_pCurrent) {
            m_pCurrent = nullptr;
            ReportPosition();
        }
        multi->Add(std::make_unique<CDeleteObjectCmd>(Frame(), *o));
        any = true;
    }
    if (any)
        ExecuteAndPush(std::move(multi));
    m_nSelected = 0;
    m_selection.clear();
}

bool CFrameEditView::ExecuteAndPush(std::unique_ptr<CUndoCommand> command)
{
    if (!command->Execute())
        return false;
    m_pFrame->History().Push(std::move(command));
    Recount();
    return true;
}

bool CFrameEditView::FitObject(CScreenObject& object)
{
    const RECT& r = *object.GetRect();
    if (Inside(r, m_rectClient))
        return true;
    if (ShowMessage(App().Boxes(), DesignerStrings().Text(61215), DesignerStrings().Text(57344),
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    const RECT u = {std::min(r.left, m_rectClient.left), std::min(r.top, m_rectClient.top),
                    std::max(r.right, m_rectClient.right), std::max(r.bottom, m_rectClient.bottom)};
    RECT& placed = m_pFrame->m_rectWnd;
    placed.right += u.Width() - m_rectClient.Width();
    placed.bottom += u.Height() - m_rectClient.Height();
    if (CFrameEditWindow* window = m_pFrame->Window())
        window->setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
    return true;
}

void CFrameEditView::ReportPosition()
{
    QWidget* main = window();
    if (!main)
        return;
    std::int64_t wparam = -1, lparam = 0;
    if (m_pCurrent) {
        const RECT& r = *m_pCurrent->GetRect();
        const auto pack = [](int low, int high) {
            return std::int64_t((std::uint32_t(std::uint16_t(high)) << 16) | std::uint16_t(low));
        };
        wparam = pack(r.left, r.top);
        lparam = pack(r.right, r.bottom);
    }
    QCoreApplication::postEvent(main, new CDesignerEvent(kShowPositionEvent, wparam, lparam));
}

void CFrameEditView::EndTextEdit()
{
    if (m_pEdit)
        m_pEdit->Commit();
}

// ---- Painting

void CFrameEditView::SetPaintObserver(std::function<void(CFrameEditView&)> observer)
{
    PaintObserver() = std::move(observer);
}

void CFrameEditView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        if (!m_dragBase.isNull()) {
            // While objects are dragged: the picture of the drag's start
            // with the moving outlines over it.
            painter.drawImage(0, 0, m_dragBase);
            PaintTracking(painter);
        } else if (m_pFrame) {
            // What the paint is for: the part of the frame that shows, or
            // what changed.
            // A few parts apart (the selection marks that came and went)
            // are painted each on its own, not all that lies between them.
            const QRegion& region = event->region();
            const auto paintPart = [&](const QRect& r) {
                const RECT seen{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                Paint(painter, &seen);
            };
            if (region.rectCount() > 1 && region.rectCount() <= 4) {
                for (const QRect& r : region) {
                    painter.setClipRect(r);
                    paintPart(r);
                }
            } else {
                paintPart(event->rect());
            }
        } else {
            // Between two frames (one left, the next not yet shown).
            painter.fillRect(event->rect(), palette().window());
        }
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
// marks in the same bottom-to-top walk; then the links top to bottom, and
// what the mouse is drawing.
void CFrameEditView::Paint(QPainter& painter, const RECT* seen)
{
    CQtDrawingContext dc(painter);
    CDesignerApp& app = App();
    CConsoleFrame& frame = Frame();
    CFramePainter::Paint(dc, frame, app.Settings(), width(), height(), {false, app.m_bShowHighlighted, seen},
                         [&](CScreenObject& o) {
                             if (o.GetType() == kImageObject)
                                 DrawMissingImage(painter, static_cast<const CImageObject&>(o));
                             if (o.IsHighlighted())
                                 DrawSelectionMark(dc, o);
                         });
    CDib none;
    for (CScreenObject* o : frame.Objects()) {
        if (o->GetType() != kLinkObject)
            continue;
        o->Draw(dc, none, {false, app.m_bShadeLinks});
        if (o->IsHighlighted())
            DrawSelectionMark(dc, *o);
    }
    if ((m_bCreatingLink || m_bResizingLink) && !m_rectTracked.IsEmpty())
        CRectTracker(m_rectTracked, m_bCreatingLink ? CRectTracker::solidLine | CRectTracker::hatchInside
                                                    : CRectTracker::solidLine | CRectTracker::resizeInside)
            .Draw(dc);
    if (m_bBanding && !m_rectBand.IsEmpty())
        CRectTracker(m_rectBand, CRectTracker::dottedLine).Draw(dc);
}

void CFrameEditView::PaintTracking(QPainter& painter)
{
    // Outlines 2 pixels wide, inverting what lies below them: four filled
    // bands each, which need no stroking.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const auto& [object, r] : m_dragOutlines) {
        const int w = r.Width(), h = r.Height();
        if (w <= 4 || h <= 4) {
            painter.fillRect(QRect(r.left, r.top, w, h), Qt::white);
            continue;
        }
        painter.fillRect(QRect(r.left, r.top, w, 2), Qt::white);
        painter.fillRect(QRect(r.left, r.bottom - 2, w, 2), Qt::white);
        painter.fillRect(QRect(r.left, r.top + 2, 2, h - 4), Qt::white);
        painter.fillRect(QRect(r.right - 2, r.top + 2, 2, h - 4), Qt::white);
    }
}

void CFrameEditView::DrawMissingImage(QPainter& painter, const CImageObject& image) const
{
    if (image.IsImageLoaded() || image.GetImageName().empty())
        return;
    // The bitmap was not found: a box with the file's name stands in its
    // place, so that the image can be found, moved, deleted or given
    // another bitmap.
    const RECT& r = *image.GetRect();
    const QRect box(r.left, r.top, r.Width(), r.Height());
    painter.save();
    painter.fillRect(box, QColor(224, 224, 224));
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const std::string& name = image.GetImageName();
    const std::size_t slash = name.find_last_of("/\\");
    painter.drawText(box.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     FromStored(slash == std::string::npos ? name : name.substr(slash + 1)));
    painter.restore();
}

void CFrameEditView::DrawSelectionMark(CDrawingContext& dc, const CScreenObject& object) const
{
    const RECT& r = *object.GetRect();
    unsigned style = CRectTracker::dottedLine;
    if (&object == m_pCurrent)
        style = object.GetType() == kLinkObject ? CRectTracker::hatchedBorder | CRectTracker::resizeInside
                                                : CRectTracker::hatchedBorder;
    CRectTracker(MarkRect(r), style).Draw(dc);
}

int CFrameEditView::HandleAt(const CScreenObject* link, POINT point)
{
    // The handles where the link's selection mark draws them.
    if (!link || link->GetType() != kLinkObject)
        return CRectTracker::hitNothing;
    const int hit = CRectTracker(MarkRect(*link->GetRect()), CRectTracker::hatchedBorder | CRectTracker::resizeInside)
                        .HitTest(point);
    return hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft ? hit : CRectTracker::hitNothing;
}

// ---- Window

void CFrameEditView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_rectClient = {0, 0, width(), height()};
    CFrameEditWindow* window = m_pFrame ? m_pFrame->Window() : nullptr;
    if (!window || window->isMinimized() || window->isShaded())
        return;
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

void CFrameEditView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A dialog or another window took the mouse along with the focus.
    if (event->reason() != Qt::PopupFocusReason && IsTracking())
        EndTracking();
}

void CFrameEditView::EndTracking()
{
    releaseMouse();
    if (m_bMoving) {
        m_bMoving = false;
        if (m_bMoved)
            RecordMove();
        m_bMoved = false;
    }
    if (m_bResizingLink) {
        m_bResizingLink = false;
        RecordLinkResize();
    }
    m_bBanding = false;
    m_bCreatingLink = false;
    m_rectBand = {};
    m_rectTracked = {};
    m_dragOutlines.clear();
    m_dragBase = QImage();
    update();
}

void CFrameEditView::RecordLinkResize()
{
    // A handle pressed and let go where it was changed nothing.
    if (m_pCurrent && m_pCurrent->GetType() == kLinkObject && *m_pCurrent->GetRect() != m_rectLinkBefore)
        m_pFrame->History().Push(std::make_unique<CResizeLinkCmd>(*static_cast<CLinkObject*>(m_pCurrent), m_rectLinkBefore));
}

void CFrameEditView::UpdateCursor()
{
    ShowCursor(m_hCursor);
}

void CFrameEditView::ShowCursor(std::optional<QCursor> cursor)
{
    m_hCursor = std::move(cursor);
    setCursor(m_hCursor ? *m_hCursor : (m_pFrame ? App().GetToolCursor() : QCursor(Qt::ArrowCursor)));
}

void CFrameEditView::SetSizingCursor(int handle)
{
    setCursor(QCursor(SizingCursor(handle)));
    m_hCursor.reset();
}

// ---- Mouse

void CFrameEditView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!hasFocus()) {
        QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                    new CDesignerEvent(kActivateFrameEvent, std::int64_t(m_pFrame->Serial())));
        if (CFrameEditWindow* w = m_pFrame->Window())
            w->raise();
        // Taking the focus ends a text being typed here.
        setFocus(Qt::MouseFocusReason);
        update();
    }
    const POINT point = ToPoint(event->position());
    m_ptDown = point;
    switch (ToolMode()) {
    case kToolLink:
        grabMouse();
        m_bCreatingLink = true;
        m_rectTracked = {point.x, point.y, point.x, point.y};
        break;
    case kToolPointer: PointerPress(point, event->modifiers()); break;
    case kToolText: TextPress(point); break;
    case kToolImage: ImagePress(); break;
    default: break;
    }
}

void CFrameEditView::PointerPress(POINT point, Qt::KeyboardModifiers modifiers)
{
    // A handle of the selected current link is pressed also where it
    // reaches out of the link or over another object.
    const bool onHandle = m_pCurrent && m_pCurrent->IsHighlighted() && HandleAt(m_pCurrent, point) >= 0;
    if (!onHandle)
        m_pCurrent = ObjectAt(point);
    ReportPosition();
    const bool adding = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!adding && (!m_pCurrent || !m_pCurrent->IsHighlighted()))
        SelectAll(false);
    if (m_pCurrent && !m_pCurrent->IsHighlighted()) {
        m_pCurrent->SetHighlighted(true);
        ++m_nSelected;
    }
    update();
    grabMouse();
    if (!m_pCurrent) {
        m_bBanding = true;
        m_ptBandStart = point;
        m_rectBand = {};
        return;
    }
    m_bMoving = true;
    m_bMoved = false;
    SaveOrigins();
    const RECT& r = *m_pCurrent->GetRect();
    m_ptGrab = {point.x - r.left, point.y - r.top};
    if (m_pCurrent->GetType() == kLinkObject) {
        m_rectLinkBefore = r;
        if (const int handle = HandleAt(m_pCurrent, point); handle != CRectTracker::hitNothing) {
            m_nHandle = handle;
            m_bMoving = false;
            m_bResizingLink = true;
            m_rectTracked = r;
        }
    }
}

void CFrameEditView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_pFrame)
        return;
    const POINT point = ToPoint(event->position());
    if (IsTracking() && !(event->buttons() & Qt::LeftButton)) {
        EndTracking();  // the release went elsewhere
        return;
    }
    if (m_bMoving) {
        if (std::abs(point.x - m_ptDown.x) > kDragThreshold || std::abs(point.y - m_ptDown.y) > kDragThreshold) {
            ShowCursor(QCursor(Qt::SizeAllCursor));
            if (m_dragBase.isNull())
                m_dragBase = Render();
            const RECT& r = *m_pCurrent->GetRect();
            POINT delta = {point.x - m_ptGrab.x - r.left, point.y - m_ptGrab.y - r.top};
            MoveSelection(delta);
            ReportPosition();
        }
        return;
    }
    if (m_bCreatingLink || m_bResizingLink) {
        if (point.x != m_rectTracked.left || point.y != m_rectTracked.top)
            LinkTracking(point);
        return;
    }
    if (ToolMode() == kToolPointer) {
        if (m_bBanding) {
            m_rectBand = Normalised(m_ptBandStart, point);
            update();
        } else if (const int handle = m_pCurrent && m_pCurrent->IsHighlighted() ? HandleAt(m_pCurrent, point) : -1;
                   handle != CRectTracker::hitNothing) {
            SetSizingCursor(handle);
            return;
        } else if (CScreenObject* under = ObjectAt(point)) {
            ShowCursor(QCursor(under->IsHighlighted() ? Qt::SizeAllCursor : Qt::CrossCursor));
            return;
        }
    }
    ShowCursor(std::nullopt);
}

POINT CFrameEditView::ClampToClient(POINT point) const
{
    return {std::clamp(point.x, m_rectClient.left, m_rectClient.right),
            std::clamp(point.y, m_rectClient.top, m_rectClient.bottom)};
}

void CFrameEditView::LinkTracking(POINT point)
{
    const POINT p = ClampToClient(point);
    if (m_bCreatingLink) {
        // Shown is what the release makes: drawn up or to the left of the
        // press, that is nothing.
        m_rectTracked = {m_ptDown.x, m_ptDown.y, p.x, p.y};
        if (m_rectTracked.IsEmpty())
            m_rectTracked = {m_ptDown.x, m_ptDown.y, m_ptDown.x, m_ptDown.y};
        update();
        return;
    }
    SetSizingCursor(m_nHandle);
    RECT& r = m_rectTracked;
    const int h = m_nHandle;
    if (h == 0 || h == 3 || h == 7)
        r.left = p.x > r.right ? r.right - 5 : p.x;
    if (h == 0 || h == 1 || h == 4)
        r.top = p.y > r.bottom ? r.bottom - 5 : p.y;
    if (h == 1 || h == 2 || h == 5)
        r.right = p.x;
    if (h == 2 || h == 3 || h == 6)
        r.bottom = p.y;
    if (r.Width() < 5)
        r.right = r.left + 5;
    if (r.Height() < 5)
        r.bottom = r.top + 5;
    m_pCurrent->SetRect(r);
    update();
}

void CFrameEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const POINT point = ToPoint(event->position());
    if (m_bMoving) {
        m_bMoving = false;
        releaseMouse();
        m_dragBase = QImage();
        m_dragOutlines.clear();
        update();
        if (m_bMoved)
            RecordMove();
        m_bMoved = false;
    } else if (m_bCreatingLink) {
        FinishLink(point);
    } else if (m_bResizingLink) {
        releaseMouse();
        m_bResizingLink = false;
        RecordLinkResize();
        m_rectTracked = {};
        ReportPosition();
        update();
    } else if (m_bBanding) {
        releaseMouse();
        m_bBanding = false;
        for (CScreenObject* o : Frame().Objects()) {
            if (!m_rectBand.IsEmpty() && Inside(*o->GetRect(), m_rectBand)) {
                o->SetHighlighted(true);
                m_pCurrent = o;
            }
        }
        Recount();
        update();
        ReportPosition();
        m_rectBand = {};
    }
    QWidget::mouseReleaseEvent(event);
}

void CFrameEditView::FinishLink(POINT point)
{
    releaseMouse();
    m_bCreatingLink = false;
    // The link is the rectangle shown while drawing: the release point is
    // held to the frame as the pointer was.
    const POINT p = ClampToClient(point);
    RECT r = {m_ptDown.x, m_ptDown.y, p.x, p.y};
    m_rectTracked = {};
    update();
    if (r.IsEmpty())
        return;
    // Made at least 5 x 5, still inside the frame: at its right or bottom
    // edge the small link grows back into it.
    if (r.Width() < 5) {
        r.right = r.left + 5;
        if (r.right > m_rectClient.right)
            r = Offset(r, std::max(m_rectClient.right - r.right, m_rectClient.left - r.left), 0);
    }
    if (r.Height() < 5) {
        r.bottom = r.top + 5;
        if (r.bottom > m_rectClient.bottom)
            r = Offset(r, 0, std::max(m_rectClient.bottom - r.bottom, m_rectClient.top - r.top));
    }
    const ObjectProps initial = CLinkProperties::NewLink(r);
    const std::optional<ObjectProps> props =
        App().PropertyEditors().RunLinkSheet(initial, DesignerStrings().Text(61321), this, 0);
    if (props)
        ExecuteAndPush(std::make_unique<CInsertLinkCmd>(Frame(), *m_pFrame, *props));
    update();
}

void CFrameEditView::TextPress(POINT point)
{
    // The press took the focus and so ended an edit; one that is somehow
    // still open ends now, and the press does nothing more.
    if (m_pEdit) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // The topmost text under the point, also below a link: a button is a
    // text with a link laid over it, and its words are edited here.
    CTextObject* under = nullptr;
    for (CScreenObject* o : Frame().Objects())
        if (o->GetType() == kTextObject && o->HitTest(point)) {
            under = static_cast<CTextObject*>(o);
            break;
        }
    if (under) {
        m_pCurrent = under;
        ReportPosition();
        BeginEditText(*under);
    } else {
        BeginNewText(point);
    }
}

void CFrameEditView::ImagePress()
{
    ObjectProps initial;
    initial.type = kImageObject;
    initial.rect = {m_ptDown.x, m_ptDown.y, m_ptDown.x, m_ptDown.y};
    const std::optional<ObjectProps> props = App().PropertyEditors().RunImageDialog(initial, this);
    if (props)
        ExecuteAndPush(std::make_unique<CInsertImageCmd>(Frame(), *m_pFrame, App().Resolver(), *props));
    update();
}

namespace {

// The local files a drag carries.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

}  // namespace

void CFrameEditView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_pFrame && !IsTracking() && !IsEditingText() && !DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_pFrame && !DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (!m_pFrame || files.empty())
        return;
    event->acceptProposedAction();
    DropPictures(files, ToPoint(event->position()));
}

bool CFrameEditView::DropPictures(const std::vector<std::string>& files, POINT point)
{
    if (!m_pFrame || IsTracking() || IsEditingText())
        return false;
    auto step = std::make_unique<CMultiCmd>();
    for (const std::string& file : files) {
        const std::optional<std::string> imported = CPictureImport::ImportChosen(App(), file);
        // The image dialog's own check: the bitmap is loaded into the
        // catalog, or the user is told why not.
        if (!imported || !CFieldExchange::CheckBitmap(App().Boxes(), App().Catalog(), *imported, nullptr))
            continue;
        ObjectProps props;
        props.type = kImageObject;
        props.rect = {point.x, point.y, point.x, point.y};
        props.imageFile = *imported;
        step->Add(std::make_unique<CInsertImageCmd>(Frame(), *m_pFrame, App().Resolver(), props));
    }
    if (step->IsEmpty())
        return false;
    const bool done = ExecuteAndPush(std::move(step));
    update();
    return done;
}

void CFrameEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The press before it was the tool's; a double click ends any drag.
    if (IsTracking())
        EndTracking();
    m_pCurrent = ObjectAt(ToPoint(event->position()));
    ReportPosition();
    RunProperties();
}

// ---- Keys

void CFrameEditView::keyPressEvent(QKeyEvent* event)
{
    if (!m_pFrame)
        return;
    // While the mouse tracks, keys wait: they would change what is moving.
    if (IsTracking())
        return;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelection();
        update();
        return;
    case Qt::Key_A:
        if (modifiers == Qt::ControlModifier) {
            SelectAll(true);
            update();
        }
        return;
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: {
        if (ToolMode() != kToolPointer || (modifiers & Qt::AltModifier))
            break;
        POINT delta = {event->key() == Qt::Key_Left ? -3 : event->key() == Qt::Key_Right ? 3 : 0,
                       event->key() == Qt::Key_Up ? -3 : event->key() == Qt::Key_Down ? 3 : 0};
        SaveOrigins();
        MoveSelection(delta);
        RecordMove();
        ReportPosition();
        update();
        return;
    }
    default:
        break;
    }
    if (ToolMode() != kToolPointer)
        QWidget::keyPressEvent(event);
}

// ---- Commands

void CFrameEditView::RunProperties()
{
    if (!m_pFrame)
        return;
    EndTextEdit();
    CPropertyEditors& editors = App().PropertyEditors();
    if (!m_pCurrent) {
        // Frame properties are not recorded for undo: OK counts one change.
        if (!editors.RunFrameSheet(Frame(), DesignerStrings().Text(61316), this, 0))
            return;
        App().UpdateChangeCount(true);
        m_pFrame->UpdateTitle();
        update();
        return;
    }
    ObjectProps props;
    m_pCurrent->GetProps(props);
    switch (props.type) {
    case kTextObject:
        if (const std::optional<TextDialogResult> edited = editors.RunTextDialog(props, this)) {
            const ObjectProps& p = edited->props;
            ExecuteAndPush(std::make_unique<CTextPropsCmd>(*static_cast<CTextObject*>(m_pCurrent), p.text, edited->font,
                                                           p.textColor, p.hiliteColor, POINT{p.rect.left, p.rect.top}));
        }
        break;
    case kLinkObject:
        if (const std::optional<ObjectProps> edited = editors.RunLinkSheet(props, DesignerStrings().Text(61321), this, 0))
            ExecuteAndPush(std::make_unique<CLinkPropsCmd>(*static_cast<CLinkObject*>(m_pCurrent), *edited));
        break;
    case kImageObject:
        if (const std::optional<ObjectProps> edited = editors.RunImageDialog(props, this))
            ExecuteAndPush(std::make_unique<CImagePropsCmd>(*m_pFrame, *static_cast<CImageObject*>(m_pCurrent),
                                                            edited->imageFile, edited->hasHiliteImage,
                                                            edited->hiliteImageFile, edited->transparent,
                                                            POINT{edited->rect.left, edited->rect.top}));
        break;
    default:
        break;
    }
    ReportPosition();
    update();
}

void CFrameEditView::UndoStep(bool redo)
{
    CUndoStack& history = m_pFrame->History();
    if (m_pEdit || (redo ? !history.CanRedo() : !history.CanUndo()))
        return;
    setFocus(Qt::OtherFocusReason);
    m_pCurrent = nullptr;
    if (redo)
        history.Redo();
    else
        history.Undo();
    Recount();
    update();
    ReportPosition();
}

void CFrameEditView::RunLayoutCommand(int id)
{
    if (!m_pFrame || IsTracking() || m_pEdit)
        return;
    CConsoleFrame& frame = Frame();
    switch (id) {
    case cmd::kBringToFront:
    case cmd::kSendToBack:
        // A step only where the order changes: the topmost brought to the
        // front stays where it is.
        if (m_pCurrent)
            ExecuteAndPush(std::make_unique<CStackOrderCmd>(
                frame, *m_pCurrent, id == cmd::kBringToFront ? CStackOrderCmd::To::Front : CStackOrderCmd::To::Back));
        update();
        return;
    default:
        break;
    }
    // Each arrangement checks its condition again, does its work and gives
    // the step to record (done already), or nothing.
    const std::vector<CScreenObject*> selection = GetSelection();
    std::unique_ptr<CUndoCommand> step;
    switch (id) {
    case cmd::kSpaceAcross: step = CLayoutCommands::SpaceEvenly(LayoutAxis::Horizontal, selection); break;
    case cmd::kSpaceDown: step = CLayoutCommands::SpaceEvenly(LayoutAxis::Vertical, selection); break;
    case cmd::kCenterHorizontal: step = CLayoutCommands::Center(LayoutAxis::Horizontal, selection, m_rectClient); break;
    case cmd::kCenterVertical: step = CLayoutCommands::Center(LayoutAxis::Vertical, selection, m_rectClient); break;
    case cmd::kAlignLeft: step = CLayoutCommands::Align(AlignTo::Left, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignRight: step = CLayoutCommands::Align(AlignTo::Right, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignTop: step = CLayoutCommands::Align(AlignTo::Top, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignBottom: step = CLayoutCommands::Align(AlignTo::Bottom, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignRightEdges: step = CLayoutCommands::Align(AlignTo::RightEdges, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignBottomEdges: step = CLayoutCommands::Align(AlignTo::BottomEdges, m_pCurrent, selection, m_rectClient); break;
    case cmd::kAlignHorzCenter:
        step = CLayoutCommands::Align(AlignTo::HorizontalCenter, m_pCurrent, selection, m_rectClient);
        break;
    case cmd::kAlignVertCenter:
        step = CLayoutCommands::Align(AlignTo::VerticalCenter, m_pCurrent, selection, m_rectClient);
        break;
    default: break;
    }
    if (step)
        m_pFrame->History().Push(std::move(step));
    ReportPosition();
    update();
}

void CFrameEditView::ApplyFontStyle(std::int32_t weight, bool italic, bool underline)
{
    ApplyToSelectedTexts([&](LOGFONT& font, COLORREF&, COLORREF&) {
        font.lfWeight = weight;
        font.lfItalic = italic ? 1 : 0;
        font.lfUnderline = underline ? 1 : 0;
    });
}

void CFrameEditView::ApplyTextColor(int which, COLORREF color)
{
    ApplyToSelectedTexts([&](LOGFONT&, COLORREF& text, COLORREF& hilite) { (which == 1 ? hilite : text) = color; });
}

void CFrameEditView::ApplyDefaultFont()
{
    ApplyToSelectedTexts([this](LOGFONT& font, COLORREF&, COLORREF&) { font = App().Settings().m_defaultFont; });
}

void CFrameEditView::ApplyToSelectedTexts(const std::function<void(LOGFONT&, COLORREF&, COLORREF&)>& change)
{
    if (!m_pFrame)
        return;
    // One step for all the texts the change reaches; texts it leaves as
    // they were are not part of it.
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : Frame().Objects()) {
        if (o->GetType() != kTextObject || !o->IsHighlighted())
            continue;
        auto* text = static_cast<CTextObject*>(o);
        const LOGFONT before = text->GetFont() ? text->GetFont()->GetLogFont() : App().Settings().m_defaultFont;
        LOGFONT font = before;
        COLORREF textColor = text->GetTextColor();
        COLORREF hiliteColor = text->GetHiliteColor();
        change(font, textColor, hiliteColor);
        if (font == before && textColor == text->GetTextColor() && hiliteColor == text->GetHiliteColor() &&
            text->GetFont())
            continue;
        const RECT& r = *text->GetRect();
        multi->Add(std::make_unique<CTextPropsCmd>(*text, std::string(text->GetText()), font, textColor, hiliteColor,
                                                   POINT{r.left, r.top}));
    }
    if (!multi->IsEmpty())
        ExecuteAndPush(std::move(multi));
    update();
}

void CFrameEditView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pFrame)
        return;
    // The commands go the way of every command, through the main window.
    QWidget* main = window();
    const auto post = [main](int id) { QCoreApplication::postEvent(main, new CDesignerEvent(kCommandEvent, id)); };
    QMenu menu(this);
    const auto add = [&](const char* text, int id, bool enabled) {
        QAction* action = menu.addAction(QString::fromUtf8(text), this, [post, id] { post(id); });
        action->setEnabled(enabled);
    };
    add("Bring To Front", cmd::kBringToFront, m_pCurrent != nullptr);
    add("Send To Back", cmd::kSendToBack, m_pCurrent != nullptr);
    menu.addSeparator();
    add("Cut", cmd::kCut, m_nSelected >= 1);
    add("Copy", cmd::kCopy, m_nSelected >= 1);
    add("Paste", cmd::kPaste, m_pFrame->Workspace().CanPaste());
    menu.addSeparator();
    add("Properties", cmd::kProperties, true);
    add("Project Settings", cmd::kProjectSettings, true);
    menu.exec(event->globalPos());
}

bool CFrameEditView::event(QEvent* event)
{
    // Only the designer's own events are CDesignerEvents.
    const auto designerEvent = [event] { return static_cast<const CDesignerEvent*>(event); };
    switch (int(event->type())) {
    case kCommandEvent: {
        const int id = int(designerEvent()->First());
        if (id == cmd::kProperties)
            RunProperties();
        else
            RunLayoutCommand(id);
        return true;
    }
    case kSetFontStyleEvent: {
        const std::int64_t style = designerEvent()->Second();
        ApplyFontStyle(std::int32_t(designerEvent()->First()), (style & 0xFF) != 0, ((style >> 16) & 0xFF) != 0);
        return true;
    }
    case kSetTextColorEvent:
        ApplyTextColor(int(designerEvent()->First()), COLORREF(designerEvent()->Second()));
        return true;
    case QEvent::WindowStateChange:
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

// ---- Typing in place

int CFrameEditView::MeasureLineHeight(const LOGFONT& font)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CQtDrawingContext dc(painter);
    const CFont measured(font);
    dc.SelectFont(&measured);
    const RECT r = dc.CalcTextRect("|;%$^", {0, 0, 0, 0});
    return r.Height();
}

void CFrameEditView::BeginNewText(POINT point)
{
    const LOGFONT& font = App().Settings().m_defaultFont;
    const int h = MeasureLineHeight(font);
    m_nLineStep = h + 5;
    const QRect rect(QPoint(point.x, point.y), QPoint(m_rectClient.right - 1, point.y + h + 5 - 1));
    m_pEdit = new CInPlaceEdit(this, CInPlaceEdit::kNewText, rect, CQtFontFactory::FontFor(font), std::string(),
                               m_nLineStep, m_rectClient.bottom);
    m_pEdit->SetCommitHandler([this](CInPlaceEdit& edit) { CommitEdit(edit); });
}

void CFrameEditView::BeginEditText(CTextObject& text)
{
    const LOGFONT font = text.GetFont() ? text.GetFont()->GetLogFont() : App().Settings().m_defaultFont;
    m_nLineStep = MeasureLineHeight(font) + 5;
    const RECT& r = *text.GetRect();
    const QRect rect(QPoint(r.left, r.top), QPoint(m_rectClient.right - 1 - 1, r.bottom + 5 - 1));
    m_pEdit = new CInPlaceEdit(this, CInPlaceEdit::kEditText, rect, CQtFontFactory::FontFor(font), std::string(text.GetText()),
                               m_nLineStep, m_rectClient.bottom);
    m_pEdit->SetCommitHandler([this](CInPlaceEdit& edit) { CommitEdit(edit); });
}

void CFrameEditView::CommitEdit(CInPlaceEdit& edit)
{
    if (&edit != m_pEdit || !m_pFrame)
        return;
    m_pEdit = nullptr;
    if (!edit.IsEmpty() && !edit.IsCancelled()) {
        const std::string words = edit.ReadBack();
        if (edit.GetKind() == CInPlaceEdit::kNewText) {
            ExecuteAndPush(std::make_unique<CInsertTextCmd>(Frame(), *m_pFrame, App().Settings(), words, m_ptDown));
        } else if (edit.IsModified() && m_pCurrent && m_pCurrent->GetType() == kTextObject) {
            auto* text = static_cast<CTextObject*>(m_pCurrent);
            const RECT& r = *text->GetRect();
            const LOGFONT font = text->GetFont() ? text->GetFont()->GetLogFont() : App().Settings().m_defaultFont;
            ExecuteAndPush(std::make_unique<CTextPropsCmd>(*text, words, font, text->GetTextColor(),
                                                           text->GetHiliteColor(), POINT{r.left, r.top}));
            ReportPosition();
        }
    }
    // The box goes once the event that ended it has been handled. Closed
    // while it had the keys (Escape, or a command that ends the typing),
    // it hands them back to the editor, not to whatever follows it.
    const bool hadFocus = edit.hasFocus();
    edit.hide();
    edit.deleteLater();
    if (hadFocus && isVisible())
        setFocus(Qt::OtherFocusReason);
    update();
}

}  // namespace designer
