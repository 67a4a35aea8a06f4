#pragma once

#include "designer/editor/tools/EditorTool.h"

namespace designer {

// Draws a new link: pressed at one corner, dragged to the other (held to
// the frame), and given its properties in the link sheet on release. A
// link drawn up or to the left of the press is none; a small one grows to
// 5 x 5, staying inside the frame. Both corners snap to the grid when it
// is on.
class CLinkTool : public CEditorTool {
public:
    using CEditorTool::CEditorTool;

    void Press(const ToolEvent& event) override;
    void Move(const ToolEvent& event) override;
    void Release(const ToolEvent& event) override;
    bool IsTracking() const override { return m_bDrawing; }
    void EndTracking() override;
    void Reset() override;
    void PaintOverlay(QPainter& painter) override;

    // The link a release at point makes of a press at down inside client,
    // or an empty rectangle.
    static RECT LinkRect(POINT down, POINT point, const RECT& client);

private:
    // The event's point on the grid when snapping to it.
    POINT Snapped(const ToolEvent& event) const;

    POINT m_ptDown{};
    bool m_bDrawing = false;
    RECT m_rectTracked{};
};

}  // namespace designer
