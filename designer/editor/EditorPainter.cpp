#include "designer/editor/EditorPainter.h"

#include "model/ConsoleFrame.h"
#include "imaging/Dib.h"
#include "model/FramePainter.h"
#include "model/ImageObject.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtStoredText.h"
#include "platform/core/RectTracker.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/tools/EditorTool.h"
#include "designer/shell/DesignerApp.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace designer {

namespace {

std::function<void(CFrameEditView&)>& Observer()
{
    static std::function<void(CFrameEditView&)> observer;
    return observer;
}

}  // namespace

void CEditorPainter::SetObserver(std::function<void(CFrameEditView&)> observer)
{
    Observer() = std::move(observer);
}

void CEditorPainter::Painted(CFrameEditView& view)
{
    if (Observer())
        Observer()(view);
}

void CEditorPainter::Paint(QPainter& painter, const QRect* seen) const
{
    const CZoom& zoom = m_view.Zoom();
    CDesignerApp& app = m_view.App();
    CConsoleFrame& frame = m_view.Frame();
    const RECT& client = m_view.ClientRect();
    std::optional<RECT> seenInFrame;
    if (seen)
        seenInFrame = zoom.ToFrame(*seen);
    if (!zoom.IsActualSize())
        painter.scale(zoom.Factor(), zoom.Factor());
    CQtDrawingContext dc(painter);
    CFramePainter::Paint(dc, frame, app.Settings(), client.Width(), client.Height(),
                         {false, app.m_bShowHighlighted, seenInFrame ? &*seenInFrame : nullptr},
                         [&](CScreenObject& o) {
                             if (o.GetType() == kImageObject)
                                 DrawMissingImage(painter, static_cast<const CImageObject&>(o));
                             if (o.IsHighlighted())
                                 DrawSelectionMark(painter, o);
                         });
    for (CScreenObject* o : frame.Objects()) {
        if (o->GetType() != kLinkObject || o->GetRect()->IsEmpty())
            continue;
        if (app.m_bShadeLinks)
            CRectTracker(*o->GetRect(), CRectTracker::hatchInside).Draw(dc);
        DrawLinkOutline(painter, *o);
        if (o->IsHighlighted())
            DrawSelectionMark(painter, *o);
    }
    painter.resetTransform();
    if (m_view.DesignerFrame().Workspace().ShowGrid())
        DrawGrid(painter, seen ? *seen : QRect(QPoint(0, 0), m_view.size()));
}

void CEditorPainter::DrawGrid(QPainter& painter, const QRect& seen) const
{
    // A dot at every crossing, where the dots stand apart on the screen.
    const CZoom& zoom = m_view.Zoom();
    const int spacing = CFrameWorkspace::GridSpacing();
    if (zoom.ToScreen(spacing) < 4)
        return;
    const RECT area = zoom.ToFrame(seen);
    QPolygon dots;
    for (int y = area.top / spacing * spacing; y < area.bottom; y += spacing)
        for (int x = area.left / spacing * spacing; x < area.right; x += spacing)
            dots << zoom.ToScreen(POINT{x, y});
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QColor(128, 128, 128));
    painter.drawPoints(dots);
    painter.restore();
}

void CEditorPainter::PaintSeen(QPainter& painter, const QRect& seen, CEditorTool& tool) const
{
    if (const QImage* backdrop = tool.Backdrop()) {
        // While objects are dragged: the picture of the drag's start with
        // the moving outlines over it.
        painter.drawImage(0, 0, *backdrop);
    } else {
        Paint(painter, &seen);
    }
    tool.PaintOverlay(painter);
}

QImage CEditorPainter::Render(CEditorTool& tool) const
{
    QImage image(m_view.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Paint(painter);
    tool.PaintOverlay(painter);
    return image;
}

namespace {

QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

void CEditorPainter::DrawSelectionMark(QPainter& painter, const CScreenObject& object) const
{
    // In screen pixels, whatever the zoom: a thin outline, solid for the
    // current object and dashed for the rest of the selection, and the
    // current link's handles as crisp squares where the pointer finds them.
    const RECT mark = m_view.MarkRect(*object.GetRect());
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const bool current = &object == m_view.Current();
    QPen outline(QColor(QRgb(kMarkColour)), 1, current ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(outline);
    painter.drawRect(ToQRect(mark).adjusted(0, 0, -1, -1));
    if (current && object.GetType() == kLinkObject) {
        // Each handle's square is wholly the mark's colour, ringed in white
        // outside it so that it shows on dark backgrounds too.
        const CRectTracker tracker(mark, CRectTracker::resizeInside);
        for (int handle = CRectTracker::hitTopLeft; handle <= CRectTracker::hitLeft; ++handle) {
            const QRect square = ToQRect(tracker.HandleRect(handle));
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(square.adjusted(-1, -1, 0, 0));
            painter.fillRect(square, QColor(QRgb(kMarkColour)));
        }
    }
    painter.restore();
}

void CEditorPainter::DrawLinkOutline(QPainter& painter, const CScreenObject& link) const
{
    // Two tones, so that the outline shows on any background: a light line
    // under a dark dashed one, one screen pixel wide at every zoom.
    const QRect r = m_view.Zoom().ToScreen(*link.GetRect()).adjusted(0, 0, -1, -1);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(r);
    QPen dark(QColor(32, 32, 32), 1, Qt::CustomDashLine);
    dark.setDashPattern({3, 3});
    painter.setPen(dark);
    painter.drawRect(r);
    painter.restore();
}

void CEditorPainter::DrawMissingImage(QPainter& painter, const CImageObject& image) const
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

}  // namespace designer
