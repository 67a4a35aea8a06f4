#pragma once

#include "platform/core/Color.h"
#include "model/ConsoleFrame.h"
#include "platform/core/Geometry.h"
#include "designer/editor/EditorPainter.h"
#include "designer/editor/EditorSelection.h"
#include "designer/editor/FrameEditCommands.h"
#include "designer/editor/Zoom.h"
#include "designer/editor/tools/ToolBox.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScreenObject;

namespace designer {

class CDesignerApp;
class CDesignerFrame;
class CEditorTool;
class CInPlaceEdit;
class CUndoCommand;
struct ToolEvent;

// The editor of one frame: it shows the frame as the player will (the
// same painter), at its zoom, with the link rectangles and the selection
// marks on top. Here objects are placed with the tools, selected with
// clicks and bands, moved with the mouse and the arrow keys, links drawn
// and resized, texts typed in place (each by its tool, in tools/, which
// gets positions in frame pixels), and every change is a command in the
// frame's history. Taking the focus makes its frame the workspace's active
// frame; resizing the window resizes the frame; Ctrl+wheel zooms around
// the pointer.
class CFrameEditView : public QWidget {
public:
    explicit CFrameEditView(CDesignerFrame& frame);
    ~CFrameEditView() override;

    CConsoleFrame& Frame() const;
    CDesignerFrame& DesignerFrame() const { return *m_pFrame; }
    CDesignerApp& App() const;
    // The frame's part lets go of the view as the frame goes: the view
    // shows nothing, and forgets what it held of the frame (a box being
    // typed in goes, its words with it).
    void Detach();
    // A view let go of shows frame from now on, as a new view would.
    void Bind(CDesignerFrame& frame);

    // The current object: the last clicked or caught by a band.
    CScreenObject* Current() const { return m_selection.Current(); }
    CScreenObject* SetCurrent(CScreenObject* object) { return m_selection.SetCurrent(object); }
    int SelectedCount() const { return m_selection.Count(); }
    // A drag, band, link drawing or link resize is under way: editing
    // keys and commands wait for its end.
    bool IsTracking() const;
    bool IsEditingText() const { return Edit() != nullptr; }
    CInPlaceEdit* Edit() const;

    // The topmost object at point, or null.
    CScreenObject* ObjectAt(POINT point) const { return m_selection.ObjectAt(point); }
    // Selects (or deselects) every object; nothing while a text is typed.
    void SelectAll(bool select)
    {
        if (m_pFrame && !Edit()) {
            m_selection.SelectAll(select);
            update();
        }
    }
    // object becomes the only one selected, and the current one, scrolled
    // into sight.
    void SelectOnly(CScreenObject& object);
    // The selected objects, top to bottom.
    std::vector<CScreenObject*> GetSelection() { return m_selection.Get(); }
    // Counts the selected objects again (and forgets a current object
    // that left the frame).
    void Recount()
    {
        if (m_pFrame)
            m_selection.Recount();
    }
    void SaveOrigins() { m_selection.SaveOrigins(); }
    // Moves the selection by delta, refused per axis where an object would
    // leave the window; delta is what was applied.
    void MoveSelection(POINT& delta) { m_selection.Move(delta, ClientRect()); }
    // Records the move from the saved origins as one step.
    void RecordMove() { m_selection.RecordMove(); }
    void DeleteSelection() { m_selection.Delete(); }
    // Offers to grow the window over an object outside it; false when the
    // user declines.
    bool FitObject(CScreenObject& object) { return m_commands.FitObject(object); }
    // The current object's edges to the status bar.
    void ReportPosition()
    {
        if (QWidget* main = window())
            m_selection.ReportPosition(*main);
    }
    // Pictures dropped at point: one image each, with its top-left corner
    // there, all of them one step of the history. A picture that is no
    // console bitmap is imported first (CPictureImport); one that cannot
    // be read or loaded is reported and left out. False when none came in.
    bool DropPictures(const std::vector<std::string>& files, POINT point)
    {
        return m_pFrame && !IsTracking() && !IsEditingText() && m_commands.DropPictures(files, point);
    }

    // Properties: of the current object, or of the frame without one.
    void RunProperties()
    {
        if (m_pFrame)
            m_commands.RunProperties();
    }
    // Undo and redo of the frame's history.
    void UndoStep(bool redo)
    {
        if (m_pFrame)
            m_commands.UndoStep(redo);
    }
    // Bring To Front, Send To Back and the alignment and spacing commands.
    void RunLayoutCommand(int id)
    {
        if (m_pFrame && !IsTracking() && !Edit())
            m_commands.RunLayoutCommand(id);
    }
    // Runs a command built by a tool or dialog: recorded when it succeeds.
    bool ExecuteAndPush(std::unique_ptr<CUndoCommand> command);
    // Ends the in-place edit now, committing its words.
    void EndTextEdit();

    // Text attributes applied to the selected texts, as one step:
    // weight, italic and underline; the text (which 0) or hilite (which 1)
    // colour; the settings' whole default font.
    void ApplyFontStyle(std::int32_t weight, bool italic, bool underline)
    {
        if (m_pFrame)
            m_commands.ApplyFontStyle(weight, italic, underline);
    }
    void ApplyTextColor(int which, COLORREF color)
    {
        if (m_pFrame)
            m_commands.ApplyTextColor(which, color);
    }
    void ApplyDefaultFont()
    {
        if (m_pFrame)
            m_commands.ApplyDefaultFont();
    }
    // The tool's cursor, after the tool changed.
    void UpdateCursor();
    // A cursor a tool shows until it shows another (none: the tool's own),
    // and a link handle's sizing cursor, shown only while the mouse is there.
    void ShowCursor(std::optional<QCursor> cursor);
    void SetSizingCursor(Qt::CursorShape shape);

    // The frame's rectangle, in frame pixels.
    RECT ClientRect() const { return m_pFrame ? RECT{0, 0, Frame().m_nWidth, Frame().m_nHeight} : RECT{}; }
    // The point held inside the frame, its far edges included.
    POINT ClampToClient(POINT point) const
    {
        const RECT client = ClientRect();
        return {std::clamp(point.x, client.left, client.right), std::clamp(point.y, client.top, client.bottom)};
    }
    // How the view shows the frame.
    const CZoom& Zoom() const { return m_zoom; }
    // Shows the frame at zoom, the frame point under anchor (a point of
    // the view; else the middle of what shows) staying where it is on the
    // screen. The window fits the frame at its new size where it can.
    void SetZoom(CZoom zoom, std::optional<QPoint> anchor = std::nullopt);
    // The frame's new size, in frame pixels; a change of the project when
    // the editor shows. The window follows unless the user's resize of it
    // made the size.
    void ResizeFrame(int width, int height, bool fitWindow = true);
    // The zoom to the status bar.
    void ReportZoom();
    // The selection mark of an object's frame rectangle, in screen pixels:
    // 1 pixel outside the object on every side at every zoom.
    RECT MarkRect(const RECT& frame) const
    {
        const QRect r = m_zoom.ToScreen(frame);
        return {r.left() - 1, r.top() - 1, r.left() + r.width() + 1, r.top() + r.height() + 1};
    }

    // Told after every paint of any editor (benchmarks and tests).
    static void SetPaintObserver(std::function<void(CFrameEditView&)> observer)
    {
        CEditorPainter::SetObserver(std::move(observer));
    }

    QSize sizeHint() const override;
    // The frame as the window shows it.
    QImage Render();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int ToolMode() const;
    // The chosen tool, activated when it changed since the last event.
    CEditorTool& ActiveTool();
    ToolEvent MakeToolEvent(const QMouseEvent& event) const;
    // Ends a drag, band or resize that lost the mouse: what moved is kept
    // and recorded, a band or new link is dropped.
    void EndTracking();
    // The view takes the frame's size, the frame at least 1 x 1 pixels.
    void HoldFrameSize();
    // Everything the view holds of its frame, as a new view has it.
    void Forget();

    CDesignerFrame* m_pFrame;
    CZoom m_zoom;
    CEditorSelection m_selection;
    CFrameEditCommands m_commands;
    CToolBox m_tools;
    std::optional<QCursor> m_hCursor;
};

}  // namespace designer
