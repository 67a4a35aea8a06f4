#include "platform/core/RectTracker.h"

#include "platform/core/DrawingContext.h"

#include <utility>

namespace {

constexpr COLORREF kMarkColor = 0;  // black

RECT Normalized(const RECT& r)
{
    RECT n = r;
    if (n.left > n.right)
        std::swap(n.left, n.right);
    if (n.top > n.bottom)
        std::swap(n.top, n.bottom);
    return n;
}

bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Where a handle starts along one axis: flush with the near edge, flush
// with the far edge, or centred between them (rounded towards the near edge).
std::int32_t HandleStart(std::int32_t nearEdge, std::int32_t farEdge, int place)
{
    constexpr int size = CRectTracker::kHandleSize;
    switch (place) {
    case 0: return nearEdge;
    case 1: return nearEdge + (farEdge - nearEdge - size) / 2;
    default: return farEdge - size;
    }
}

// The hatched band along the inside of each edge; the side bands leave out
// the corners the top and bottom bands already cover.
void FillHatchedBorder(CDrawingContext& dc, const RECT& r)
{
    constexpr int w = CRectTracker::kBorderWidth;
    const RECT bands[] = {
        {r.left, r.top, r.right, r.top + w},
        {r.left, r.bottom - w, r.right, r.bottom},
        {r.left, r.top + w, r.left + w, r.bottom - w},
        {r.right - w, r.top + w, r.right, r.bottom - w},
    };
    for (const RECT& band : bands) {
        const RECT inside = IntersectRects(band, r);
        if (!inside.IsEmpty())
            dc.FillHatchedRect(inside, kMarkColor);
    }
}

}  // namespace

RECT CRectTracker::HandleRect(int handle) const
{
    // Column and row of each handle: 0 near edge, 1 middle, 2 far edge.
    static constexpr int kPlaces[8][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
    if (handle < hitTopLeft || handle > hitLeft)
        return {};
    const RECT r = Normalized(m_rect);
    const std::int32_t x = HandleStart(r.left, r.right, kPlaces[handle][0]);
    const std::int32_t y = HandleStart(r.top, r.bottom, kPlaces[handle][1]);
    // Cut to the rectangle, so that a small one's handles stay inside it
    // (they then overlap, and may be smaller than kHandleSize).
    return IntersectRects({x, y, x + kHandleSize, y + kHandleSize}, r);
}

int CRectTracker::HitTest(POINT point) const
{
    if (!Contains(Normalized(m_rect), point))
        return hitNothing;
    // Corners come first in the hit codes, so they win where handles overlap.
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle)
        if (Contains(HandleRect(handle), point))
            return handle;
    return hitMiddle;
}

void CRectTracker::Draw(CDrawingContext& dc) const
{
    const RECT r = Normalized(m_rect);
    if (m_nStyle & hatchInside)
        dc.FillHatchedRect(r, kMarkColor);
    if (m_nStyle & hatchedBorder)
        FillHatchedBorder(dc, r);
    if (m_nStyle & solidLine)
        dc.DrawRectOutline(r, CDrawingContext::LineStyle::Solid, kMarkColor);
    if (m_nStyle & dottedLine)
        dc.DrawRectOutline(r, CDrawingContext::LineStyle::Dotted, kMarkColor);
    if (m_nStyle & resizeInside)
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle)
            dc.FillSolidRect(HandleRect(handle), kMarkColor);
}
