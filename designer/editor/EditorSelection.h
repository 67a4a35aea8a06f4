#pragma once

#include "platform/core/Geometry.h"

#include <vector>

class CScreenObject;
class QWidget;

namespace designer {

class CFrameEditView;

// What an editor has selected of its frame: the objects marked as
// highlighted, their count and the current object (the last clicked or
// caught by a band), and the moves and deletion of the selection as steps
// of the frame's history.
class CEditorSelection {
public:
    explicit CEditorSelection(CFrameEditView& view) : m_view(view) {}

    CScreenObject* Current() const { return m_pCurrent; }
    CScreenObject* SetCurrent(CScreenObject* object) { return m_pCurrent = object; }
    int Count() const { return m_nSelected; }

    // The topmost object at point, or null.
    CScreenObject* ObjectAt(POINT point) const;
    void SelectAll(bool select);
    void SelectOnly(CScreenObject& object);
    // The selected objects, top to bottom.
    std::vector<CScreenObject*> Get();
    // Counts the selected objects again (and forgets a current object
    // that left the frame).
    void Recount();
    void SaveOrigins();
    // Moves the selection by delta inside client, refused per axis where
    // an object would leave it; delta is what was applied.
    void Move(POINT& delta, const RECT& client);
    // Records the move from the saved origins as one step.
    void RecordMove();
    void Delete();
    // Nothing selected, no current object.
    void Clear();
    // The current object's edges (or none) to the status bar of main.
    void ReportPosition(QWidget& main) const;

private:
    CFrameEditView& m_view;
    CScreenObject* m_pCurrent = nullptr;
    int m_nSelected = 0;
};

}  // namespace designer
