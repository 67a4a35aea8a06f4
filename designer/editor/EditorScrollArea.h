#pragma once

#include <QScrollArea>

#include <functional>
#include <optional>

namespace designer {

class CFrameEditView;

// What an editor window holds: its editor, scrolled when the frame at its
// zoom is larger than the window. While the whole frame shows, resizing
// the window resizes the frame (by the size divided by the zoom); while
// only part of it shows, a resize shows more or less of it. The wheel
// scrolls down and up, with Shift across.
class CEditorScrollArea : public QScrollArea {
public:
    explicit CEditorScrollArea(CFrameEditView* view);

    QSize sizeHint() const override;
    // Runs change (of the editor's zoom) keeping the frame point under
    // anchor (a point of the editor; else the middle of what shows) where
    // it is on the screen, as far as scrolling can.
    void KeepInPlace(std::optional<QPoint> anchor, const std::function<void()>& change);
    // While one lives, the window is being sized by the program (to fit a
    // zoom or a frame's new size): the frame keeps its size.
    class CFitting {
    public:
        explicit CFitting(CEditorScrollArea& area) : m_area(area), m_bWas(area.m_bFitting) { area.m_bFitting = true; }
        ~CFitting() { m_area.m_bFitting = m_bWas; }
        CFitting(const CFitting&) = delete;
        CFitting& operator=(const CFitting&) = delete;

    private:
        CEditorScrollArea& m_area;
        bool m_bWas;
    };

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CFrameEditView& m_view;
    QSize m_roomBefore;
    bool m_bFitting = false;
};

}  // namespace designer
