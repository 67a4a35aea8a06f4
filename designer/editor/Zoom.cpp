#include "designer/editor/Zoom.h"

#include <algorithm>
#include <cstdlib>

namespace designer {

namespace {

// Each step as numerator and denominator, in the order of kSteps.
constexpr std::array<std::array<int, 2>, CZoom::kSteps.size()> kRatios = {
    {{1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1}, {3, 2}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}}};

// Floor division, for positions left of or above the frame too.
int FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return int((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

}  // namespace

CZoom CZoom::Percent(int percent)
{
    int best = 0;
    for (int i = 1; i < int(kSteps.size()); ++i)
        if (std::abs(kSteps[i] - percent) < std::abs(kSteps[best] - percent))
            best = i;
    return CZoom(best);
}

CZoom CZoom::Fit(QSize frame, QSize room)
{
    for (int i = int(kSteps.size()) - 1; i > 0; --i) {
        const QSize shown = CZoom(i).ToScreen(frame);
        if (shown.width() <= room.width() && shown.height() <= room.height())
            return CZoom(i);
    }
    return CZoom(0);
}

CZoom CZoom::In() const
{
    return CZoom(std::min(m_nStep + 1, int(kSteps.size()) - 1));
}

CZoom CZoom::Out() const
{
    return CZoom(std::max(m_nStep - 1, 0));
}

int CZoom::Num() const
{
    return kRatios[m_nStep][0];
}

int CZoom::Den() const
{
    return kRatios[m_nStep][1];
}

int CZoom::ToScreen(int frame) const
{
    return FloorDiv(static_cast<long long>(frame) * Num(), Den());
}

QPoint CZoom::ToScreen(POINT frame) const
{
    return {ToScreen(frame.x), ToScreen(frame.y)};
}

QRect CZoom::ToScreen(const RECT& frame) const
{
    const int left = ToScreen(frame.left), top = ToScreen(frame.top);
    return {left, top, ToScreen(frame.right) - left, ToScreen(frame.bottom) - top};
}

QSize CZoom::ToScreen(QSize frame) const
{
    return {ToScreen(frame.width()), ToScreen(frame.height())};
}

int CZoom::ToFrame(int screen) const
{
    // The screen pixel's centre, (2s + 1) / 2, in frame pixels.
    return FloorDiv((2LL * screen + 1) * Den(), 2LL * Num());
}

POINT CZoom::ToFrame(QPoint screen) const
{
    return {ToFrame(screen.x()), ToFrame(screen.y())};
}

RECT CZoom::ToFrame(const QRect& screen) const
{
    // Every frame pixel any of the screen pixels shows part of.
    const int left = FloorDiv(static_cast<long long>(screen.left()) * Den(), Num());
    const int top = FloorDiv(static_cast<long long>(screen.top()) * Den(), Num());
    const int right = -FloorDiv(-static_cast<long long>(screen.left() + screen.width()) * Den(), Num());
    const int bottom = -FloorDiv(-static_cast<long long>(screen.top() + screen.height()) * Den(), Num());
    return {left, top, right, bottom};
}

int CZoom::LengthToFrame(int screen) const
{
    if (screen <= 0)
        return 0;
    // The longest run of frame pixels that ToScreen makes no longer.
    return std::max(FloorDiv((static_cast<long long>(screen) + 1) * Den() - 1, Num()), 1);
}

}  // namespace designer
