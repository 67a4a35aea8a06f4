#pragma once

#include "platform/core/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace designer {

// An editor's magnification, one of a fixed set of steps, each an exact
// ratio (33 % is a third) so that frame and screen positions map to each
// other without drift. A frame pixel is the run of screen pixels that
// ToScreen gives its edges; a screen pixel shows the frame pixel under its
// centre.
class CZoom {
public:
    static constexpr std::array<int, 11> kSteps = {25, 33, 50, 67, 100, 150, 200, 300, 400, 600, 800};

    CZoom() = default;
    // The step nearest percent.
    static CZoom Percent(int percent);
    // The largest step at which a frame of size fits into room; the
    // smallest step when none does.
    static CZoom Fit(QSize frame, QSize room);

    int Percent() const { return kSteps[m_nStep]; }
    bool IsActualSize() const { return Percent() == 100; }
    // Screen pixels per frame pixel, exact (a third for 33 %).
    double Factor() const { return double(Num()) / Den(); }
    // The next step up or down; the last ones stay.
    CZoom In() const;
    CZoom Out() const;

    // A frame position or length on the screen.
    int ToScreen(int frame) const;
    QPoint ToScreen(POINT frame) const;
    QRect ToScreen(const RECT& frame) const;
    QSize ToScreen(QSize frame) const;
    // The frame pixel under a screen pixel.
    int ToFrame(int screen) const;
    POINT ToFrame(QPoint screen) const;
    // The frame pixels a screen rectangle reaches, whole.
    RECT ToFrame(const QRect& screen) const;
    // The most frame pixels a screen length shows (at least 1 for any
    // length that is not 0).
    int LengthToFrame(int screen) const;

    bool operator==(const CZoom&) const = default;

private:
    explicit CZoom(int step) : m_nStep(step) {}
    int Num() const;
    int Den() const;

    int m_nStep = 4;  // 100 %
};

}  // namespace designer
