#pragma once

#include <QRect>

#include <functional>

class CDrawingContext;
class CImageObject;
class CScreenObject;
class QImage;
class QPainter;

namespace designer {

class CEditorTool;
class CFrameEditView;

// Paints an editor: the frame as the player paints it, at the editor's
// zoom and with no smoothing (a frame pixel is a square of the screen),
// texts and images with their selection marks in the same bottom-to-top
// walk, then the links top to bottom with theirs. Marks keep their screen
// size at every zoom.
class CEditorPainter {
public:
    // The colour of the selection marks and their handles.
    static constexpr unsigned kMarkColour = 0x2F74D0;

    explicit CEditorPainter(const CFrameEditView& view) : m_view(view) {}

    // All of the frame, or only what lies in seen (screen pixels) and what
    // reaches it.
    void Paint(QPainter& painter, const QRect* seen = nullptr) const;
    // What a paint of seen shows: the frame with what tool draws over it,
    // or while tool drags, its picture of the frame with the drag on top.
    void PaintSeen(QPainter& painter, const QRect& seen, CEditorTool& tool) const;
    // All of the frame as the editor shows it now.
    QImage Render(CEditorTool& tool) const;

    // Told after every paint of any editor (benchmarks and tests).
    static void SetObserver(std::function<void(CFrameEditView&)> observer);
    static void Painted(CFrameEditView& view);

private:
    void DrawSelectionMark(QPainter& painter, const CScreenObject& object) const;
    void DrawLinkOutline(QPainter& painter, const CScreenObject& link) const;
    void DrawMissingImage(QPainter& painter, const CImageObject& image) const;
    void DrawGrid(QPainter& painter, const QRect& seen) const;

    const CFrameEditView& m_view;
};

}  // namespace designer
