#pragma once

#include <QRect>

class CDrawingContext;
class CImageObject;
class CScreenObject;
class QPainter;

namespace designer {

class CFrameEditView;

// Paints an editor: the frame as the player paints it, at the editor's
// zoom and with no smoothing (a frame pixel is a square of the screen),
// texts and images with their selection marks in the same bottom-to-top
// walk, then the links top to bottom with theirs. Marks keep their screen
// size at every zoom.
class CEditorPainter {
public:
    explicit CEditorPainter(const CFrameEditView& view) : m_view(view) {}

    // All of the frame, or only what lies in seen (screen pixels) and what
    // reaches it.
    void Paint(QPainter& painter, const QRect* seen = nullptr) const;

private:
    void DrawSelectionMark(QPainter& painter, const CScreenObject& object) const;
    void DrawMissingImage(QPainter& painter, const CImageObject& image) const;

    const CFrameEditView& m_view;
};

}  // namespace designer
