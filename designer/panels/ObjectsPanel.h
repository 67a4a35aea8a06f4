#pragma once

#include "designer/undo/FrameChangeListener.h"

#include <QDockWidget>
#include <QIcon>

#include <vector>

class CConsoleFrame;
class CScreenObject;
class QListWidget;

namespace designer {

class CSelectionAccess;
class CUndoStack;

// The Objects window: the active frame's objects top to bottom in their
// stacking order, each with its kind's icon and what tells it apart (its
// text, file name, or link command). Its selection and the editor's follow
// each other; an object hidden under others is picked here as well as any.
// Rows dragged to another place restack the frame as one step; Delete
// deletes the selection, a double click opens the object's properties.
// The list follows the frame's history, whoever made the step.
class CObjectsPanel : public QDockWidget, public CFrameChangeListener {
public:
    explicit CObjectsPanel(QWidget* parent = nullptr);
    ~CObjectsPanel() override;

    // Shows frame, edited through access and followed through history
    // (all three, or all null for no frame). The same frame again is kept
    // as it stands.
    void Show(CConsoleFrame* frame, CUndoStack* history, CSelectionAccess* access);
    CConsoleFrame* Frame() const { return m_pFrame; }
    // The rows select what the frame has selected now.
    void FollowSelection();

    QListWidget* List() const { return m_pList; }
    // The object a row shows; null past the last row.
    CScreenObject* ObjectAt(int row) const;
    // What a row says for object.
    static QString Describe(const CScreenObject& object);

    void FrameChanged(FrameChange change) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void SelectionEdited();
    // Rows were dragged: the rows' order becomes the frame's, one step.
    void ApplyRowOrder();
    // The rows [first, last] went to before row destination: their objects too.
    void RowsMoved(int first, int last, int destination);

    QListWidget* m_pList;
    // The object of each row, top to bottom, kept beside the rows rather
    // than in them: a row's data of its own costs what filling the list for
    // a frame of thousands can least afford.
    std::vector<CScreenObject*> m_rows;
    CConsoleFrame* m_pFrame = nullptr;
    CUndoStack* m_pHistory = nullptr;
    CSelectionAccess* m_pAccess = nullptr;
    QIcon m_icons[3];  // text, image, link
    bool m_bFilling = false;
    bool m_bOrderPending = false;
};

}  // namespace designer
