#include "runtime/ConsoleView.h"

#include "runtime/ConsoleApp.h"
#include "model/ConsoleFrame.h"
#include "model/FramePainter.h"
#include "runtime/HandCursor.h"
#include "model/LinkObject.h"
#include "platform/gui/QtDrawingContext.h"

#include <QMouseEvent>
#include <QPainter>

namespace runtime {

namespace {

RECT Normalized(const RECT& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

RECT Union(const RECT& a, const RECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

CConsoleView::CConsoleView(CConsoleApp& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_hHand(HandCursor()),
      m_soundPlayer([&app](const std::string& name) { app.PlaySound(name); })
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setCursor(Qt::ArrowCursor);
}

void CConsoleView::SetFrame(CConsoleFrame* frame)
{
    m_pFrame = frame;
    update();
    if (frame && frame->m_bHasSound)
        m_soundPlayer(frame->m_strSound);
}

void CConsoleView::ClearHighlights()
{
    if (!m_pFrame)
        return;
    for (CScreenObject* o : m_pFrame->Objects())
        o->SetHighlighted(false);
    update();
}

void CConsoleView::paintEvent(QPaintEvent*)
{
    ++m_nPaints;
    {
        QPainter painter(this);
        if (m_pFrame)
            PaintFrame(painter);
    }
    if (m_paintObserver)
        m_paintObserver(*this);
}

// Qt paints widgets off screen and shows the result in one copy, so
// nothing flickers.
void CConsoleView::PaintFrame(QPainter& painter)
{
    CQtDrawingContext dc(painter);
    CFramePainter::Paint(dc, *m_pFrame, m_app.Settings(), width(), height(), {});
}

QImage CConsoleView::Render()
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (m_pFrame)
        PaintFrame(painter);
    return image;
}

void CConsoleView::mouseMoveEvent(QMouseEvent* event)
{
    HoverAt(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CConsoleView::HoverAt(const QPoint& point)
{
    if (!m_pFrame)
        return;
    const POINT p{point.x(), point.y()};
    RECT under{};
    const std::string* sound = nullptr;
    for (CLinkObject* link : m_pFrame->Links()) {
        if (!link->HitTest(p)) {
            link->SetHighlighted(false);
            continue;
        }
        if (!link->IsHighlighted()) {
            link->SetHighlighted(true);
            ApplyCursor(link->m_nCursor);
            if (link->m_bHasOverSound)
                sound = &link->m_strOverSound;
        }
        under = under == RECT{} ? *link->GetRect() : Union(under, *link->GetRect());
    }
    if (under.IsEmpty()) {
        m_hCurrent.reset();
        setCursor(Qt::ArrowCursor);
    }
    under = Normalized(under);
    bool changed = false;
    for (CScreenObject* o : m_pFrame->ShownObjects()) {
        const bool over = !IntersectRects(Normalized(*o->GetRect()), under).IsEmpty();
        if (over != o->IsHighlighted()) {
            o->SetHighlighted(over);
            changed = true;
        }
    }
    if (changed)
        update();
    if (sound)
        m_soundPlayer(*sound);
}

void CConsoleView::ApplyCursor(std::int32_t linkCursor)
{
    switch (linkCursor) {
    case kCursorArrow: m_hCurrent.reset(); break;
    case kCursorHand: m_hCurrent = m_hHand; break;
    case kCursorHelp: m_hCurrent = QCursor(Qt::WhatsThisCursor); break;
    case kCursorCrosshair: m_hCurrent = QCursor(Qt::CrossCursor); break;
    case kCursorIBeam: m_hCurrent = QCursor(Qt::IBeamCursor); break;
    default: return;  // an unknown cursor keeps what shows
    }
    setCursor(m_hCurrent ? *m_hCurrent : QCursor(Qt::ArrowCursor));
}

void CConsoleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ClickAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

// Qt turns the second press of a double click into this event, whose default
// is another press. A link acts once for the pair: the second press does
// nothing, so a double-clicked link starts one program, or jumps one frame.
void CConsoleView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CConsoleView::ClickAt(const QPoint& point)
{
    if (!m_pFrame)
        return;
    const POINT p{point.x(), point.y()};
    for (CScreenObject* o : m_pFrame->Objects()) {
        if (o->GetType() != kLinkObject || !o->HitTest(p))
            continue;
        auto* link = static_cast<CLinkObject*>(o);
        if (link->m_bHasClickSound)
            m_soundPlayer(link->m_strClickSound);
        ClearHighlights();
        if (m_linkHandler)
            m_linkHandler(*link);
        return;  // only the topmost link acts
    }
}

void CConsoleView::leaveEvent(QEvent* event)
{
    // The pointer went onto the caption, the border or elsewhere.
    ClearHighlights();
    QWidget::leaveEvent(event);
}

}  // namespace runtime
