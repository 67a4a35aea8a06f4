#pragma once

#include "Color.h"
#include "Geometry.h"

#include <cstdint>
#include <functional>

#include <QWidget>

class CConsoleFrame;
class CDrawingContext;
class CScreenObject;

namespace designer {

class CDesignerApp;
class CDesignerFrame;

// The editor of one frame: its client area is exactly the frame and shows
// it as the player will (the same painter), with the link rectangles and
// the selection marks on top. Taking the focus makes its frame the
// workspace's active frame; resizing the window resizes the frame.
class CFrameEditView : public QWidget {
public:
    explicit CFrameEditView(CDesignerFrame& frame);
    ~CFrameEditView() override;

    CConsoleFrame& Frame() const;
    // The frame's part lets go of the view as the frame goes.
    void Detach() { m_pFrame = nullptr; }

    // The current object: the last clicked or caught by a band.
    CScreenObject* Current() const { return m_pCurrent; }
    int SelectedCount() const { return m_nSelected; }

    // Selects (or deselects) every object of the frame.
    void SelectAll(bool select);
    // Properties: of the current object, or of the frame without one.
    void RunProperties();

    // Text attributes applied to the selected texts (not recorded for
    // undo): weight, italic and underline; the text (which 0) or hilite
    // (which 1) colour; the settings' whole default font.
    void ApplyFontStyle(std::int32_t weight, bool italic, bool underline);
    void ApplyTextColor(int which, COLORREF color);
    void ApplyDefaultFont();

    // Told after every paint of any editor (benchmarks and tests).
    static void SetPaintObserver(std::function<void(CFrameEditView&)> observer);

    QSize sizeHint() const override;
    // The frame as the window shows it.
    QImage Render();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Paint(QPainter& painter);
    void DrawSelectionMark(CDrawingContext& dc, const CScreenObject& object) const;
    CDesignerApp& App() const;

    CDesignerFrame* m_pFrame;
    CScreenObject* m_pCurrent = nullptr;
    int m_nSelected = 0;
    RECT m_rectClient{};
};

}  // namespace designer
