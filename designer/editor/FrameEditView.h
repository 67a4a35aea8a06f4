#pragma once

#include "Color.h"
#include "Geometry.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CConsoleFrame;
class CDrawingContext;
class CImageObject;
class CLinkObject;
class CScreenObject;
class CTextObject;
struct LOGFONT;

namespace designer {

class CDesignerApp;
class CDesignerFrame;
class CInPlaceEdit;
class CUndoCommand;

// The editor of one frame: its client area is exactly the frame and shows
// it as the player will (the same painter), with the link rectangles and
// the selection marks on top. Here objects are placed with the tools,
// selected with clicks and bands, moved with the mouse and the arrow keys,
// links drawn and resized, texts typed in place, and every change is a
// command in the frame's history. Taking the focus makes its frame the
// workspace's active frame; resizing the window resizes the frame.
class CFrameEditView : public QWidget {
public:
    explicit CFrameEditView(CDesignerFrame& frame);
    ~CFrameEditView() override;

    CConsoleFrame& Frame() const;
    // The frame's part lets go of the view as the frame goes: the view
    // shows nothing, and forgets what it held of the frame (a box being
    // typed in goes, its words with it).
    void Detach();
    // A view let go of shows frame from now on, as a new view would.
    void Bind(CDesignerFrame& frame);

    // The current object: the last clicked or caught by a band.
    CScreenObject* Current() const { return m_pCurrent; }
    int SelectedCount() const { return m_nSelected; }
    // A drag, band, link drawing or link resize is under way: editing
    // keys and commands wait for its end.
    bool IsTracking() const { return m_bMoving || m_bBanding || m_bCreatingLink || m_bResizingLink; }
    bool IsEditingText() const { return m_pEdit != nullptr; }
    CInPlaceEdit* Edit() const { return m_pEdit; }

    // The topmost object at point, or null.
    CScreenObject* ObjectAt(POINT point) const;
    // Selects (or deselects) every object; nothing while a text is typed.
    void SelectAll(bool select);
    // object becomes the only one selected, and the current one.
    void SelectOnly(CScreenObject& object);
    // The selected objects, top to bottom.
    std::vector<CScreenObject*> GetSelection();
    void SaveOrigins();
    // Moves the selection by delta, refused per axis where an object would
    // leave the window; delta is what was applied.
    void MoveSelection(POINT& delta);
    // Records the move from the saved origins as one step.
    void RecordMove();
    void DeleteSelection();
    // Offers to grow the window over an object outside it; false when the
    // user declines.
    bool FitObject(CScreenObject& object);
    // The current object's edges to the status bar.
    void ReportPosition();
    // Pictures dropped at point: one image each, with its top-left corner
    // there, all of them one step of the history. A picture that is no
    // console bitmap is imported first (CPictureImport); one that cannot
    // be read or loaded is reported and left out. False when none came in.
    bool DropPictures(const std::vector<std::string>& files, POINT point);

    // Properties: of the current object, or of the frame without one.
    void RunProperties();
    // Undo and redo of the frame's history.
    void UndoStep(bool redo);
    // Bring To Front, Send To Back and the alignment and spacing commands.
    void RunLayoutCommand(int id);
    // Runs a command built by a tool or dialog: recorded when it succeeds.
    bool ExecuteAndPush(std::unique_ptr<CUndoCommand> command);
    // Ends the in-place edit now, committing its words.
    void EndTextEdit();

    // Text attributes applied to the selected texts, as one step:
    // weight, italic and underline; the text (which 0) or hilite (which 1)
    // colour; the settings' whole default font.
    void ApplyFontStyle(std::int32_t weight, bool italic, bool underline);
    void ApplyTextColor(int which, COLORREF color);
    void ApplyDefaultFont();
    // The tool's cursor, after the tool changed.
    void UpdateCursor();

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
    // All of the frame, or only what lies in seen and what reaches it.
    void Paint(QPainter& painter, const RECT* seen = nullptr);
    void PaintTracking(QPainter& painter);
    void DrawSelectionMark(CDrawingContext& dc, const CScreenObject& object) const;
    // Where object's selection mark is drawn, handles and all.
    static QRect MarkArea(const CScreenObject& object);
    // Past this many marks changing at once the whole view is painted.
    static constexpr int kFewMarks = 32;
    // The resize handle of link's selection mark under point (0 to 7), or
    // -1 (also for an object that is no link).
    static int HandleAt(const CScreenObject* link, POINT point);
    void DrawMissingImage(QPainter& painter, const CImageObject& image) const;
    CDesignerApp& App() const;
    int ToolMode() const;
    void Recount();
    // Records change (of a text's font, text colour and hilite colour) on
    // every selected text as one step; nothing when no text changes.
    void ApplyToSelectedTexts(const std::function<void(LOGFONT&, COLORREF&, COLORREF&)>& change);
    // Everything the view holds of its frame, as a new view has it.
    void Forget();

    void PointerPress(POINT point, Qt::KeyboardModifiers modifiers);
    void TextPress(POINT point);
    void ImagePress();
    // The point held inside the client area, its far edges included.
    POINT ClampToClient(POINT point) const;
    void LinkTracking(POINT point);
    void FinishLink(POINT point);
    // Ends a drag, band or resize that lost the mouse: what moved is kept
    // and recorded, a band or new link is dropped.
    void EndTracking();
    // Records the current link's resize as one step, if it changed.
    void RecordLinkResize();
    void SetSizingCursor(int handle);
    void ShowCursor(std::optional<QCursor> cursor);

    void BeginNewText(POINT point);
    void BeginEditText(CTextObject& text);
    void CommitEdit(CInPlaceEdit& edit);
    int MeasureLineHeight(const LOGFONT& font);

    CDesignerFrame* m_pFrame;
    CInPlaceEdit* m_pEdit = nullptr;
    POINT m_ptDown{};
    bool m_bMoving = false;
    bool m_bMoved = false;
    POINT m_ptGrab{};
    POINT m_ptBandStart{};
    RECT m_rectBand{};
    bool m_bBanding = false;
    bool m_bCreatingLink = false;
    bool m_bResizingLink = false;
    RECT m_rectTracked{};
    RECT m_rectLinkBefore{};
    int m_nHandle = -1;
    bool m_bMinimised = false;
    CScreenObject* m_pCurrent = nullptr;
    std::vector<CScreenObject*> m_selection;
    int m_nSelected = 0;
    static constexpr int kDragThreshold = 5;
    std::optional<QCursor> m_hCursor;
    int m_nLineStep = 0;
    RECT m_rectClient{};
    // While objects are dragged: the picture when the drag began, and the
    // outline last drawn for each moving object.
    QImage m_dragBase;
    std::map<const CScreenObject*, RECT> m_dragOutlines;
};

}  // namespace designer
